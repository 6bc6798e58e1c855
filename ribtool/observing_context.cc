// Every operation of ObservingContext: the vararg forms collect their
// arguments and call the V form; each other operation reports its request,
// then calls the same operation of the target.
#include "ribtool/observing_context.h"

#include "common/vararg_lists.h"       // QUASTOR_COLLECT_PAIRS
#include "symtab/declarations.h"  // ParseDeclaration
#include "symtab/tokens.h"        // InternToken

namespace quastor {

RtToken ObservingContext::DeclareHere(const char* name, const char* declaration) {
  if (declaration != nullptr && declaration[0] != '\0') {
    return ParseDeclaration(name, declaration, nullptr, 0);
  }
  return InternToken(name);
}

RtVoid ObservingContext::FrameBegin(RtInt frame) {
  BeforeRequest("FrameBegin", 0, nullptr);
  if (target_ != nullptr) target_->FrameBegin(frame);
}

RtVoid ObservingContext::FrameEnd() {
  BeforeRequest("FrameEnd", 0, nullptr);
  if (target_ != nullptr) target_->FrameEnd();
}

RtVoid ObservingContext::WorldBegin() {
  BeforeRequest("WorldBegin", 0, nullptr);
  if (target_ != nullptr) target_->WorldBegin();
}

RtVoid ObservingContext::WorldEnd() {
  BeforeRequest("WorldEnd", 0, nullptr);
  if (target_ != nullptr) target_->WorldEnd();
}

RtVoid ObservingContext::Format(RtInt xres, RtInt yres, RtFloat aspect) {
  BeforeRequest("Format", 0, nullptr);
  if (target_ != nullptr) target_->Format(xres, yres, aspect);
}

RtVoid ObservingContext::FrameAspectRatio(RtFloat aspect) {
  BeforeRequest("FrameAspectRatio", 0, nullptr);
  if (target_ != nullptr) target_->FrameAspectRatio(aspect);
}

RtVoid ObservingContext::ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
  BeforeRequest("ScreenWindow", 0, nullptr);
  if (target_ != nullptr) target_->ScreenWindow(left, right, bottom, top);
}

RtVoid ObservingContext::CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
  BeforeRequest("CropWindow", 0, nullptr);
  if (target_ != nullptr) target_->CropWindow(xmin, xmax, ymin, ymax);
}

RtVoid ObservingContext::Projection(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  ProjectionV(name, n, tokens, values);
}

RtVoid ObservingContext::ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Projection", n, tokens);
  if (target_ != nullptr) target_->ProjectionV(name, n, tokens, values);
}

RtVoid ObservingContext::Clipping(RtFloat hither, RtFloat yon) {
  BeforeRequest("Clipping", 0, nullptr);
  if (target_ != nullptr) target_->Clipping(hither, yon);
}

RtVoid ObservingContext::DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
  BeforeRequest("DepthOfField", 0, nullptr);
  if (target_ != nullptr) target_->DepthOfField(fstop, focallength, focaldistance);
}

RtVoid ObservingContext::Shutter(RtFloat opentime, RtFloat closetime) {
  BeforeRequest("Shutter", 0, nullptr);
  if (target_ != nullptr) target_->Shutter(opentime, closetime);
}

RtVoid ObservingContext::PixelVariance(RtFloat variance) {
  BeforeRequest("PixelVariance", 0, nullptr);
  if (target_ != nullptr) target_->PixelVariance(variance);
}

RtVoid ObservingContext::PixelSamples(RtFloat xsamples, RtFloat ysamples) {
  BeforeRequest("PixelSamples", 0, nullptr);
  if (target_ != nullptr) target_->PixelSamples(xsamples, ysamples);
}

RtVoid ObservingContext::PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) {
  BeforeRequest("PixelFilter", 0, nullptr);
  if (target_ != nullptr) target_->PixelFilter(filter, xwidth, ywidth);
}

RtVoid ObservingContext::Exposure(RtFloat gain, RtFloat gamma) {
  BeforeRequest("Exposure", 0, nullptr);
  if (target_ != nullptr) target_->Exposure(gain, gamma);
}

RtVoid ObservingContext::Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
  BeforeRequest("Quantize", 0, nullptr);
  if (target_ != nullptr) target_->Quantize(type, one, min, max, dither);
}

RtVoid ObservingContext::Display(RtToken name, RtToken type, RtToken mode, ...) {
  QUASTOR_COLLECT_PAIRS(mode);
  DisplayV(name, type, mode, n, tokens, values);
}

