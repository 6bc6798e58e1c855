// How many elements of each storage class every primitive takes.
//
// The one place these counts are worked out: the writer takes the counts of
// each primitive statement from here, and so must anything that has to agree
// with what the writer writes (a reader of RIB, a checker of value counts).
// Each function takes the arguments of the primitive that decide its counts
// (and, for patch meshes and cubic curves, the basis steps) and returns the
// ClassCounts the writer uses for that call. A parameter of a declaration
// then carries ValueCount(declaration, counts) values (symtab/declarations.h);
// constant parameters always take one value set.
//
// faceVarying, the count of the facevarying and facevertex classes, is the
// number of face corners of polygons and meshes (the sum of their vertex
// counts) and the varying count of every other primitive.
//
// A dimension below 0 (a point, vertex, loop, curve, polygon, face or leaf
// count, or an entry of a count array) counts as 0 before any sum or
// product, and a direction or curve without points has no segments and no
// varying values: no count is ever below 0, and no sum or product of
// negative arguments is ever positive. Counts are worked out in 64 bits and
// held within 0..INT32_MAX, so no argument or array can make them wrap.
// Arrays are read only for as many entries as the counts before them say;
// they may be null when that is none.
#ifndef QUASTOR_SYMTAB_CLASS_COUNTS_H
#define QUASTOR_SYMTAB_CLASS_COUNTS_H

#include <cstddef>  // size_t

#include "ri/ri.h"
#include "symtab/declarations.h"  // ClassCounts

