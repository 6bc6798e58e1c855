// NullContext: a RenderContext whose operations do nothing, so that a
// benchmark of the parser measures the parser alone. Light and object
// handles count from 1; Declare returns the name.
#ifndef QUASTOR_BENCH_NULL_CONTEXT_H
#define QUASTOR_BENCH_NULL_CONTEXT_H

#include <cstdint>  // intptr_t: handles

#include "ri/context.h"

namespace quastor {
namespace bench {

// Accepts calls in whatever order they come, since the one thing it remembers is how many handles
// it has given out. Arguments are ignored except for the name given to Declare. A caller holding a
// RenderContext still pays for the virtual call and for preparing the arguments, so those costs
// stay in a measurement. Each override has to match the base class's signature exactly, or the
// class no longer compiles.
class NullContext final : public RenderContext {
 public:
  // No nesting depth is kept, so an end without its begin, or a begin left open, passes unnoticed
  // here and in the other block pairs.
  RtVoid FrameBegin(RtInt) override {}
  RtVoid FrameEnd() override {}
  RtVoid WorldBegin() override {}
  RtVoid WorldEnd() override {}
  RtVoid Format(RtInt, RtInt, RtFloat) override {}
  RtVoid FrameAspectRatio(RtFloat) override {}
  RtVoid ScreenWindow(RtFloat, RtFloat, RtFloat, RtFloat) override {}
  RtVoid CropWindow(RtFloat, RtFloat, RtFloat, RtFloat) override {}
  // The variadic forms never start a va_list, so the trailing arguments stay unread and the length
  // of the list makes no difference to the work done here.
  RtVoid Projection(RtToken, ...) override {}
  // The V forms do not touch their arrays, so the count is not checked against them and nothing is
  // copied from them.
  RtVoid ProjectionV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Clipping(RtFloat, RtFloat) override {}
  RtVoid DepthOfField(RtFloat, RtFloat, RtFloat) override {}
  RtVoid Shutter(RtFloat, RtFloat) override {}
  RtVoid PixelVariance(RtFloat) override {}
  RtVoid PixelSamples(RtFloat, RtFloat) override {}
  // The filter function is neither called nor kept.
  RtVoid PixelFilter(RtFilterFunc, RtFloat, RtFloat) override {}
  RtVoid Exposure(RtFloat, RtFloat) override {}
  RtVoid Quantize(RtToken, RtInt, RtInt, RtInt, RtFloat) override {}
  RtVoid Display(RtToken, RtToken, RtToken, ...) override {}
  RtVoid DisplayV(RtToken, RtToken, RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Hider(RtToken, ...) override {}
  RtVoid HiderV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid ColorSamples(RtInt, RtFloat*, RtFloat*) override {}
  RtVoid RelativeDetail(RtFloat) override {}
  RtVoid Option(RtToken, ...) override {}
  RtVoid OptionV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid AttributeBegin() override {}
  RtVoid AttributeEnd() override {}
  // RtColor is an array type, so a pointer arrives here; its components are not read.
  RtVoid Color(RtColor) override {}
  RtVoid Opacity(RtColor) override {}
  RtVoid TextureCoordinates(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat,
                            RtFloat) override {}
  RtVoid ShadingRate(RtFloat) override {}
  RtVoid ShadingInterpolation(RtToken) override {}
  RtVoid Matte(RtBoolean) override {}
  RtVoid Bound(RtBound) override {}
  RtVoid Detail(RtBound) override {}
  RtVoid DetailRange(RtFloat, RtFloat, RtFloat, RtFloat) override {}
  RtVoid GeometricApproximation(RtToken, RtFloat) override {}
  RtVoid GeometricRepresentation(RtToken) override {}
  RtVoid Sides(RtInt) override {}
  RtVoid Orientation(RtToken) override {}
  RtVoid ReverseOrientation() override {}
  RtVoid AttributeV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Attribute(RtToken, ...) override {}
  // There is no current matrix: Identity, ConcatTransform and the calls after them leave nothing
  // behind for TransformPoints to apply.
  RtVoid Identity() override {}
  RtVoid ConcatTransform(RtMatrix) override {}
  RtVoid Transform(RtMatrix) override {}
  RtVoid Perspective(RtFloat) override {}
  RtVoid Translate(RtFloat, RtFloat, RtFloat) override {}
  RtVoid Rotate(RtFloat, RtFloat, RtFloat, RtFloat) override {}
  RtVoid Scale(RtFloat, RtFloat, RtFloat) override {}
  RtVoid Skew(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtFloat) override {}
  RtVoid CoordinateSystem(RtToken) override {}
  RtVoid CoordSysTransform(RtToken) override {}
  // Returns null for any count, even zero, and leaves the caller's points as they were. Code that
  // uses the result as an array cannot run against this context.
  RtPoint* TransformPoints(RtToken, RtToken, RtInt, RtPoint*) override { return nullptr; }
  RtVoid TransformBegin() override {}
  RtVoid TransformEnd() override {}
  // The times are not counted or checked for order, nor are the statements inside the motion block
  // matched to them.
  RtVoid MotionBegin(RtInt, ...) override {}
  RtVoid MotionBeginV(RtInt, RtFloat*) override {}
  RtVoid MotionEnd() override {}
  RtVoid Surface(RtToken, ...) override {}
  RtVoid SurfaceV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Displacement(RtToken, ...) override {}
  RtVoid DisplacementV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Atmosphere(RtToken, ...) override {}
  RtVoid AtmosphereV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Interior(RtToken, ...) override {}
  RtVoid InteriorV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Exterior(RtToken, ...) override {}
  RtVoid ExteriorV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Imager(RtToken, ...) override {}
  RtVoid ImagerV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  // Incrementing first makes the first handle 1, so no light gets the null pointer that 0 would
  // normally give. The result is a number in pointer form and must not be dereferenced.
  RtLightHandle LightSource(RtToken, ...) override {
    return reinterpret_cast<RtPointer>(++handles);
  }
  // Draws on the same counter as the variadic form, so numbering does not depend on which of the
  // two a caller uses.
  RtLightHandle LightSourceV(RtToken, RtInt, RtToken*, RtPointer*) override {
    return reinterpret_cast<RtPointer>(++handles);
  }
  // Area lights share the numbering too: LightSource, AreaLightSource and ObjectBegin called in
  // that order return 1, 2 and 3.
  RtLightHandle AreaLightSource(RtToken, ...) override {
    return reinterpret_cast<RtPointer>(++handles);
  }
  RtLightHandle AreaLightSourceV(RtToken, RtInt, RtToken*, RtPointer*) override {
    return reinterpret_cast<RtPointer>(++handles);
  }
  // Takes any handle, including one this context never gave out.
  RtVoid Illuminate(RtLightHandle, RtBoolean) override {}
  RtVoid Cone(RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid ConeV(RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Cylinder(RtFloat, RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid CylinderV(RtFloat, RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Disk(RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid DiskV(RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Hyperboloid(RtPoint, RtPoint, RtFloat, ...) override {}
  RtVoid HyperboloidV(RtPoint, RtPoint, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Paraboloid(RtFloat, RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid ParaboloidV(RtFloat, RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Sphere(RtFloat, RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid SphereV(RtFloat, RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Torus(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, ...) override {}
  RtVoid TorusV(RtFloat, RtFloat, RtFloat, RtFloat, RtFloat, RtInt, RtToken*, RtPointer*) override {
  }
  RtVoid Polygon(RtInt, ...) override {}
  RtVoid PolygonV(RtInt, RtInt, RtToken*, RtPointer*) override {}
  RtVoid GeneralPolygon(RtInt, RtInt*, ...) override {}
  RtVoid GeneralPolygonV(RtInt, RtInt*, RtInt, RtToken*, RtPointer*) override {}
  RtVoid PointsPolygons(RtInt, RtInt*, RtInt*, ...) override {}
  // The index arrays are not walked, so a mesh of a million quads costs no more here than a single
  // quad.
  RtVoid PointsPolygonsV(RtInt, RtInt*, RtInt*, RtInt, RtToken*, RtPointer*) override {}
  RtVoid PointsGeneralPolygons(RtInt, RtInt*, RtInt*, RtInt*, ...) override {}
  RtVoid PointsGeneralPolygonsV(RtInt, RtInt*, RtInt*, RtInt*, RtInt, RtToken*,
                                RtPointer*) override {}
  // Neither the bases nor the steps are kept, so later patches are not checked against them.
  RtVoid Basis(RtBasis, RtInt, RtBasis, RtInt) override {}
  RtVoid Patch(RtToken, ...) override {}
  RtVoid PatchV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid PatchMesh(RtToken, RtInt, RtToken, RtInt, RtToken, ...) override {}
  RtVoid PatchMeshV(RtToken, RtInt, RtToken, RtInt, RtToken, RtInt, RtToken*, RtPointer*) override {
  }
  RtVoid TrimCurve(RtInt, RtInt*, RtInt*, RtFloat*, RtFloat*, RtFloat*, RtInt*, RtFloat*, RtFloat*,
                   RtFloat*) override {}
  RtVoid NuPatch(RtInt, RtInt, RtFloat*, RtFloat, RtFloat, RtInt, RtInt, RtFloat*, RtFloat, RtFloat,
                 ...) override {}
  RtVoid NuPatchV(RtInt, RtInt, RtFloat*, RtFloat, RtFloat, RtInt, RtInt, RtFloat*, RtFloat,
                  RtFloat, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Curves(RtToken, RtInt, RtInt*, RtToken, ...) override {}
  RtVoid CurvesV(RtToken, RtInt, RtInt*, RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid Points(RtInt, ...) override {}
  RtVoid PointsV(RtInt, RtInt, RtToken*, RtPointer*) override {}
  RtVoid SubdivisionMesh(RtToken, RtInt, RtInt*, RtInt*, RtInt, RtToken*, RtInt*, RtInt*, RtFloat*,
                         ...) override {}
  RtVoid SubdivisionMeshV(RtToken, RtInt, RtInt*, RtInt*, RtInt, RtToken*, RtInt*, RtInt*, RtFloat*,
                          RtInt, RtToken*, RtPointer*) override {}
  RtVoid Blobby(RtInt, RtInt, RtInt*, RtInt, RtFloat*, RtInt, RtToken*, ...) override {}
  RtVoid BlobbyV(RtInt, RtInt, RtInt*, RtInt, RtFloat*, RtInt, RtToken*, RtInt, RtToken*,
                 RtPointer*) override {}
  // Neither function is called. As the free function never runs, the data behind the first pointer
  // is not released here.
  RtVoid Procedural(RtPointer, RtBound, RtProcSubdivFunc, RtProcFreeFunc) override {}
  RtVoid Geometry(RtToken, ...) override {}
  RtVoid GeometryV(RtToken, RtInt, RtToken*, RtPointer*) override {}
  RtVoid SolidBegin(RtToken) override {}
  RtVoid SolidEnd() override {}
  // Takes the next number from the counter the lights use, so an object and a light never have
  // equal handles.
  RtObjectHandle ObjectBegin() override { return reinterpret_cast<RtPointer>(++handles); }
  RtVoid ObjectEnd() override {}
  RtVoid ObjectInstance(RtObjectHandle) override {}
  // The texture calls from here on open no files, so the names they are given need not exist.
  RtVoid MakeTexture(RtString, RtString, RtToken, RtToken, RtFilterFunc, RtFloat, RtFloat,
                     ...) override {}
  RtVoid MakeTextureV(RtString, RtString, RtToken, RtToken, RtFilterFunc, RtFloat, RtFloat, RtInt,
                      RtToken*, RtPointer*) override {}
  RtVoid MakeLatLongEnvironment(RtString, RtString, RtFilterFunc, RtFloat, RtFloat, ...) override {}
  RtVoid MakeLatLongEnvironmentV(RtString, RtString, RtFilterFunc, RtFloat, RtFloat, RtInt,
                                 RtToken*, RtPointer*) override {}
  RtVoid MakeCubeFaceEnvironment(RtString, RtString, RtString, RtString, RtString, RtString,
                                 RtString, RtFloat, RtFilterFunc, RtFloat, RtFloat, ...) override {}
  RtVoid MakeCubeFaceEnvironmentV(RtString, RtString, RtString, RtString, RtString, RtString,
                                  RtString, RtFloat, RtFilterFunc, RtFloat, RtFloat, RtInt,
                                  RtToken*, RtPointer*) override {}
  RtVoid MakeShadow(RtString, RtString, ...) override {}
  RtVoid MakeShadowV(RtString, RtString, RtInt, RtToken*, RtPointer*) override {}
  // Hands back the caller's own pointer, not a copy, so the token is valid only as long as the
  // name's storage. The declaration string is ignored: a malformed one raises no error, and
  // nothing is entered in a table.
  RtToken Declare(const char* name, const char*) override { return name; }
  // The format is not expanded, so no record text is produced.
  RtVoid ArchiveRecord(RtToken, const char*, ...) override {}
  // The va_list is not advanced; ending it remains the caller's job.
  RtVoid VArchiveRecord(RtToken, const char*, va_list) override {}
  // Opens no archive and never invokes the callback, so the named file's contents add nothing to
  // the work measured.
  RtVoid ReadArchive(RtToken, RtArchiveCallback, ...) override {}
  RtVoid ReadArchiveV(RtToken, RtArchiveCallback, RtInt, RtToken*, RtPointer*) override {}
  // The handler is dropped, as no operation in this class reports an error.
  RtVoid ErrorHandler(RtErrorHandler) override {}

 private:
  // The number of handles given out so far, lights and objects together. It is never reset, not
  // even by FrameEnd or WorldEnd, so handles stay distinct for the life of the context. An
  // intptr_t converts to a pointer without a change of width.
  intptr_t handles = 0;
};

}  // namespace bench
}  // namespace quastor

#endif  // QUASTOR_BENCH_NULL_CONTEXT_H
