// The class counts of each primitive, worked out from its arguments as the
// writer works them out when it writes the primitive's parameter list.
#ifndef QUASTOR_PYTHON_PY_CLASS_COUNTS_H
#define QUASTOR_PYTHON_PY_CLASS_COUNTS_H

#include "rib/geometry_counts.h"
#include "symtab/declarations.h"  // ClassCounts

namespace quastor {
namespace python {

// vertex, varying, uniform; face corners as varying.
inline ClassCounts Counts(RtInt vertex, RtInt varying, RtInt uniform) {
  return ClassCounts{vertex, varying, uniform, varying};
}

inline ClassCounts QuadricCounts() { return Counts(4, 4, 1); }
inline ClassCounts PolygonCounts(RtInt nvertices) { return Counts(nvertices, nvertices, 1); }
// Outline and holes are counted together: an outline of 4 vertices with a triangular hole gives 7
// vertex and 7 varying elements, but one uniform element for the face.
inline ClassCounts GeneralPolygonCounts(RtInt nloops, const RtInt* nvertices) {
  RtInt total = SumOf(nvertices, nloops);
  return Counts(total, total, 1);
}
inline ClassCounts PointsPolygonsCounts(RtInt npolys, const RtInt* vertices, RtInt nindices) {
  RtInt points = PointCount(vertices, nindices);
  return Counts(points, points, npolys);
}
// A bicubic patch has 16 control points but 4 corners, so its vertex and varying counts differ;
// for a bilinear patch they agree.
inline ClassCounts PatchCounts(bool bilinear) {
  return bilinear ? Counts(4, 4, 1) : Counts(16, 4, 1);
}

// Counts segments per direction first. A bilinear mesh with nu 5 open and nv 4 periodic has 4
// segments each way: 20 vertex, (4 + 1) * 4 = 20 varying and 16 uniform elements.
inline ClassCounts PatchMeshCounts(bool bilinear, RtInt nu, bool uPeriodic, RtInt nv,
                                   bool vPeriodic, RtInt uStep, RtInt vStep) {
  auto segments = [&](RtInt n, bool periodic, RtInt step) -> long long {
    if (bilinear) return periodic ? n : static_cast<long long>(n) - 1;
    return CubicSegments(n, periodic, step);
  };
  long long uSegments = segments(nu, uPeriodic, uStep);
  long long vSegments = segments(nv, vPeriodic, vStep);
  // An open direction has one more line of corners than segments; in a periodic one the last
  // segment ends on the first line again.
  return Counts(ProductCount(nu, nv),
                ProductCount(uSegments + (uPeriodic ? 0 : 1), vSegments + (vPeriodic ? 0 : 1)),
                ProductCount(uSegments, vSegments));
}

inline ClassCounts NuPatchCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder) {
  // With 7 points of order 4 a direction has 7 - 4 + 1 = 4 segments and 5 varying values, as
  // neither direction wraps here.
  long long uSegments = static_cast<long long>(nu) - uorder + 1;
  long long vSegments = static_cast<long long>(nv) - vorder + 1;
  return Counts(ProductCount(nu, nv), ProductCount(uSegments + 1, vSegments + 1),
                ProductCount(uSegments, vSegments));
}

inline ClassCounts CurvesCounts(bool cubic, RtInt ncurves, const RtInt* nvertices, bool periodic,
                                RtInt vStep) {
  // Totals are summed in 64 bits and narrowed at the end by ToCount. Open linear curves of 3 and 4
  // vertices give 7 vertex and 7 varying elements.
  long long vertices = 0, varying = 0, segments = 0;
  for (RtInt i = 0; i < ncurves; ++i) {
    long long nv = nvertices[i];
    long long curveSegments;
    if (cubic) {
      curveSegments = CubicSegments(nv, periodic, vStep);
      varying += periodic ? curveSegments : curveSegments + 1;
    } else {
      curveSegments = periodic ? nv : nv - 1;
      varying += nv;
    }
    vertices += nv;
    segments += curveSegments;
  }
  return Counts(ToCount(vertices), ToCount(varying), ToCount(segments));
}

inline ClassCounts PointsCounts(RtInt npoints) { return Counts(npoints, npoints, 1); }
inline ClassCounts SubdivisionMeshCounts(RtInt nfaces, const RtInt* vertices, RtInt nindices) {
  RtInt points = PointCount(vertices, nindices);
  return Counts(points, points, nfaces);
}
inline ClassCounts BlobbyCounts(RtInt nleaf) { return Counts(nleaf, nleaf, nleaf); }

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_CLASS_COUNTS_H