RtVoid ObservingContext::DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Display", n, tokens);
  if (target_ != nullptr) target_->DisplayV(name, type, mode, n, tokens, values);
}

RtVoid ObservingContext::Hider(RtToken type, ...) {
  QUASTOR_COLLECT_PAIRS(type);
  HiderV(type, n, tokens, values);
}

RtVoid ObservingContext::HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Hider", n, tokens);
  if (target_ != nullptr) target_->HiderV(type, n, tokens, values);
}

RtVoid ObservingContext::ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {
  BeforeRequest("ColorSamples", 0, nullptr);
  if (target_ != nullptr) target_->ColorSamples(n, nRGB, RGBn);
}

RtVoid ObservingContext::RelativeDetail(RtFloat relativedetail) {
  BeforeRequest("RelativeDetail", 0, nullptr);
  if (target_ != nullptr) target_->RelativeDetail(relativedetail);
}

RtVoid ObservingContext::Option(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  OptionV(name, n, tokens, values);
}

RtVoid ObservingContext::OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Option", n, tokens);
  if (target_ != nullptr) target_->OptionV(name, n, tokens, values);
}

RtVoid ObservingContext::AttributeBegin() {
  BeforeRequest("AttributeBegin", 0, nullptr);
  if (target_ != nullptr) target_->AttributeBegin();
}

RtVoid ObservingContext::AttributeEnd() {
  BeforeRequest("AttributeEnd", 0, nullptr);
  if (target_ != nullptr) target_->AttributeEnd();
}

RtVoid ObservingContext::Color(RtColor color) {
  BeforeRequest("Color", 0, nullptr);
  if (target_ != nullptr) target_->Color(color);
}

RtVoid ObservingContext::Opacity(RtColor color) {
  BeforeRequest("Opacity", 0, nullptr);
  if (target_ != nullptr) target_->Opacity(color);
}

RtVoid ObservingContext::TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2,
                                            RtFloat s3, RtFloat t3, RtFloat s4, RtFloat t4) {
  BeforeRequest("TextureCoordinates", 0, nullptr);
  if (target_ != nullptr) target_->TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
}

RtVoid ObservingContext::ShadingRate(RtFloat size) {
  BeforeRequest("ShadingRate", 0, nullptr);
  if (target_ != nullptr) target_->ShadingRate(size);
}

RtVoid ObservingContext::ShadingInterpolation(RtToken type) {
  BeforeRequest("ShadingInterpolation", 0, nullptr);
  if (target_ != nullptr) target_->ShadingInterpolation(type);
}

RtVoid ObservingContext::Matte(RtBoolean onoff) {
  BeforeRequest("Matte", 0, nullptr);
  if (target_ != nullptr) target_->Matte(onoff);
}

RtVoid ObservingContext::Bound(RtBound bound) {
  BeforeRequest("Bound", 0, nullptr);
  if (target_ != nullptr) target_->Bound(bound);
}

RtVoid ObservingContext::Detail(RtBound bound) {
  BeforeRequest("Detail", 0, nullptr);
  if (target_ != nullptr) target_->Detail(bound);
}

RtVoid ObservingContext::DetailRange(RtFloat minvisible, RtFloat lowertransition,
                                     RtFloat uppertransition, RtFloat maxvisible) {
  BeforeRequest("DetailRange", 0, nullptr);
  if (target_ != nullptr)
    target_->DetailRange(minvisible, lowertransition, uppertransition, maxvisible);
}

RtVoid ObservingContext::GeometricApproximation(RtToken type, RtFloat value) {
  BeforeRequest("GeometricApproximation", 0, nullptr);
  if (target_ != nullptr) target_->GeometricApproximation(type, value);
}

RtVoid ObservingContext::GeometricRepresentation(RtToken type) {
  BeforeRequest("GeometricRepresentation", 0, nullptr);
  if (target_ != nullptr) target_->GeometricRepresentation(type);
}

RtVoid ObservingContext::Sides(RtInt sides) {
  BeforeRequest("Sides", 0, nullptr);
  if (target_ != nullptr) target_->Sides(sides);
}

RtVoid ObservingContext::Orientation(RtToken orientation) {
  BeforeRequest("Orientation", 0, nullptr);
  if (target_ != nullptr) target_->Orientation(orientation);
}

RtVoid ObservingContext::ReverseOrientation() {
  BeforeRequest("ReverseOrientation", 0, nullptr);
  if (target_ != nullptr) target_->ReverseOrientation();
}

