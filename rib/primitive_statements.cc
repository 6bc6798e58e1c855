// Curves, points, subdivision meshes, blobbies, procedurals, general geometry, solids and objects.
#include "rib/rib_writer.h"

namespace quastor {

RtVoid RibWriter::Curves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) {
  QUASTOR_COLLECT_PAIRS(wrap);
  CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}

RtVoid RibWriter::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Points(RtInt npoints, ...) {
  QUASTOR_COLLECT_PAIRS(npoints);
  PointsV(npoints, n, tokens, values);
}

RtVoid RibWriter::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::SubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], ...) {
  QUASTOR_COLLECT_PAIRS(floatargs);
  SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n, tokens, values);
}

RtVoid RibWriter::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Blobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], ...) {
  QUASTOR_COLLECT_PAIRS(str);
  BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
}

RtVoid RibWriter::BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {}

RtVoid RibWriter::Geometry(RtToken type, ...) {
  QUASTOR_COLLECT_PAIRS(type);
  GeometryV(type, n, tokens, values);
}

RtVoid RibWriter::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::SolidBegin(RtToken operation) {}

RtVoid RibWriter::SolidEnd() {}

RtObjectHandle RibWriter::ObjectBegin() {return nullptr;}

RtVoid RibWriter::ObjectEnd() {}

RtVoid RibWriter::ObjectInstance(RtObjectHandle handle) {}

}  // namespace quastor
