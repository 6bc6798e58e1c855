// Class counts of the primitives.
#include "symtab/class_counts.h"

#include <algorithm>  // find_if: the first negative count
#include <cstdint>    // INT32_MAX, INT32_MIN, uint32_t
#include <cstring>    // strcmp: type and wrap words

#if defined(__SSE2__)
#include <emmintrin.h>  // the largest index, eight at a time
#endif

namespace quastor {
namespace {

// Exact, case-sensitive comparison; a null text is no word.
bool IsWord(const char* text, const char* word) {
  return text != nullptr && std::strcmp(text, word) == 0;
}

// A dimension as a count: below 0 it counts as 0.
long long Dimension(RtInt n) { return n > 0 ? n : 0; }

// a times b (both at least 0) held within RtInt.
RtInt ProductCount(long long a, long long b) {
  long long product;
  if (__builtin_mul_overflow(a, b, &product)) return INT32_MAX;
  return ClampToRtInt(product);
}

// Segments and varying value sets along one direction of a patch mesh or
// NURBS patch, or of one curve; both at least 0.
struct Span {
  long long segments = 0;
  long long varying = 0;
};

// A span of points points (at least 0) and segments segments. Along a
// direction that does not wrap, varying values sit on both ends of every
// segment: one set more than segments, counted before a negative segment
// count is held at 0, so -1 segments give none and 0 segments one. A span
// without points has neither segments nor varying values.
Span MakeSpan(long long points, long long segments, bool periodic) {
  Span span;
  if (points == 0) return span;
  span.segments = segments > 0 ? segments : 0;
  const long long varying = segments + (periodic ? 0 : 1);
  span.varying = varying > 0 ? varying : 0;
  return span;
}

// n control points (at least 0) of a cubic basis advancing step (above 0)
// points per segment; division truncates toward zero.
Span CubicSpan(long long n, bool periodic, RtInt step) {
  return MakeSpan(n, periodic ? n / step : (n - 4) / step + 1, periodic);
}

// Bilinear: one segment fewer than points unless the direction wraps.
Span BilinearSpan(long long n, bool periodic) {
  return MakeSpan(n, periodic ? n : n - 1, periodic);
}

// One direction of a NURBS patch: n - order + 1 segments, never wrapping. A
// negative order leaves the direction without segments.
Span NurbsSpan(RtInt n, RtInt order) {
  if (order < 0) return Span();
  return MakeSpan(Dimension(n), Dimension(n) - order + 1, false);
}

}  // namespace

RtInt ClampToRtInt(long long count) {
  if (count > INT32_MAX) return INT32_MAX;
  if (count < INT32_MIN) return INT32_MIN;
  return static_cast<RtInt>(count);
}

RtInt SumOfCounts(const RtInt counts[], RtInt n) {
  long long sum = 0;
  for (RtInt i = 0; i < n; ++i) sum += Dimension(counts[i]);
  return ClampToRtInt(sum);
}

CheckedCounts CheckCounts(const RtInt counts[], size_t n) {
  // One pass for both: the entries or'ed together (the sign bit is set when
  // one is negative) and added up, in eight lanes so that no lane waits on
  // another and the compiler can keep them in vector registers; the
  // offending entry is looked for only when there is one.
  uint32_t ors[8] = {};
  long long sums[8] = {};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int lane = 0; lane < 8; ++lane) {
      ors[lane] |= static_cast<uint32_t>(counts[i + lane]);
      sums[lane] += counts[i + lane];
    }
  }
  uint32_t any = 0;
  long long sum = 0;
  for (int lane = 0; lane < 8; ++lane) {
    any |= ors[lane];
    sum += sums[lane];
  }
  for (; i < n; ++i) {
    any |= static_cast<uint32_t>(counts[i]);
    sum += counts[i];
  }
  long long firstNegative = -1;
  if ((any & 0x80000000u) != 0) {
    firstNegative = std::find_if(counts, counts + n, [](RtInt v) { return v < 0; }) - counts;
  }
  return CheckedCounts{sum, firstNegative};
}

RtInt PointCount(const RtInt indices[], RtInt n) {
  RtInt largest = 0;
  RtInt i = 0;
#if defined(__SSE2__)
  // A mesh's indices are millions long, and both the parser and the writer
  // read them for this: eight at a time, in two running maxima (SSE2 has no
  // integer max: a compare picks each lane).
  if (n >= 8) {
    __m128i a = _mm_setzero_si128(), b = a;
    for (; i + 8 <= n; i += 8) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i + 4));
      const __m128i xAbove = _mm_cmpgt_epi32(x, a), yAbove = _mm_cmpgt_epi32(y, b);
      a = _mm_or_si128(_mm_and_si128(xAbove, x), _mm_andnot_si128(xAbove, a));
      b = _mm_or_si128(_mm_and_si128(yAbove, y), _mm_andnot_si128(yAbove, b));
    }
    const __m128i bAbove = _mm_cmpgt_epi32(b, a);
    a = _mm_or_si128(_mm_and_si128(bAbove, b), _mm_andnot_si128(bAbove, a));
    alignas(16) RtInt lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), a);
    for (RtInt lane : lanes) {
      if (lane > largest) largest = lane;
    }
  }
#endif
  for (; i < n; ++i) {
    if (indices[i] > largest) largest = indices[i];
  }
  return ClampToRtInt(static_cast<long long>(largest) + 1);
}

RtInt KnotCount(RtInt npoints, RtInt order) {
  if (npoints < 0 || order < 0) return 0;
  return ClampToRtInt(static_cast<long long>(npoints) + order);
}