RtVoid ObservingContext::AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Attribute", n, tokens);
  if (target_ != nullptr) target_->AttributeV(name, n, tokens, values);
}

RtVoid ObservingContext::Attribute(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  AttributeV(name, n, tokens, values);
}

RtVoid ObservingContext::Identity() {
  BeforeRequest("Identity", 0, nullptr);
  if (target_ != nullptr) target_->Identity();
}

RtVoid ObservingContext::ConcatTransform(RtMatrix transform) {
  BeforeRequest("ConcatTransform", 0, nullptr);
  if (target_ != nullptr) target_->ConcatTransform(transform);
}

RtVoid ObservingContext::Transform(RtMatrix transform) {
  BeforeRequest("Transform", 0, nullptr);
  if (target_ != nullptr) target_->Transform(transform);
}

RtVoid ObservingContext::Perspective(RtFloat fov) {
  BeforeRequest("Perspective", 0, nullptr);
  if (target_ != nullptr) target_->Perspective(fov);
}

RtVoid ObservingContext::Translate(RtFloat dx, RtFloat dy, RtFloat dz) {
  BeforeRequest("Translate", 0, nullptr);
  if (target_ != nullptr) target_->Translate(dx, dy, dz);
}

RtVoid ObservingContext::Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
  BeforeRequest("Rotate", 0, nullptr);
  if (target_ != nullptr) target_->Rotate(angle, dx, dy, dz);
}

RtVoid ObservingContext::Scale(RtFloat sx, RtFloat sy, RtFloat sz) {
  BeforeRequest("Scale", 0, nullptr);
  if (target_ != nullptr) target_->Scale(sx, sy, sz);
}

RtVoid ObservingContext::Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2,
                              RtFloat dy2, RtFloat dz2) {
  BeforeRequest("Skew", 0, nullptr);
  if (target_ != nullptr) target_->Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
}

RtVoid ObservingContext::CoordinateSystem(RtToken space) {
  BeforeRequest("CoordinateSystem", 0, nullptr);
  if (target_ != nullptr) target_->CoordinateSystem(space);
}

RtVoid ObservingContext::CoordSysTransform(RtToken space) {
  BeforeRequest("CoordSysTransform", 0, nullptr);
  if (target_ != nullptr) target_->CoordSysTransform(space);
}

RtPoint* ObservingContext::TransformPoints(RtToken fromspace, RtToken tospace, RtInt n,
                                           RtPoint points[]) {
  BeforeRequest("TransformPoints", 0, nullptr);
  return target_ != nullptr ? target_->TransformPoints(fromspace, tospace, n, points) : points;
}

RtVoid ObservingContext::TransformBegin() {
  BeforeRequest("TransformBegin", 0, nullptr);
  if (target_ != nullptr) target_->TransformBegin();
}

RtVoid ObservingContext::TransformEnd() {
  BeforeRequest("TransformEnd", 0, nullptr);
  if (target_ != nullptr) target_->TransformEnd();
}

RtVoid ObservingContext::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  MotionBeginV(n, times.Times());
}

RtVoid ObservingContext::MotionBeginV(RtInt n, RtFloat times[]) {
  BeforeRequest("MotionBegin", 0, nullptr);
  if (target_ != nullptr) target_->MotionBeginV(n, times);
}

RtVoid ObservingContext::MotionEnd() {
  BeforeRequest("MotionEnd", 0, nullptr);
  if (target_ != nullptr) target_->MotionEnd();
}

RtVoid ObservingContext::Surface(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  SurfaceV(name, n, tokens, values);
}

RtVoid ObservingContext::SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Surface", n, tokens);
  if (target_ != nullptr) target_->SurfaceV(name, n, tokens, values);
}

RtVoid ObservingContext::Displacement(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  DisplacementV(name, n, tokens, values);
}

RtVoid ObservingContext::DisplacementV(RtToken name, RtInt n, RtToken tokens[],
                                       RtPointer values[]) {
  BeforeRequest("Displacement", n, tokens);
  if (target_ != nullptr) target_->DisplacementV(name, n, tokens, values);
}

RtVoid ObservingContext::Atmosphere(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  AtmosphereV(name, n, tokens, values);
}

RtVoid ObservingContext::AtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Atmosphere", n, tokens);
  if (target_ != nullptr) target_->AtmosphereV(name, n, tokens, values);
}

RtVoid ObservingContext::Interior(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  InteriorV(name, n, tokens, values);
}

