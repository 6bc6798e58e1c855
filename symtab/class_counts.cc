// Class counts of the primitives.
#include "symtab/class_counts.h"

#include <cstdint>  // INT32_MAX, INT32_MIN
#include <cstring>  // strcmp: type and wrap words

namespace quastor {
namespace {

// Exact, case-sensitive comparison; a null text is no word.
bool IsWord(const char* text, const char* word) {
  return text != nullptr && std::strcmp(text, word) == 0;
}

// a times b held within RtInt; a product beyond 64 bits is held by its sign.
RtInt ProductCount(long long a, long long b) {
  long long product;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT32_MIN : INT32_MAX;
  return ClampToRtInt(product);
}

// Segments along one direction of n control points of a cubic patch mesh or
// curve whose basis advances step (above 0) points per segment.
long long CubicSegments(long long n, bool periodic, RtInt step) {
  return periodic ? n / step : (n - 4) / step + 1;
}

// Bilinear: one segment fewer than points unless the direction wraps.
long long BilinearSegments(long long n, bool periodic) { return periodic ? n : n - 1; }

}  // namespace

RtInt ClampToRtInt(long long count) {
  if (count > INT32_MAX) return INT32_MAX;
  if (count < INT32_MIN) return INT32_MIN;
  return static_cast<RtInt>(count);
}

RtInt SumOfCounts(const RtInt counts[], RtInt n) {
  long long sum = 0;
  for (RtInt i = 0; i < n; ++i) sum += counts[i];
  return ClampToRtInt(sum);
}

RtInt PointCount(const RtInt indices[], RtInt n) {
  RtInt largest = 0;
  for (RtInt i = 0; i < n; ++i) {
    if (indices[i] > largest) largest = indices[i];
  }
  return ClampToRtInt(static_cast<long long>(largest) + 1);
}

ClassCounts QuadricClassCounts() { return ClassCounts{4, 4, 1, 4}; }

ClassCounts PolygonClassCounts(RtInt nvertices) {
  return ClassCounts{nvertices, nvertices, 1, nvertices};
}

ClassCounts GeneralPolygonClassCounts(RtInt nloops, const RtInt nvertices[]) {
  const RtInt total = SumOfCounts(nvertices, nloops);
  return ClassCounts{total, total, 1, total};
}

ClassCounts PointsPolygonsClassCounts(RtInt npolys, const RtInt nvertices[],
                                      const RtInt vertices[]) {
  const RtInt points = PointCount(vertices, SumOfCounts(nvertices, npolys));
  return ClassCounts{points, points, npolys, points};
}

ClassCounts PointsGeneralPolygonsClassCounts(RtInt npolys, const RtInt nloops[],
                                             const RtInt nvertices[], const RtInt vertices[]) {
  const RtInt loops = SumOfCounts(nloops, npolys);
  const RtInt points = PointCount(vertices, SumOfCounts(nvertices, loops));
  return ClassCounts{points, points, npolys, points};
}

ClassCounts PatchClassCounts(RtToken type) {
  return ClassCounts{IsWord(type, "bilinear") ? 4 : 16, 4, 1, 4};
}

CountStatus PatchMeshClassCounts(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                                 RtInt ustep, RtInt vstep, ClassCounts* counts) {
  const bool bilinear = IsWord(type, "bilinear");
  if (!bilinear && !IsWord(type, "bicubic")) return CountStatus::unknownType;
  if (!bilinear && (ustep <= 0 || vstep <= 0)) return CountStatus::stepBelowOne;
  const bool uPeriodic = IsWord(uwrap, "periodic");
  const bool vPeriodic = IsWord(vwrap, "periodic");
  const long long uSegments =
      bilinear ? BilinearSegments(nu, uPeriodic) : CubicSegments(nu, uPeriodic, ustep);
  const long long vSegments =
      bilinear ? BilinearSegments(nv, vPeriodic) : CubicSegments(nv, vPeriodic, vstep);
  // Along a direction that does not wrap, varying values sit on both ends of
  // every segment.
  const long long uVarying = uSegments + (uPeriodic ? 0 : 1);
  const long long vVarying = vSegments + (vPeriodic ? 0 : 1);
  const RtInt varying = ProductCount(uVarying, vVarying);
  *counts = ClassCounts{ProductCount(nu, nv), varying, ProductCount(uSegments, vSegments), varying};
  return CountStatus::counted;
}

ClassCounts NuPatchClassCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder) {
  const long long uSegments = static_cast<long long>(nu) - uorder + 1;
  const long long vSegments = static_cast<long long>(nv) - vorder + 1;
  const RtInt varying = ProductCount(uSegments + 1, vSegments + 1);
  return ClassCounts{ProductCount(nu, nv), varying, ProductCount(uSegments, vSegments), varying};
}

CountStatus CurvesClassCounts(RtToken type, RtInt ncurves, const RtInt nvertices[], RtToken wrap,
                              RtInt vstep, ClassCounts* counts) {
  const bool cubic = IsWord(type, "cubic");
  if (cubic && vstep <= 0) return CountStatus::stepBelowOne;
  const bool periodic = IsWord(wrap, "periodic");
  long long vertices = 0, varying = 0, segments = 0;
  for (RtInt i = 0; i < ncurves; ++i) {
    const long long nv = nvertices[i];
    long long curveSegments;
    if (cubic) {
      curveSegments = CubicSegments(nv, periodic, vstep);
      varying += periodic ? curveSegments : curveSegments + 1;
    } else {
      curveSegments = periodic ? nv : nv - 1;
      varying += nv;
    }
    vertices += nv;
    segments += curveSegments;
  }
  *counts = ClassCounts{ClampToRtInt(vertices), ClampToRtInt(varying), ClampToRtInt(segments),
                        ClampToRtInt(varying)};
  return CountStatus::counted;
}

ClassCounts PointsClassCounts(RtInt npoints) { return ClassCounts{npoints, npoints, 1, npoints}; }

ClassCounts SubdivisionMeshClassCounts(RtInt nfaces, const RtInt nvertices[],
                                       const RtInt vertices[]) {
  const RtInt points = PointCount(vertices, SumOfCounts(nvertices, nfaces));
  return ClassCounts{points, points, nfaces, points};
}

ClassCounts BlobbyClassCounts(RtInt nleaf) { return ClassCounts{nleaf, nleaf, nleaf, nleaf}; }

}  // namespace quastor
