// Quadrics and polygons.
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"

namespace quastor {

// Quadrics: their numbers are "%g" text in both encodings; every quadric has
// four vertex and varying value sets and one uniform set.
RtVoid RibWriter::ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                        RtPointer values[]) {
  WriteFormatted("Cone %g %g %g", static_cast<double>(height), static_cast<double>(radius),
                 static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                            RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Cylinder %g %g %g %g", static_cast<double>(radius), static_cast<double>(zmin),
                 static_cast<double>(zmax), static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                        RtPointer values[]) {
  WriteFormatted("Disk %g %g %g", static_cast<double>(height), static_cast<double>(radius),
                 static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Hyperboloid %g %g %g %g %g %g %g", static_cast<double>(point1[0]),
                 static_cast<double>(point1[1]), static_cast<double>(point1[2]),
                 static_cast<double>(point2[0]), static_cast<double>(point2[1]),
                 static_cast<double>(point2[2]), static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                              RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Paraboloid %g %g %g %g", static_cast<double>(rmax), static_cast<double>(zmin),
                 static_cast<double>(zmax), static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                          RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Sphere %g %g %g %g", static_cast<double>(radius), static_cast<double>(zmin),
                 static_cast<double>(zmax), static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

RtVoid RibWriter::TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                         RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Torus %g %g %g %g %g", static_cast<double>(majorradius),
                 static_cast<double>(minorradius), static_cast<double>(phimin),
                 static_cast<double>(phimax), static_cast<double>(thetamax));
  WriteGeometryParamList(QuadricClassCounts(), n, tokens, values);
}

// Polygons: integer arrays follow the name directly; the space written
// after the last array and the one that begins each parameter put two spaces
// before the first token.
RtVoid RibWriter::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteText("Polygon");
  WriteGeometryParamList(PolygonClassCounts(nvertices), n, tokens, values);
}

RtVoid RibWriter::GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                                  RtPointer values[]) {
  WriteText("GeneralPolygon");
  WriteIntArray(nvertices, nloops);
  WriteText(" ");
  WriteGeometryParamList(GeneralPolygonClassCounts(nloops, nvertices), n, tokens, values);
}

RtVoid RibWriter::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
  // One index per face corner.
  const ClassCounts counts = PointsPolygonsClassCounts(npolys, nvertices, vertices);
  WriteText("PointsPolygons");
  WriteIntArray(nvertices, npolys);
  WriteText(" ");
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  WriteGeometryParamList(counts, n, tokens, values);
}

RtVoid RibWriter::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                         RtInt vertices[], RtInt n, RtToken tokens[],
                                         RtPointer values[]) {
  // One index per face corner of every loop.
  const ClassCounts counts = PointsGeneralPolygonsClassCounts(npolys, nloops, nvertices, vertices);
  WriteText("PointsGeneralPolygons");
  WriteIntArray(nloops, npolys);
  WriteText(" ");
  WriteIntArray(nvertices, SumOfCounts(nloops, npolys));
  WriteText(" ");
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  WriteGeometryParamList(counts, n, tokens, values);
}

}  // namespace quastor