RtVoid ObservingContext::InteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Interior", n, tokens);
  if (target_ != nullptr) target_->InteriorV(name, n, tokens, values);
}

RtVoid ObservingContext::Exterior(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  ExteriorV(name, n, tokens, values);
}

RtVoid ObservingContext::ExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Exterior", n, tokens);
  if (target_ != nullptr) target_->ExteriorV(name, n, tokens, values);
}

RtVoid ObservingContext::Imager(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  ImagerV(name, n, tokens, values);
}

RtVoid ObservingContext::ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Imager", n, tokens);
  if (target_ != nullptr) target_->ImagerV(name, n, tokens, values);
}

RtLightHandle ObservingContext::LightSource(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  return LightSourceV(name, n, tokens, values);
}

RtLightHandle ObservingContext::LightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                             RtPointer values[]) {
  BeforeRequest("LightSource", n, tokens);
  return target_ != nullptr ? target_->LightSourceV(name, n, tokens, values) : NewHandle();
}

RtLightHandle ObservingContext::AreaLightSource(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  return AreaLightSourceV(name, n, tokens, values);
}

RtLightHandle ObservingContext::AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                                 RtPointer values[]) {
  BeforeRequest("AreaLightSource", n, tokens);
  return target_ != nullptr ? target_->AreaLightSourceV(name, n, tokens, values) : NewHandle();
}

RtVoid ObservingContext::Illuminate(RtLightHandle light, RtBoolean onoff) {
  BeforeRequest("Illuminate", 0, nullptr);
  if (target_ != nullptr) target_->Illuminate(light, onoff);
}

RtVoid ObservingContext::Cone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  ConeV(height, radius, thetamax, n, tokens, values);
}

RtVoid ObservingContext::ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Cone", n, tokens);
  if (target_ != nullptr) target_->ConeV(height, radius, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Cylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                                  ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                                   RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Cylinder", n, tokens);
  if (target_ != nullptr) target_->CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Disk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  DiskV(height, radius, thetamax, n, tokens, values);
}

RtVoid ObservingContext::DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Disk", n, tokens);
  if (target_ != nullptr) target_->DiskV(height, radius, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Hyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  HyperboloidV(point1, point2, thetamax, n, tokens, values);
}

RtVoid ObservingContext::HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n,
                                      RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Hyperboloid", n, tokens);
  if (target_ != nullptr) target_->HyperboloidV(point1, point2, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Paraboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                                    ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                                     RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Paraboloid", n, tokens);
  if (target_ != nullptr) target_->ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Sphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                                 RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Sphere", n, tokens);
  if (target_ != nullptr) target_->SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Torus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin,
                               RtFloat phimax, RtFloat thetamax, ...) {
  QUASTOR_COLLECT_PAIRS(thetamax);
  TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin,
                                RtFloat phimax, RtFloat thetamax, RtInt n, RtToken tokens[],
                                RtPointer values[]) {
  BeforeRequest("Torus", n, tokens);
  if (target_ != nullptr)
    target_->TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
}

RtVoid ObservingContext::Polygon(RtInt nvertices, ...) {
  QUASTOR_COLLECT_PAIRS(nvertices);
  PolygonV(nvertices, n, tokens, values);
}

RtVoid ObservingContext::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Polygon", n, tokens);
  if (target_ != nullptr) target_->PolygonV(nvertices, n, tokens, values);
}

RtVoid ObservingContext::GeneralPolygon(RtInt nloops, RtInt nvertices[], ...) {
  QUASTOR_COLLECT_PAIRS(nvertices);
  GeneralPolygonV(nloops, nvertices, n, tokens, values);
}

RtVoid ObservingContext::GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                                         RtPointer values[]) {
  BeforeRequest("GeneralPolygon", n, tokens);
  if (target_ != nullptr) target_->GeneralPolygonV(nloops, nvertices, n, tokens, values);
}

RtVoid ObservingContext::PointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) {
  QUASTOR_COLLECT_PAIRS(vertices);
  PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}

RtVoid ObservingContext::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                                         RtToken tokens[], RtPointer values[]) {
  BeforeRequest("PointsPolygons", n, tokens);
  if (target_ != nullptr) target_->PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}

RtVoid ObservingContext::PointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                               RtInt vertices[], ...) {
  QUASTOR_COLLECT_PAIRS(vertices);
  PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}

RtVoid ObservingContext::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                                RtInt vertices[], RtInt n, RtToken tokens[],
                                                RtPointer values[]) {
  BeforeRequest("PointsGeneralPolygons", n, tokens);
  if (target_ != nullptr)
    target_->PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}

