// Quadrics and polygons.
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"

namespace quastor {

// Quadrics: their numbers are "%g" text in both encodings; every quadric has
// four vertex and varying value sets and one uniform set.
RtVoid RibWriter::ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                        RtPointer values[]) {
  // The array order is the order of the numbers in the statement. All are plain floats, so
  // swapping two still compiles and writes a different cone.
  const RtFloat numbers[] = {height, radius, thetamax};
  // The count is written by hand and must equal the length of numbers, since a bare pointer
  // carries no length. With height 1, radius 0.5, thetamax 360 and n = 0 the statement is "Cone 1
  // 0.5 360" and a newline.
  WriteGeometryStatement("Cone", numbers, 3, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                            RtToken tokens[], RtPointer values[]) {
  const RtFloat numbers[] = {radius, zmin, zmax, thetamax};
  WriteGeometryStatement("Cylinder", numbers, 4, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                        RtPointer values[]) {
  const RtFloat numbers[] = {height, radius, thetamax};
  WriteGeometryStatement("Disk", numbers, 3, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  // An RtPoint parameter arrives as a pointer to its floats, so each coordinate is copied by hand:
  // 3 for point1, 3 for point2 and thetamax make the 7 passed below.
  const RtFloat numbers[] = {point1[0], point1[1], point1[2], point2[0],
                             point2[1], point2[2], thetamax};
  WriteGeometryStatement("Hyperboloid", numbers, 7, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                              RtToken tokens[], RtPointer values[]) {
  const RtFloat numbers[] = {rmax, zmin, zmax, thetamax};
  WriteGeometryStatement("Paraboloid", numbers, 4, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                          RtToken tokens[], RtPointer values[]) {
  const RtFloat numbers[] = {radius, zmin, zmax, thetamax};
  WriteGeometryStatement("Sphere", numbers, 4, QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                         RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
  const RtFloat numbers[] = {majorradius, minorradius, phimin, phimax, thetamax};
  WriteGeometryStatement("Torus", numbers, 5, QuadricClassCounts(), n, tokens, values);
}

// Polygons: integer arrays follow the name directly; the space written
// after the last array and the one that begins each parameter put two spaces
// before the first token.
RtVoid RibWriter::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
  // The vertex count never appears as a number in the statement; it only sets the class counts
  // that size the parameter values. With no numbers to write, null goes with a count of 0.
  WriteGeometryStatement("Polygon", nullptr, 0, PolygonClassCounts(nvertices), n, tokens, values);
}

RtVoid RibWriter::GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                                  RtPointer values[]) {
  WriteText("GeneralPolygon");
  // Loops of 4 and 3 vertices give "GeneralPolygon[4 3 ]".
  WriteIntArray(nvertices, nloops);
  WriteText(" ");
  WriteGeometryParamList(GeneralPolygonClassCounts(nloops, nvertices), n, tokens, values);
}

RtVoid RibWriter::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
  // The class counts are worked out as an argument, so the pass over the indices is finished
  // before the first byte of the statement is written.
  PointsPolygonsCounted(PointsPolygonsClassCounts(npolys, nvertices, vertices), npolys, nvertices,
                        vertices, n, tokens, values);
}

// Nothing here checks counts against the arrays. It sets both how many indices are read and how
// long the parameter values are, so counts taken from another mesh would read past an array or cut
// it short.
RtVoid RibWriter::PointsPolygonsCounted(const ClassCounts& counts, RtInt npolys, RtInt nvertices[],
                                        RtInt vertices[], RtInt n, RtToken tokens[],
                                        RtPointer values[]) {
  // One index per face corner.
  WriteText("PointsPolygons");
  WriteIntArray(nvertices, npolys);
  WriteText(" ");
  // The length of vertices comes from counts, as the caller passes none: a quad and a triangle
  // have 4 + 3 = 7 corners, so 7 indices are written.
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  WriteGeometryParamList(counts, n, tokens, values);
}

RtVoid RibWriter::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                         RtInt vertices[], RtInt n, RtToken tokens[],
                                         RtPointer values[]) {
  PointsGeneralPolygonsCounted(
      PointsGeneralPolygonsClassCounts(npolys, nloops, nvertices, vertices), npolys, nloops,
      nvertices, vertices, n, tokens, values);
}

RtVoid RibWriter::PointsGeneralPolygonsCounted(const ClassCounts& counts, RtInt npolys,
                                               RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                               RtInt n, RtToken tokens[], RtPointer values[]) {
  // One index per face corner of every loop.
  WriteText("PointsGeneralPolygons");
  WriteIntArray(nloops, npolys);
  WriteText(" ");
  // nvertices has one entry per loop, not per polygon, so its length is the sum of nloops. For two
  // polygons with nloops {2, 1} that is 3 entries; if they are {4, 3, 4}, the vertices array that
  // follows holds 11 indices.
  WriteIntArray(nvertices, SumOfCounts(nloops, npolys));
  WriteText(" ");
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  // This call also writes the newline that ends the statement, so it has to come last, even when n
  // is 0.
  WriteGeometryParamList(counts, n, tokens, values);
}

}  // namespace quastor
