// quastor::ForwardingContext: a RenderContext that hands every operation to
// another context, the base of a filter. Override the operations to change
// or drop and leave the rest:
//
//   class DropSurfaces : public quastor::ForwardingContext {
//    public:
//     using ForwardingContext::ForwardingContext;
//     RtVoid SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
//   };
//
// Each vararg operation collects its arguments and calls this context's own
// V form (ArchiveRecord its VArchiveRecord), so overriding the V form covers
// both; the vararg forms are defined in the library, which reads pairs
// and times as the writer does. Handles are the target's.
#ifndef QUASTOR_PARSER_FORWARDING_CONTEXT_H
#define QUASTOR_PARSER_FORWARDING_CONTEXT_H

#include <cstdarg>  // va_list: the vararg operations

#include "ri/context.h"

namespace quastor {

// Passes a stream of rendering calls on to a second context unchanged, so that a derived class
// writes just the calls it treats differently. Fixed-argument operations and V forms go straight
// to target_, while the vararg forms first go back through this object's virtual V forms, which is
// where an override takes effect. The reference is the whole state: no open blocks, declarations
// or handles are recorded, so order and nesting reach the target as the caller gave them. An
// operation added to RenderContext needs a forwarder here too; if it is not pure virtual, leaving
// it out still compiles and runs the base's version instead of the target's.
class ForwardingContext : public RenderContext {
 public:
  // The target is borrowed, not owned, so it must outlive this object. Being explicit, the
  // constructor does not let a plain context turn silently into a temporary filter.
  explicit ForwardingContext(RenderContext& target) : target_(target) {}