RtVoid ObservingContext::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
  BeforeRequest("Basis", 0, nullptr);
  if (target_ != nullptr) target_->Basis(ubasis, ustep, vbasis, vstep);
}

RtVoid ObservingContext::Patch(RtToken type, ...) {
  QUASTOR_COLLECT_PAIRS(type);
  PatchV(type, n, tokens, values);
}

RtVoid ObservingContext::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Patch", n, tokens);
  if (target_ != nullptr) target_->PatchV(type, n, tokens, values);
}

RtVoid ObservingContext::PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                                   ...) {
  QUASTOR_COLLECT_PAIRS(vwrap);
  PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}

RtVoid ObservingContext::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                                    RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("PatchMesh", n, tokens);
  if (target_ != nullptr) target_->PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}

RtVoid ObservingContext::TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[],
                                   RtFloat min[], RtFloat max[], RtInt npoints[], RtFloat u[],
                                   RtFloat v[], RtFloat w[]) {
  BeforeRequest("TrimCurve", 0, nullptr);
  if (target_ != nullptr)
    target_->TrimCurve(nloops, ncurves, order, knot, min, max, npoints, u, v, w);
}

RtVoid ObservingContext::NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin,
                                 RtFloat umax, RtInt nv, RtInt vorder, RtFloat vknot[],
                                 RtFloat vmin, RtFloat vmax, ...) {
  QUASTOR_COLLECT_PAIRS(vmax);
  NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens, values);
}

RtVoid ObservingContext::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin,
                                  RtFloat umax, RtInt nv, RtInt vorder, RtFloat vknot[],
                                  RtFloat vmin, RtFloat vmax, RtInt n, RtToken tokens[],
                                  RtPointer values[]) {
  BeforeRequest("NuPatch", n, tokens);
  if (target_ != nullptr)
    target_->NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens,
                      values);
}

RtVoid ObservingContext::Curves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) {
  QUASTOR_COLLECT_PAIRS(wrap);
  CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}

RtVoid ObservingContext::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap,
                                 RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Curves", n, tokens);
  if (target_ != nullptr) target_->CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}

RtVoid ObservingContext::Points(RtInt npoints, ...) {
  QUASTOR_COLLECT_PAIRS(npoints);
  PointsV(npoints, n, tokens, values);
}

RtVoid ObservingContext::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Points", n, tokens);
  if (target_ != nullptr) target_->PointsV(npoints, n, tokens, values);
}

RtVoid ObservingContext::SubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                         RtInt vertices[], RtInt ntags, RtToken tags[],
                                         RtInt nargs[], RtInt intargs[], RtFloat floatargs[], ...) {
  QUASTOR_COLLECT_PAIRS(floatargs);
  SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n,
                   tokens, values);
}

RtVoid ObservingContext::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                          RtInt vertices[], RtInt ntags, RtToken tags[],
                                          RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                          RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("SubdivisionMesh", n, tokens);
  if (target_ != nullptr)
    target_->SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs,
                              floatargs, n, tokens, values);
}

RtVoid ObservingContext::Blobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                                RtInt nstr, RtToken str[], ...) {
  QUASTOR_COLLECT_PAIRS(str);
  BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
}

RtVoid ObservingContext::BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                                 RtInt nstr, RtToken str[], RtInt n, RtToken tokens[],
                                 RtPointer values[]) {
  BeforeRequest("Blobby", n, tokens);
  if (target_ != nullptr)
    target_->BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
}

RtVoid ObservingContext::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                                    RtProcFreeFunc freefunc) {
  BeforeRequest("Procedural", 0, nullptr);
  if (target_ != nullptr) target_->Procedural(data, bound, subdivfunc, freefunc);
}

RtVoid ObservingContext::Geometry(RtToken type, ...) {
  QUASTOR_COLLECT_PAIRS(type);
  GeometryV(type, n, tokens, values);
}

RtVoid ObservingContext::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  BeforeRequest("Geometry", n, tokens);
  if (target_ != nullptr) target_->GeometryV(type, n, tokens, values);
}

RtVoid ObservingContext::SolidBegin(RtToken operation) {
  BeforeRequest("SolidBegin", 0, nullptr);
  if (target_ != nullptr) target_->SolidBegin(operation);
}

RtVoid ObservingContext::SolidEnd() {
  BeforeRequest("SolidEnd", 0, nullptr);
  if (target_ != nullptr) target_->SolidEnd();
}

