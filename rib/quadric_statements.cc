// Quadrics and polygons.
#include "rib/rib_writer.h"

namespace quastor {

RtVoid RibWriter::Cone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  ConeV(height, radius, thetamax, n, tokens, values);
}

RtVoid RibWriter::ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Cylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid RibWriter::CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Disk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  DiskV(height, radius, thetamax, n, tokens, values);
}

RtVoid RibWriter::DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Hyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  HyperboloidV(point1, point2, thetamax, n, tokens, values);
}

RtVoid RibWriter::HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Paraboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid RibWriter::ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Sphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid RibWriter::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Torus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
}

RtVoid RibWriter::TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Polygon(RtInt nvertices, ...) {
  QUASTOR_COLLECT_PAIRS(nvertices);
  PolygonV(nvertices, n, tokens, values);
}

RtVoid RibWriter::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::GeneralPolygon(RtInt nloops, RtInt nvertices[], ...) {
  QUASTOR_COLLECT_PAIRS(nvertices);
  GeneralPolygonV(nloops, nvertices, n, tokens, values);
}

RtVoid RibWriter::GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::PointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) {
  QUASTOR_COLLECT_PAIRS(vertices);
  PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}

RtVoid RibWriter::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::PointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], ...) {
  QUASTOR_COLLECT_PAIRS(vertices);
  PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}

RtVoid RibWriter::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], RtInt n, RtToken tokens[], RtPointer values[]) {}

}  // namespace quastor