  // Begin and end calls are forwarded independently, with no depth counted. An override that drops
  // one half of a pair has to drop the matching half as well, here and for the world, attribute,
  // transform, solid, object and motion blocks.
  RtVoid FrameBegin(RtInt frame) override { target_.FrameBegin(frame); }
  RtVoid FrameEnd() override { target_.FrameEnd(); }
  RtVoid WorldBegin() override { target_.WorldBegin(); }
  RtVoid WorldEnd() override { target_.WorldEnd(); }
  RtVoid Format(RtInt xres, RtInt yres, RtFloat aspect) override {
    target_.Format(xres, yres, aspect);
  }
  RtVoid FrameAspectRatio(RtFloat aspect) override { target_.FrameAspectRatio(aspect); }
  RtVoid ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) override {
    target_.ScreenWindow(left, right, bottom, top);
  }
  RtVoid CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) override {
    target_.CropWindow(xmin, xmax, ymin, ymax);
  }
  // C++ cannot hand a "..." on to another vararg function, so the pairs are gathered into arrays
  // and the target sees the V form instead. Projection("perspective", "fov", &fov, RI_NULL)
  // becomes ProjectionV("perspective", 1, {"fov"}, {&fov}).
  RtVoid Projection(RtToken name, ...) override;
  // n counts pairs, so tokens and values both have n entries, whatever number of floats a value
  // points to. When the call came through the vararg form, both arrays live in that function's
  // frame: an override that keeps them past its return must copy them.
  RtVoid ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.ProjectionV(name, n, tokens, values);
  }
  RtVoid Clipping(RtFloat hither, RtFloat yon) override { target_.Clipping(hither, yon); }
  RtVoid DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) override {
    target_.DepthOfField(fstop, focallength, focaldistance);
  }
  RtVoid Shutter(RtFloat opentime, RtFloat closetime) override {
    target_.Shutter(opentime, closetime);
  }
  RtVoid PixelVariance(RtFloat variance) override { target_.PixelVariance(variance); }
  RtVoid PixelSamples(RtFloat xsamples, RtFloat ysamples) override {
    target_.PixelSamples(xsamples, ysamples);
  }
  // The filter function is handed over as a pointer and not called here. An override that wants to
  // substitute its own must supply a plain function, since a capturing lambda does not convert to
  // one.
  RtVoid PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) override {
    target_.PixelFilter(filter, xwidth, ywidth);
  }
  RtVoid Exposure(RtFloat gain, RtFloat gamma) override { target_.Exposure(gain, gamma); }
  RtVoid Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) override {
    target_.Quantize(type, one, min, max, dither);
  }
  RtVoid Display(RtToken name, RtToken type, RtToken mode, ...) override;
  RtVoid DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]) override {
    target_.DisplayV(name, type, mode, n, tokens, values);
  }
  RtVoid Hider(RtToken type, ...) override;
  RtVoid HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.HiderV(type, n, tokens, values);
  }
  // This changes how many floats a colour has from here on: after n = 1, the pointer that Color
  // and Opacity receive leads to one float, not three. An override that reads colours has to note
  // n here before it forwards.
  RtVoid ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) override {
    target_.ColorSamples(n, nRGB, RGBn);
  }
  RtVoid RelativeDetail(RtFloat relativedetail) override { target_.RelativeDetail(relativedetail); }
  RtVoid Option(RtToken name, ...) override;
  RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.OptionV(name, n, tokens, values);
  }
  RtVoid AttributeBegin() override { target_.AttributeBegin(); }
  RtVoid AttributeEnd() override { target_.AttributeEnd(); }
  // RtColor is an array type, so the parameter is a pointer to the caller's own floats. An
  // override that alters the colour should change a copy and forward that; the same holds for
  // bounds, points, matrices and bases.
  RtVoid Color(RtColor color) override { target_.Color(color); }
  RtVoid Opacity(RtColor color) override { target_.Opacity(color); }
  RtVoid TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                            RtFloat s4, RtFloat t4) override {
    target_.TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
  }
  RtVoid ShadingRate(RtFloat size) override { target_.ShadingRate(size); }
  RtVoid ShadingInterpolation(RtToken type) override { target_.ShadingInterpolation(type); }
  RtVoid Matte(RtBoolean onoff) override { target_.Matte(onoff); }
  RtVoid Bound(RtBound bound) override { target_.Bound(bound); }
  RtVoid Detail(RtBound bound) override { target_.Detail(bound); }
  RtVoid DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible) override {
    target_.DetailRange(minvisible, lowertransition, uppertransition, maxvisible);
  }
  RtVoid GeometricApproximation(RtToken type, RtFloat value) override {
    target_.GeometricApproximation(type, value);
  }
  RtVoid GeometricRepresentation(RtToken type) override { target_.GeometricRepresentation(type); }
  RtVoid Sides(RtInt sides) override { target_.Sides(sides); }
  RtVoid Orientation(RtToken orientation) override { target_.Orientation(orientation); }
  RtVoid ReverseOrientation() override { target_.ReverseOrientation(); }
  RtVoid AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.AttributeV(name, n, tokens, values);
  }
  RtVoid Attribute(RtToken name, ...) override;
  RtVoid Identity() override { target_.Identity(); }
  RtVoid ConcatTransform(RtMatrix transform) override { target_.ConcatTransform(transform); }
  // Transform and Identity replace the current transformation, where ConcatTransform multiplies
  // it. A filter that puts an extra matrix around a scene must therefore handle these two as well,
  // or its matrix is lost at the first of them.
  RtVoid Transform(RtMatrix transform) override { target_.Transform(transform); }
  RtVoid Perspective(RtFloat fov) override { target_.Perspective(fov); }
  RtVoid Translate(RtFloat dx, RtFloat dy, RtFloat dz) override { target_.Translate(dx, dy, dz); }
  RtVoid Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) override {
    target_.Rotate(angle, dx, dy, dz);
  }
  RtVoid Scale(RtFloat sx, RtFloat sy, RtFloat sz) override { target_.Scale(sx, sy, sz); }
  RtVoid Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
              RtFloat dz2) override {
    target_.Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
  }
  // The name is recorded by the target alone. A filter that renames spaces has to do so alike
  // here, in CoordSysTransform and in both space arguments of TransformPoints, or later lookups
  // miss the name.
  RtVoid CoordinateSystem(RtToken space) override { target_.CoordinateSystem(space); }
  RtVoid CoordSysTransform(RtToken space) override { target_.CoordSysTransform(space); }
  // The target works on the caller's array, as no copy is made, and its return value is passed
  // back untouched, so a caller can test it as if it had called the target directly.
  RtPoint* TransformPoints(RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]) override {
    return target_.TransformPoints(fromspace, tospace, n, points);
  }
  RtVoid TransformBegin() override { target_.TransformBegin(); }
  RtVoid TransformEnd() override { target_.TransformEnd(); }
  // Floats passed through "..." arrive promoted to double, so they cannot be forwarded as they
  // lie; MotionTimes turns them into an array of RtFloat. MotionBegin(2, 0.0, 1.0) calls
  // MotionBeginV(2, {0, 1}). If that array is null, MotionBeginV is not called.
  RtVoid MotionBegin(RtInt n, ...) override;
  // n also fixes how many versions of the moving operation follow before MotionEnd. A filter that
  // drops or adds a call inside the block breaks that match: with n = 2, both Translate calls must
  // go or both must stay.
  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override { target_.MotionBeginV(n, times); }
  RtVoid MotionEnd() override { target_.MotionEnd(); }
  RtVoid Surface(RtToken name, ...) override;
  // An override that wants to pass on a changed shader calls ForwardingContext::SurfaceV or
  // target_.SurfaceV. Calling Surface from there would come back to the same override through the
  // vararg form and recurse without end. The other V forms follow the same rule.
  RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.SurfaceV(name, n, tokens, values);
  }
  RtVoid Displacement(RtToken name, ...) override;
  RtVoid DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.DisplacementV(name, n, tokens, values);
  }
  RtVoid Atmosphere(RtToken name, ...) override;
  RtVoid AtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.AtmosphereV(name, n, tokens, values);
  }
  RtVoid Interior(RtToken name, ...) override;
  RtVoid InteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.InteriorV(name, n, tokens, values);
  }
  RtVoid Exterior(RtToken name, ...) override;
  RtVoid ExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.ExteriorV(name, n, tokens, values);
  }
  RtVoid Imager(RtToken name, ...) override;
  RtVoid ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.ImagerV(name, n, tokens, values);
  }
  RtLightHandle LightSource(RtToken name, ...) override;
  // The handle comes from the target and is meaningful to it alone, and LightSource returns the
  // same one. An override that drops a light must still return something, and must then catch that
  // value in Illuminate, which forwards whatever handle it is given.
  RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    return target_.LightSourceV(name, n, tokens, values);
  }
  RtLightHandle AreaLightSource(RtToken name, ...) override;
  RtLightHandle AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                 RtPointer values[]) override {
    return target_.AreaLightSourceV(name, n, tokens, values);
  }
  RtVoid Illuminate(RtLightHandle light, RtBoolean onoff) override {
    target_.Illuminate(light, onoff);
  }
  RtVoid Cone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) override;
  RtVoid ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override {
    target_.ConeV(height, radius, thetamax, n, tokens, values);
  }
  RtVoid Cylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                   RtToken tokens[], RtPointer values[]) override {
    target_.CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
  }
  RtVoid Disk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) override;
  RtVoid DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override {
    target_.DiskV(height, radius, thetamax, n, tokens, values);
  }
  RtVoid Hyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) override;
  RtVoid HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    target_.HyperboloidV(point1, point2, thetamax, n, tokens, values);
  }
  RtVoid Paraboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                     RtToken tokens[], RtPointer values[]) override {
    target_.ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
  }
  RtVoid Sphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) override;
  RtVoid SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]) override {
    target_.SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
  }
  RtVoid Torus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
               RtFloat thetamax, ...) override;
  RtVoid TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
  }
  RtVoid Polygon(RtInt nvertices, ...) override;
  // Two RtInts stand side by side here, and swapping them would still compile: the first counts
  // vertices, the second pairs. A square with positions alone is PolygonV(4, 1, ...).
  RtVoid PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.PolygonV(nvertices, n, tokens, values);
  }
  RtVoid GeneralPolygon(RtInt nloops, RtInt nvertices[], ...) override;
  // nvertices has nloops entries, and their sum is the number of vertices the pairs must supply. A
  // square with a triangular hole has nloops = 2 and nvertices = {4, 3}, so seven positions.
  RtVoid GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override {
    target_.GeneralPolygonV(nloops, nvertices, n, tokens, values);
  }
  RtVoid PointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) override;
  RtVoid PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]) override {
    target_.PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
  }
  RtVoid PointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                               ...) override;
  // The lengths chain: nloops has npolys entries, nvertices as many as the sum of nloops, and
  // vertices as many as the sum of nvertices. None of the sums is passed, so an override that
  // removes a polygon must shorten all three arrays together.
  RtVoid PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
  }
  // The steps decide how later bicubic meshes and curves are divided. Seven control points without
  // wrapping give (7 - 4) / 3 + 1 = 2 segments at step 3, but 4 at step 1, so changing a step here
  // changes the geometry of calls that are themselves forwarded untouched.
  RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override {
    target_.Basis(ubasis, ustep, vbasis, vstep);
  }
  RtVoid Patch(RtToken type, ...) override;
  RtVoid PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.PatchV(type, n, tokens, values);
  }
  RtVoid PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) override;
  RtVoid PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]) override {
    target_.PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
  }
  // Array sizes are implied: ncurves has nloops entries; order, min, max and npoints have one per
  // curve; u, v and w have one per control point; knot has npoints + order for each curve. A
  // single curve of order 3 with 9 points needs 12 knots.
  RtVoid TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                   RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]) override {
    target_.TrimCurve(nloops, ncurves, order, knot, min, max, npoints, u, v, w);
  }
  RtVoid NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                 RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) override;
  // uknot holds nu + uorder values and vknot nv + vorder, so 4 points of order 4 need 8 knots. An
  // override that changes a count or an order must supply knots to match.
  RtVoid NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]) override {
    target_.NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens,
                     values);
  }
  RtVoid Curves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) override;
  RtVoid CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]) override {
    target_.CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
  }
  RtVoid Points(RtInt npoints, ...) override;
  RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.PointsV(npoints, n, tokens, values);
  }
  RtVoid SubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                         RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                         RtFloat floatargs[], ...) override;
  // nargs has two entries per tag, the number of its integers and then of its floats, and intargs
  // and floatargs are consumed in tag order. A tag with two integers and one float adds {2, 1};
  // removing a tag means removing its share of all four arrays.
  RtVoid SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[],
                          RtPointer values[]) override {
    target_.SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs,
                             floatargs, n, tokens, values);
  }
  RtVoid Blobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                RtToken str[], ...) override;
  // Unlike the mesh calls, the three arrays come with explicit lengths. The entries of code index
  // into flt and str, so an override that edits either of those has to adjust the indices in code
  // too.
  RtVoid BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
  }
  // data and freefunc travel together, and nothing here calls freefunc. An override that drops the
  // procedural therefore takes over the duty of freeing data, which would otherwise leak.
  RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) override {
    target_.Procedural(data, bound, subdivfunc, freefunc);
  }
  RtVoid Geometry(RtToken type, ...) override;
  RtVoid GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
    target_.GeometryV(type, n, tokens, values);
  }
  RtVoid SolidBegin(RtToken operation) override { target_.SolidBegin(operation); }
  RtVoid SolidEnd() override { target_.SolidEnd(); }
  // As with lights, the handle belongs to the target and comes back through ObjectInstance. A
  // filter that drops a definition must also drop its instances.
  RtObjectHandle ObjectBegin() override { return target_.ObjectBegin(); }
  RtVoid ObjectEnd() override { target_.ObjectEnd(); }
  RtVoid ObjectInstance(RtObjectHandle handle) override { target_.ObjectInstance(handle); }
  RtVoid MakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                     RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) override;
  RtVoid MakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                      RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]) override {
    target_.MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n,
                         tokens, values);
  }
  RtVoid MakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                RtFloat swidth, RtFloat twidth, ...) override;
  RtVoid MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                 RtToken tokens[], RtPointer values[]) override {
    target_.MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n, tokens,
                                    values);
  }
  RtVoid MakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                 RtString nz, RtString texturename, RtFloat fov,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                 ...) override;
  // The first seven arguments share one type, so the compiler cannot catch two faces in the wrong
  // order; the call below must list them exactly as the parameters do.
  RtVoid MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                  RtString nz, RtString texturename, RtFloat fov,
                                  RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]) override {
    target_.MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth,
                                     twidth, n, tokens, values);
  }
  RtVoid MakeShadow(RtString picturename, RtString texturename, ...) override;
  RtVoid MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                     RtPointer values[]) override {
    target_.MakeShadowV(picturename, texturename, n, tokens, values);
  }
  // Values in the pair lists are untyped pointers whose size follows from the declarations, and
  // those are kept by the target. An override that looks inside the values of declared parameters
  // must record the declarations here and still forward them.
  RtToken Declare(const char* name, const char* declaration) override {
    return target_.Declare(name, declaration);
  }
  // The format positions count the implicit this as 1, so type is 2, format 3 and the first value
  // 4.
  RtVoid ArchiveRecord(RtToken type, const char* format, ...) override QUASTOR_PRINTF_FORMAT(3, 4);
  // The 0 means that there are no values to check against the format, as they are already in a
  // va_list. Using args consumes it: an override that formats the text itself and then forwards
  // the call must format from a va_copy.
  RtVoid VArchiveRecord(RtToken type, const char* format, va_list args) override
      QUASTOR_PRINTF_FORMAT(3, 0);
  RtVoid ReadArchive(RtToken name, RtArchiveCallback callback, ...) override;
  // The target receives the name, the callback and the pairs, but no reference to this object, so
  // nothing here brings the archive's contents back through the filter's overrides.
  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    target_.ReadArchiveV(name, callback, n, tokens, values);
  }
  // The handler is installed in the target and not kept here; an override that wants to report
  // through it must store it as well as forward it.
  RtVoid ErrorHandler(RtErrorHandler handler) override { target_.ErrorHandler(handler); }

 protected:
  // Protected so that overrides can reach the target directly. A call on target_ skips this
  // object's own overrides, which suits extra operations that a filter inserts, while an
  // unqualified call goes through them again. Being a reference, it cannot be pointed at another
  // context later.
  RenderContext& target_;
};

}  // namespace quastor

#endif  // QUASTOR_PARSER_FORWARDING_CONTEXT_H
