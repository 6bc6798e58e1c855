// ObservingContext: a RenderContext that hands every operation on to
// another context, or to none, first telling its subclass which request
// arrives. The tool's printer and checker are built on it.
#ifndef QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H
#define QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H

#include <cstdint>  // uintptr_t: handles made up without a target

#include "ri/context.h"

namespace quastor {

class ObservingContext : public RenderContext {
 public:
  // target may be null: then nothing is forwarded, and the operations with
  // a result return what a context of their own would: a new handle for
  // each light and object, the points unchanged, the declared token.
  explicit ObservingContext(RenderContext* target) : target_(target) {}
  // Hands what comes from now on to target (null: to none).
  void SetTarget(RenderContext* target) { target_ = target; }

  RtVoid FrameBegin(RtInt frame) override;
  RtVoid FrameEnd() override;
  RtVoid WorldBegin() override;
  RtVoid WorldEnd() override;
  RtVoid Format(RtInt xres, RtInt yres, RtFloat aspect) override;
  RtVoid FrameAspectRatio(RtFloat aspect) override;
  RtVoid ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) override;
  RtVoid CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) override;
  RtVoid Projection(RtToken name, ...) override;
  RtVoid ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Clipping(RtFloat hither, RtFloat yon) override;
  RtVoid DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) override;
  RtVoid Shutter(RtFloat opentime, RtFloat closetime) override;
  RtVoid PixelVariance(RtFloat variance) override;
  RtVoid PixelSamples(RtFloat xsamples, RtFloat ysamples) override;
  RtVoid PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) override;
  RtVoid Exposure(RtFloat gain, RtFloat gamma) override;
  RtVoid Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) override;
  RtVoid Display(RtToken name, RtToken type, RtToken mode, ...) override;
  RtVoid DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]) override;
  RtVoid Hider(RtToken type, ...) override;
  RtVoid HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) override;
  RtVoid RelativeDetail(RtFloat relativedetail) override;
  RtVoid Option(RtToken name, ...) override;
  RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid AttributeBegin() override;
  RtVoid AttributeEnd() override;
  RtVoid Color(RtColor color) override;
  RtVoid Opacity(RtColor color) override;
  RtVoid TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                            RtFloat s4, RtFloat t4) override;
  RtVoid ShadingRate(RtFloat size) override;
  RtVoid ShadingInterpolation(RtToken type) override;
  RtVoid Matte(RtBoolean onoff) override;
  RtVoid Bound(RtBound bound) override;
  RtVoid Detail(RtBound bound) override;
  RtVoid DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible) override;
  RtVoid GeometricApproximation(RtToken type, RtFloat value) override;
  RtVoid GeometricRepresentation(RtToken type) override;
  RtVoid Sides(RtInt sides) override;
  RtVoid Orientation(RtToken orientation) override;
  RtVoid ReverseOrientation() override;
  RtVoid AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Attribute(RtToken name, ...) override;
  RtVoid Identity() override;
  RtVoid ConcatTransform(RtMatrix transform) override;
  RtVoid Transform(RtMatrix transform) override;
  RtVoid Perspective(RtFloat fov) override;
  RtVoid Translate(RtFloat dx, RtFloat dy, RtFloat dz) override;
  RtVoid Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) override;
  RtVoid Scale(RtFloat sx, RtFloat sy, RtFloat sz) override;
  RtVoid Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
              RtFloat dz2) override;
  RtVoid CoordinateSystem(RtToken space) override;
  RtVoid CoordSysTransform(RtToken space) override;
  RtPoint* TransformPoints(RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]) override;
  RtVoid TransformBegin() override;
  RtVoid TransformEnd() override;
  RtVoid MotionBegin(RtInt n, ...) override;
  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override;
  RtVoid MotionEnd() override;
  RtVoid Surface(RtToken name, ...) override;
  RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Displacement(RtToken name, ...) override;
  RtVoid DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Atmosphere(RtToken name, ...) override;
  RtVoid AtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Interior(RtToken name, ...) override;
  RtVoid InteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Exterior(RtToken name, ...) override;
  RtVoid ExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Imager(RtToken name, ...) override;
  RtVoid ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtLightHandle LightSource(RtToken name, ...) override;
  RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtLightHandle AreaLightSource(RtToken name, ...) override;
  RtLightHandle AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                 RtPointer values[]) override;
  RtVoid Illuminate(RtLightHandle light, RtBoolean onoff) override;
  RtVoid Cone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) override;
  RtVoid ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override;
  RtVoid Cylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                   RtToken tokens[], RtPointer values[]) override;
  RtVoid Disk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) override;
  RtVoid DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override;
  RtVoid Hyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) override;
  RtVoid HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]) override;
  RtVoid Paraboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                     RtToken tokens[], RtPointer values[]) override;
  RtVoid Sphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]) override;
  RtVoid Torus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
               RtFloat thetamax, ...) override;
  RtVoid TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Polygon(RtInt nvertices, ...) override;
  RtVoid PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid GeneralPolygon(RtInt nloops, RtInt nvertices[], ...) override;
  RtVoid GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override;
  RtVoid PointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) override;
  RtVoid PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]) override;
  RtVoid PointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                               ...) override;
  RtVoid PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;
  RtVoid Patch(RtToken type, ...) override;
  RtVoid PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) override;
  RtVoid PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]) override;
  RtVoid TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                   RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]) override;
  RtVoid NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                 RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) override;
  RtVoid NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]) override;
  RtVoid Curves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) override;
  RtVoid CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]) override;
  RtVoid Points(RtInt npoints, ...) override;
  RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid SubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                         RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                         RtFloat floatargs[], ...) override;
  RtVoid SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[],
                          RtPointer values[]) override;
  RtVoid Blobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                RtToken str[], ...) override;
  RtVoid BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) override;
  RtVoid Geometry(RtToken type, ...) override;
  RtVoid GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid SolidBegin(RtToken operation) override;
  RtVoid SolidEnd() override;
  RtObjectHandle ObjectBegin() override;
  RtVoid ObjectEnd() override;
  RtVoid ObjectInstance(RtObjectHandle handle) override;
  RtVoid MakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                     RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) override;
  RtVoid MakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                      RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                RtFloat swidth, RtFloat twidth, ...) override;
  RtVoid MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                 RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                 RtString nz, RtString texturename, RtFloat fov,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                 ...) override;
  RtVoid MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                  RtString nz, RtString texturename, RtFloat fov,
                                  RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeShadow(RtString picturename, RtString texturename, ...) override;
  RtVoid MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                     RtPointer values[]) override;
  RtToken Declare(const char* name, const char* declaration) override;
  RtVoid ArchiveRecord(RtToken type, const char* format, ...) override QUASTOR_PRINTF_FORMAT(3, 4);
  RtVoid VArchiveRecord(RtToken type, const char* format, va_list args) override
      QUASTOR_PRINTF_FORMAT(3, 0);
  RtVoid ReadArchive(RtToken name, RtArchiveCallback callback, ...) override;
  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override;
  RtVoid ErrorHandler(RtErrorHandler handler) override;

 protected:
  // Called before each operation is handed on, with the name of its RIB
  // request ("Surface" for SurfaceV and Surface alike) and its parameter
  // list's tokens (0 and null for an operation without one). A vararg form
  // reaches it once, through its V form.
  virtual void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) = 0;

 private:
  RtPointer NewHandle() { return reinterpret_cast<RtPointer>(++handlesGiven_); }
  // What a writer's Declare does to the declaration table, without writing.
  static RtToken DeclareHere(const char* name, const char* declaration);

  RenderContext* target_;
  uintptr_t handlesGiven_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H