RtObjectHandle ObservingContext::ObjectBegin() {
  BeforeRequest("ObjectBegin", 0, nullptr);
  return target_ != nullptr ? target_->ObjectBegin() : NewHandle();
}

RtVoid ObservingContext::ObjectEnd() {
  BeforeRequest("ObjectEnd", 0, nullptr);
  if (target_ != nullptr) target_->ObjectEnd();
}

RtVoid ObservingContext::ObjectInstance(RtObjectHandle handle) {
  BeforeRequest("ObjectInstance", 0, nullptr);
  if (target_ != nullptr) target_->ObjectInstance(handle);
}

RtVoid ObservingContext::MakeTexture(RtString picturename, RtString texturename, RtToken swrap,
                                     RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                                     RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n, tokens,
               values);
}

RtVoid ObservingContext::MakeTextureV(RtString picturename, RtString texturename, RtToken swrap,
                                      RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                                      RtFloat twidth, RtInt n, RtToken tokens[],
                                      RtPointer values[]) {
  BeforeRequest("MakeTexture", n, tokens);
  if (target_ != nullptr)
    target_->MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n,
                          tokens, values);
}

RtVoid ObservingContext::MakeLatLongEnvironment(RtString picturename, RtString texturename,
                                                RtFilterFunc filterfunc, RtFloat swidth,
                                                RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n, tokens, values);
}

RtVoid ObservingContext::MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                                 RtFilterFunc filterfunc, RtFloat swidth,
                                                 RtFloat twidth, RtInt n, RtToken tokens[],
                                                 RtPointer values[]) {
  BeforeRequest("MakeLatLongEnvironment", n, tokens);
  if (target_ != nullptr)
    target_->MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n,
                                     tokens, values);
}

RtVoid ObservingContext::MakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny,
                                                 RtString pz, RtString nz, RtString texturename,
                                                 RtFloat fov, RtFilterFunc filterfunc,
                                                 RtFloat swidth, RtFloat twidth, ...) {
  QUASTOR_COLLECT_PAIRS(twidth);
  MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth, n,
                           tokens, values);
}

RtVoid ObservingContext::MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py,
                                                  RtString ny, RtString pz, RtString nz,
                                                  RtString texturename, RtFloat fov,
                                                  RtFilterFunc filterfunc, RtFloat swidth,
                                                  RtFloat twidth, RtInt n, RtToken tokens[],
                                                  RtPointer values[]) {
  BeforeRequest("MakeCubeFaceEnvironment", n, tokens);
  if (target_ != nullptr)
    target_->MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth,
                                      twidth, n, tokens, values);
}

RtVoid ObservingContext::MakeShadow(RtString picturename, RtString texturename, ...) {
  QUASTOR_COLLECT_PAIRS(texturename);
  MakeShadowV(picturename, texturename, n, tokens, values);
}

RtVoid ObservingContext::MakeShadowV(RtString picturename, RtString texturename, RtInt n,
                                     RtToken tokens[], RtPointer values[]) {
  BeforeRequest("MakeShadow", n, tokens);
  if (target_ != nullptr) target_->MakeShadowV(picturename, texturename, n, tokens, values);
}

RtToken ObservingContext::Declare(const char* name, const char* declaration) {
  BeforeRequest("Declare", 0, nullptr);
  return target_ != nullptr ? target_->Declare(name, declaration) : DeclareHere(name, declaration);
}

RtVoid ObservingContext::ArchiveRecord(RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VArchiveRecord(type, format, args);
  va_end(args);
}

RtVoid ObservingContext::VArchiveRecord(RtToken type, const char* format, va_list args) {
  BeforeRequest("ArchiveRecord", 0, nullptr);
  if (target_ != nullptr) target_->VArchiveRecord(type, format, args);
}

RtVoid ObservingContext::ReadArchive(RtToken name, RtArchiveCallback callback, ...) {
  QUASTOR_COLLECT_PAIRS(callback);
  ReadArchiveV(name, callback, n, tokens, values);
}

RtVoid ObservingContext::ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n,
                                      RtToken tokens[], RtPointer values[]) {
  BeforeRequest("ReadArchive", n, tokens);
  if (target_ != nullptr) target_->ReadArchiveV(name, callback, n, tokens, values);
}

RtVoid ObservingContext::ErrorHandler(RtErrorHandler handler) {
  BeforeRequest("ErrorHandler", 0, nullptr);
  if (target_ != nullptr) target_->ErrorHandler(handler);
}
}  // namespace quastor