namespace quastor {

// ---- Counts of arrays --------------------------------------------------

// count held within RtInt: INT32_MAX above it, INT32_MIN below it.
RtInt ClampToRtInt(long long count);

// The sum of the first n entries of counts, each below 0 counting as 0,
// held within RtInt; 0 when n is below 1.
RtInt SumOfCounts(const RtInt counts[], RtInt n);

// A count array as a caller that refuses negative counts sees it: the sum
// of all its entries (in 64 bits: at most 2^62 for n below 2^31 entries,
// exact) and the index of its first negative entry, -1 when there is none.
struct CheckedCounts {
  long long sum;
  long long firstNegative;
};
CheckedCounts CheckCounts(const RtInt counts[], size_t n);

// Points a mesh refers to: its largest index + 1 over the first n entries of
// indices, the largest index being at least 0, so negative indices never
// raise it and an empty index list counts one point. The indices alone
// decide, not the length of any parameter.
RtInt PointCount(const RtInt indices[], RtInt n);

// Knots of a NURBS direction or trim curve of npoints control points of
// order order: npoints + order, or 0 when either is below 0.
RtInt KnotCount(RtInt npoints, RtInt order);

// ---- Primitives ----------------------------------------------------------

// Sphere, Cone, Cylinder, Disk, Hyperboloid, Paraboloid and Torus: four
// vertex, varying and face-corner value sets, one uniform set, whatever
// their arguments. Inline: every quadric statement asks.
inline ClassCounts QuadricClassCounts() { return ClassCounts{4, 4, 1, 4}; }

// Polygon of nvertices vertices: vertex = varying = faceVarying =
// nvertices, uniform 1.
ClassCounts PolygonClassCounts(RtInt nvertices);

// GeneralPolygon of nloops loops of nvertices[i] vertices: vertex =
// varying = faceVarying = the sum of nvertices, uniform 1.
ClassCounts GeneralPolygonClassCounts(RtInt nloops, const RtInt nvertices[]);

// PointsPolygons: npolys polygons of nvertices[i] vertices, whose sum (the
// face corners) is the number of entries of vertices. vertex = varying =
// PointCount of those indices, uniform = npolys, faceVarying = the sum of
// nvertices.
ClassCounts PointsPolygonsClassCounts(RtInt npolys, const RtInt nvertices[],
                                      const RtInt vertices[]);

// PointsGeneralPolygons: npolys polygons of nloops[i] loops; the sum of
// nloops is the number of entries of nvertices, and the sum of those (the
// face corners of all loops) the number of entries of vertices. vertex =
// varying = PointCount of the indices, uniform = npolys, faceVarying = the
// sum of nvertices over all loops.
ClassCounts PointsGeneralPolygonsClassCounts(RtInt npolys, const RtInt nloops[],
                                             const RtInt nvertices[], const RtInt vertices[]);

// Patch of type: "bilinear" (the exact word) has 4 vertices, any other type
// is taken as bicubic with 16; varying = faceVarying = 4, uniform 1.
ClassCounts PatchClassCounts(RtToken type);

// Whether a statement could be counted, for the statements that can refuse.
enum class CountStatus {
  counted,       // the counts are set
  unknownType,   // a patch mesh type other than "bilinear" and "bicubic"
  stepBelowOne,  // a cubic type with a basis step below 1, which no count divides by
};

// PatchMesh of type ("bilinear" or "bicubic", exact words) with nu x nv
// control points; a direction wraps when its wrap is exactly "periodic".
// ustep and vstep are the steps of the current basis; only bicubic meshes
// use them, and then both must be above 0. Sets *counts and returns counted,
// or leaves *counts unchanged and returns why the writer refuses the mesh
// (it then writes nothing of it).
// Segments per direction of n points (division truncating toward zero):
// bilinear n - 1, or n when periodic; bicubic (n - 4) / step + 1, or n / step
// when periodic; none below 0 and none without points. vertex = nu x nv,
// uniform = u segments x v segments, varying = the product over both
// directions of segments + 1 (+ 0 when the direction wraps), none without
// points; faceVarying = varying.
CountStatus PatchMeshClassCounts(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                                 RtInt ustep, RtInt vstep, ClassCounts* counts);

// NuPatch of nu x nv control points of orders uorder and vorder: vertex =
// nu x nv, uniform = (nu - uorder + 1) x (nv - vorder + 1), varying =
// (nu - uorder + 2) x (nv - vorder + 2), each factor at least 0. A direction
// without points, or of an order below 0, has no segments and no varying
// values. faceVarying = varying.
ClassCounts NuPatchClassCounts(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder);

// Curves of type ("cubic", the exact word; any other type is linear), ncurves
// curves of nvertices[i] vertices, wrap ("periodic", the exact word, or not).
// vstep is the v step of the current basis; cubic curves need it above 0.
// Sets *counts and returns counted, or leaves *counts unchanged and returns
// stepBelowOne for cubic curves with vstep below 1 (the writer then writes
// nothing of them). vertex = the sum of nvertices; uniform = ncurves, one
// value set per curve; varying = faceVarying = the sum over the curves of,
// for a curve of nv vertices (division truncating toward zero): cubic
// (nv - 4) / vstep + 2, or nv / vstep when periodic; linear nv; none below 0,
// none without vertices.
CountStatus CurvesClassCounts(RtToken type, RtInt ncurves, const RtInt nvertices[], RtToken wrap,
                              RtInt vstep, ClassCounts* counts);

// Points: vertex = varying = faceVarying = npoints, uniform 1.
ClassCounts PointsClassCounts(RtInt npoints);

// SubdivisionMesh of nfaces faces of nvertices[i] vertices, whose sum is the
// number of entries of vertices (the face corners): vertex = varying =
// PointCount of the indices, uniform = nfaces, faceVarying = the sum of
// nvertices. Tags play no part.
ClassCounts SubdivisionMeshClassCounts(RtInt nfaces, const RtInt nvertices[],
                                       const RtInt vertices[]);

// Volume of dimensions nx, ny, nz (three entries): vertex = nx*ny*nz,
// varying = faceVarying = 8 (the corners of its bound), uniform 1.
ClassCounts VolumeClassCounts(const RtInt dimensions[3]);

// What a blobby's code array holds, counted by walking its operations:
// its leaves and the floats and strings they take, and whether every
// operation and operand lies inside the code. The walk goes from index 0
// while the index is below ncode. An operation on a list of operands (codes
// 0 to 3) is followed by its operand count; when that count would lie at or
// beyond ncode the walk ends, and a negative count is taken as no operands,
// so the index only moves forward and nothing past ncode is read. Operation
// codes outside the known ones take no operands.
struct BlobbyCounts {
  long long leaves = 0;
  long long floats = 0;
  long long strings = 0;
  bool whole = true;
};
BlobbyCounts CountBlobby(const RtInt code[], RtInt ncode);

// Blobby of nleaf leaves: every class count is nleaf. The code, float and
// string arrays play no part.
ClassCounts BlobbyClassCounts(RtInt nleaf);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_CLASS_COUNTS_H