ClassCounts PolygonClassCounts(RtInt nvertices) {
  const RtInt vertices = ClampToRtInt(Dimension(nvertices));
  return ClassCounts{vertices, vertices, 1, vertices};
}

ClassCounts GeneralPolygonClassCounts(RtInt nloops, const RtInt nvertices[]) {
  const RtInt total = SumOfCounts(nvertices, nloops);
  return ClassCounts{total, total, 1, total};
}

ClassCounts PointsPolygonsClassCounts(RtInt npolys, const RtInt nvertices[],
                                      const RtInt vertices[]) {
  const RtInt corners = SumOfCounts(nvertices, npolys);
  const RtInt points = PointCount(vertices, corners);
  const RtInt polygons = ClampToRtInt(Dimension(npolys));
  return ClassCounts{points, points, polygons, corners};
}

ClassCounts PointsGeneralPolygonsClassCounts(RtInt npolys, const RtInt nloops[],
                                             const RtInt nvertices[], const RtInt vertices[]) {
  const RtInt loops = SumOfCounts(nloops, npolys);
  const RtInt corners = SumOfCounts(nvertices, loops);
  const RtInt points = PointCount(vertices, corners);
  const RtInt polygons = ClampToRtInt(Dimension(npolys));
  return ClassCounts{points, points, polygons, corners};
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
  const long long uPoints = Dimension(nu), vPoints = Dimension(nv);
  const Span u = bilinear ? BilinearSpan(uPoints, uPeriodic) : CubicSpan(uPoints, uPeriodic, ustep);
  const Span v = bilinear ? BilinearSpan(vPoints, vPeriodic) : CubicSpan(vPoints, vPeriodic, vstep);
  const RtInt varying = ProductCount(u.varying, v.varying);
  *counts = ClassCounts{ProductCount(uPoints, vPoints), varying,
                        ProductCount(u.segments, v.segments), varying};
  return CountStatus::counted;
}

ClassCounts NuPatchClassCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder) {
  const Span u = NurbsSpan(nu, uorder), v = NurbsSpan(nv, vorder);
  const RtInt varying = ProductCount(u.varying, v.varying);
  return ClassCounts{ProductCount(Dimension(nu), Dimension(nv)), varying,
                     ProductCount(u.segments, v.segments), varying};
}

CountStatus CurvesClassCounts(RtToken type, RtInt ncurves, const RtInt nvertices[], RtToken wrap,
                              RtInt vstep, ClassCounts* counts) {
  const bool cubic = IsWord(type, "cubic");
  if (cubic && vstep <= 0) return CountStatus::stepBelowOne;
  const bool periodic = IsWord(wrap, "periodic");
  long long vertices = 0, varying = 0;
  for (RtInt i = 0; i < ncurves; ++i) {
    const long long nv = Dimension(nvertices[i]);
    vertices += nv;
    // Linear curves have a varying value on every vertex.
    varying += cubic ? CubicSpan(nv, periodic, vstep).varying : nv;
  }
  const RtInt varyingCount = ClampToRtInt(varying);
  *counts = ClassCounts{ClampToRtInt(vertices), varyingCount, ClampToRtInt(Dimension(ncurves)),
                        varyingCount};
  return CountStatus::counted;
}

ClassCounts PointsClassCounts(RtInt npoints) {
  const RtInt points = ClampToRtInt(Dimension(npoints));
  return ClassCounts{points, points, 1, points};
}

// A mesh's faces are counted as a PointsPolygons' polygons are.
ClassCounts SubdivisionMeshClassCounts(RtInt nfaces, const RtInt nvertices[],
                                       const RtInt vertices[]) {
  return PointsPolygonsClassCounts(nfaces, nvertices, vertices);
}

ClassCounts VolumeClassCounts(const RtInt dimensions[3]) {
  // Each partial product is held just above the RtInt range, so the last
  // cannot wrap either.
  const long long limit = 1LL + INT32_MAX;
  long long points = Dimension(dimensions[0]) * Dimension(dimensions[1]);
  points = (points > limit ? limit : points) * Dimension(dimensions[2]);
  return ClassCounts{ClampToRtInt(points), 8, 1, 8};
}

BlobbyCounts CountBlobby(const RtInt code[], RtInt ncode) {
  BlobbyCounts counts;
  long long i = 0;
  // Moves past an operation and its operands, noting one that runs past
  // the end of the code.
  auto take = [&](long long operands) {
    if (i + 1 + operands > ncode) counts.whole = false;
    i += 1 + operands;
  };
  while (i < ncode) {
    switch (code[i]) {
      case 1000:  // constant
        ++counts.leaves;
        counts.floats += 1;
        take(1);
        break;
      case 1001:  // ellipsoid
        ++counts.leaves;
        counts.floats += 16;
        take(1);
        break;
      case 1002:  // segment
        ++counts.leaves;
        counts.floats += 23;
        take(1);
        break;
      case 1003:  // repelling plane
        ++counts.leaves;
        counts.floats += 4;
        counts.strings += 1;
        take(2);
        break;
      case 0:
      case 1:
      case 2:
      case 3: {
        if (i + 1 >= ncode) {
          counts.whole = false;
          return counts;
        }
        const RtInt operands = code[i + 1];
        take(1 + static_cast<long long>(operands > 0 ? operands : 0));
        break;
      }
      case 4:
      case 5:
        take(2);
        break;
      case 6:
      case 7:
        take(1);
        break;
      default:
        take(0);
        break;
    }
  }
  return counts;
}

ClassCounts BlobbyClassCounts(RtInt nleaf) {
  const RtInt leaves = ClampToRtInt(Dimension(nleaf));
  return ClassCounts{leaves, leaves, leaves, leaves};
}

}  // namespace quastor
