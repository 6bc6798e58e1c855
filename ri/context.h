// quastor::RenderContext: the abstract context behind the Ri calls.
//
// The binding keeps one current RenderContext and forwards every Ri call to
// the operation of the same name; a call with a parameter list always reaches
// the V form. RibWriter is the implementation that writes RIB.
#ifndef QUASTOR_RI_CONTEXT_H
#define QUASTOR_RI_CONTEXT_H

#include <cstdarg>  // va_list: VArchiveRecord

#include "ri/ri.h"

namespace quastor {

// Most token/value pairs a vararg call reads; a 513th pair and the
// terminating RI_NULL are never looked at.
constexpr int maxParamPairs = 512;

// One virtual operation per RI call and per parameter-list form, in a fixed
// order. A vararg form reads at most maxParamPairs pairs, up to the first
// null token, and calls its V form, so both write the same thing. Arrays
// passed to an operation belong to the caller and are only read during the
// call.
class RenderContext {
 public:
  // Virtual so that deleting an implementation through a RenderContext pointer runs the derived
  // destructor. The operations below are pure virtual, so adding one here leaves an implementation
  // abstract until it defines it. Inserting or moving one also shifts the virtual slots, so
  // callers and implementations must be rebuilt together.
  virtual ~RenderContext() {}

  // Frame and world blocks nest: a world opened inside a frame is closed by WorldEnd before
  // FrameEnd. The frame number is a label for the block, not a count of frames.
  virtual RtVoid FrameBegin(RtInt frame) = 0;
  virtual RtVoid FrameEnd() = 0;
  virtual RtVoid WorldBegin() = 0;
  virtual RtVoid WorldEnd() = 0;

  // The two resolutions are whole pixels, while aspect is the width-to-height ratio of one pixel,
  // not of the picture. FrameAspectRatio gives the picture's ratio.
  virtual RtVoid Format(RtInt xres, RtInt yres, RtFloat aspect) = 0;
  virtual RtVoid FrameAspectRatio(RtFloat aspect) = 0;
  // The bounds go axis by axis, not corner by corner: left and right first, then bottom and top.
  // All four are plain floats, so a corner-ordered call compiles and gives a wrong window.
  virtual RtVoid ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) = 0;
  // Fractions of the whole picture from 0 to 1, in the same axis-by-axis order. For instance 0,
  // 0.5, 0, 1 keeps the left half at full height.
  virtual RtVoid CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) = 0;
  // The variadic part alternates a token with a pointer to its value, so even a single float is
  // passed by address. The list must end in RI_NULL, a real null pointer: a bare 0 would travel as
  // an int, which may be narrower than the pointer read back.
  virtual RtVoid Projection(RtToken name, ...) = 0;
  // n counts pairs, so tokens and values each hold n entries and values[i] belongs to tokens[i].
  // Nothing here carries the length of the data behind values[i]. It follows from the token's
  // declared type and the primitive's counts, so the caller must have checked that enough elements
  // are there.
  virtual RtVoid ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Clipping(RtFloat hither, RtFloat yon) = 0;
  virtual RtVoid DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) = 0;
  virtual RtVoid Shutter(RtFloat opentime, RtFloat closetime) = 0;
  virtual RtVoid PixelVariance(RtFloat variance) = 0;
  virtual RtVoid PixelSamples(RtFloat xsamples, RtFloat ysamples) = 0;
  // The filter is a function pointer, not a name. The widths are the filter's full extent in
  // pixels, not a radius.
  virtual RtVoid PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) = 0;
  virtual RtVoid Exposure(RtFloat gain, RtFloat gamma) = 0;
  // A colour value is scaled by one, dithered, rounded and then clamped to min and max. With one =
  // 255, min = 0 and max = 255, a value of 0.5 scales to 127.5 before dither and rounding. A one
  // of 0 asks for unquantized floating-point output.
  virtual RtVoid Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) = 0;
  virtual RtVoid Display(RtToken name, RtToken type, RtToken mode, ...) = 0;
  virtual RtVoid DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                          RtPointer values[]) = 0;
  virtual RtVoid Hider(RtToken type, ...) = 0;
  virtual RtVoid HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // nRGB has n rows of 3 and RGBn has 3 rows of n, so both hold 3 * n floats: n = 4 needs 12 in
  // each. The call also changes how many components later colours have, from three to n.
  virtual RtVoid ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) = 0;
  virtual RtVoid RelativeDetail(RtFloat relativedetail) = 0;
  virtual RtVoid Option(RtToken name, ...) = 0;
  virtual RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;

  // Saves the attributes together with the current transformation, and AttributeEnd restores both.
  // TransformBegin and TransformEnd save the transformation alone, so the two kinds of block are
  // not interchangeable.
  virtual RtVoid AttributeBegin() = 0;
  virtual RtVoid AttributeEnd() = 0;
  // An array parameter is passed as a pointer, so the compiler does not check its length. The
  // array needs as many components as the last ColorSamples set, or three when there was none.
  // Opacity follows the same rule.
  virtual RtVoid Color(RtColor color) = 0;
  virtual RtVoid Opacity(RtColor color) = 0;
  // The four pairs belong to the corners (0,0), (1,0), (0,1) and (1,1) of parameter space. The
  // third is therefore above the first, not the next one around the square.
  virtual RtVoid TextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3,
                                    RtFloat t3, RtFloat s4, RtFloat t4) = 0;
  virtual RtVoid ShadingRate(RtFloat size) = 0;
  virtual RtVoid ShadingInterpolation(RtToken type) = 0;
  virtual RtVoid Matte(RtBoolean onoff) = 0;
  // A bound is six floats in the order xmin, xmax, ymin, ymax, zmin, zmax, in the object space
  // current at the call.
  virtual RtVoid Bound(RtBound bound) = 0;
  virtual RtVoid Detail(RtBound bound) = 0;
  // The four values are expected in rising order, from minvisible to maxvisible. The two
  // transitions mark where the model stops fading in and starts fading out.
  virtual RtVoid DetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                             RtFloat maxvisible) = 0;
  virtual RtVoid GeometricApproximation(RtToken type, RtFloat value) = 0;
  virtual RtVoid GeometricRepresentation(RtToken type) = 0;
  virtual RtVoid Sides(RtInt sides) = 0;
  virtual RtVoid Orientation(RtToken orientation) = 0;
  virtual RtVoid ReverseOrientation() = 0;
  virtual RtVoid Attribute(RtToken name, ...) = 0;
  virtual RtVoid AttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;

  virtual RtVoid Identity() = 0;
  // Puts transform in front of the current transformation, so it applies to points before the
  // transformations already given. Transform replaces the current one instead. Matrices are for
  // row vectors, which puts a translation in the last row.
  virtual RtVoid ConcatTransform(RtMatrix transform) = 0;
  virtual RtVoid Transform(RtMatrix transform) = 0;
  // Takes a field of view in degrees and concatenates a perspective matrix to the current
  // transformation. The camera's projection is set by Projection.
  virtual RtVoid Perspective(RtFloat fov) = 0;
  virtual RtVoid Translate(RtFloat dx, RtFloat dy, RtFloat dz) = 0;
  virtual RtVoid Rotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) = 0;
  virtual RtVoid Scale(RtFloat sx, RtFloat sy, RtFloat sz) = 0;
  // The angle is in degrees. Points move parallel to the second vector, by an amount that tilts
  // the first vector towards it by that angle.
  virtual RtVoid Skew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2,
                      RtFloat dy2, RtFloat dz2) = 0;
  // Gives the current transformation a name and leaves it unchanged. CoordSysTransform goes the
  // other way and makes a named one current, so the name has to be marked first.
  virtual RtVoid CoordinateSystem(RtToken space) = 0;
  virtual RtVoid CoordSysTransform(RtToken space) = 0;
  // n counts points, not floats, so points holds 3 * n floats. The result is a pointer, unlike
  // that of the other transformation calls.
  virtual RtPoint* TransformPoints(RtToken fromspace, RtToken tospace, RtInt n,
                                   RtPoint points[]) = 0;
  virtual RtVoid TransformBegin() = 0;
  virtual RtVoid TransformEnd() = 0;
  // n times follow, each passed as a double.
  virtual RtVoid MotionBegin(RtInt n, ...) = 0;
  // Here the times are an array of n RtFloat, whereas the variadic form receives doubles because
  // C++ promotes a float passed through an ellipsis. There is no terminator in either form, so n
  // must match the times given.
  virtual RtVoid MotionBeginV(RtInt n, RtFloat times[]) = 0;
  virtual RtVoid MotionEnd() = 0;

  virtual RtVoid Surface(RtToken name, ...) = 0;
  virtual RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Displacement(RtToken name, ...) = 0;
  virtual RtVoid DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Atmosphere(RtToken name, ...) = 0;
  virtual RtVoid AtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Interior(RtToken name, ...) = 0;
  virtual RtVoid InteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Exterior(RtToken name, ...) = 0;
  virtual RtVoid ExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Imager(RtToken name, ...) = 0;
  virtual RtVoid ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // The returned handle is what Illuminate later takes to switch this light on or off, so a caller
  // that needs that must keep it. AreaLightSource returns the same type.
  virtual RtLightHandle LightSource(RtToken name, ...) = 0;
  virtual RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                     RtPointer values[]) = 0;
  virtual RtLightHandle AreaLightSource(RtToken name, ...) = 0;
  virtual RtLightHandle AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                         RtPointer values[]) = 0;
  virtual RtVoid Illuminate(RtLightHandle light, RtBoolean onoff) = 0;

  // thetamax is the sweep angle in degrees, here and in the other quadrics, so 360 gives the full
  // surface.
  virtual RtVoid Cone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) = 0;
  virtual RtVoid ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                       RtPointer values[]) = 0;
  virtual RtVoid Cylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) = 0;
  virtual RtVoid CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                           RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Disk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) = 0;
  virtual RtVoid DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
                       RtPointer values[]) = 0;
  // Each point is an array of three floats. The line between the two is swept around the z axis to
  // make the surface.
  virtual RtVoid Hyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) = 0;
  virtual RtVoid HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n,
                              RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Paraboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) = 0;
  virtual RtVoid ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                             RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Sphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) = 0;
  virtual RtVoid SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                         RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Torus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                       RtFloat thetamax, ...) = 0;
  virtual RtVoid TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                        RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // nvertices fixes how long per-vertex data is: with 4 vertices a "P" value holds 12 floats.
  virtual RtVoid Polygon(RtInt nvertices, ...) = 0;
  // nvertices and n are both RtInt and stand side by side, so swapping them compiles. The first
  // sizes the data and the second counts the pairs.
  virtual RtVoid PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // nvertices has one entry for each loop, and the vertex total is their sum. With nloops = 2 and
  // nvertices = {4, 3} there are 7 vertices, so "P" holds 21 floats. The first loop is the outline
  // and later ones are holes.
  virtual RtVoid GeneralPolygon(RtInt nloops, RtInt nvertices[], ...) = 0;
  virtual RtVoid GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                                 RtPointer values[]) = 0;
  // vertices is as long as the sum of nvertices, and its entries are zero-based indices into the
  // points. With nvertices = {4, 4} and vertices = {0, 1, 2, 3, 3, 2, 4, 5} there are 8 indices
  // but a highest index of 5, so "P" needs 6 points.
  virtual RtVoid PointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) = 0;
  virtual RtVoid PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                                 RtToken tokens[], RtPointer values[]) = 0;
  // The lengths chain: nloops has npolys entries, nvertices has the sum of nloops, and vertices
  // has the sum of nvertices. For nloops = {2, 1} and nvertices = {4, 3, 4}, vertices holds 11
  // indices. One wrong count shifts the reading of everything after it.
  virtual RtVoid PointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                       RtInt vertices[], ...) = 0;
  virtual RtVoid PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                        RtInt vertices[], RtInt n, RtToken tokens[],
                                        RtPointer values[]) = 0;

  // Each step is how many control points to advance from one cubic segment to the next, and it
  // must suit its basis: 3 for Bezier, 1 for B-spline. PatchMesh and Curves depend on it for their
  // counts.
  virtual RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) = 0;
  virtual RtVoid Patch(RtToken type, ...) = 0;
  virtual RtVoid PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // nu and nv count control points, not patches. A nonperiodic bicubic mesh has (nu - 4) / ustep +
  // 1 patches along u, so nu = 7 with a step of 3 gives 2. A periodic one has nu / ustep, so 6
  // points give 2.
  virtual RtVoid PatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) = 0;
  virtual RtVoid PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                            RtToken tokens[], RtPointer values[]) = 0;
  // ncurves has one entry for each loop, and order, min, max and npoints have one for each curve
  // over all loops. knot holds npoints + order values for each curve, and u, v and w hold npoints.
  // One curve of order 3 with 9 points therefore needs 12 knots and 9 entries in each of u, v and
  // w.
  virtual RtVoid TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[],
                           RtFloat min[], RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[],
                           RtFloat w[]) = 0;
  // uknot holds nu + uorder values and vknot holds nv + vorder, so 4 points of order 4 need 8
  // knots. The order is the degree plus one, and the control points number nu * nv.
  virtual RtVoid NuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax,
                         RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax,
                         ...) = 0;
  virtual RtVoid NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax,
                          RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax,
                          RtInt n, RtToken tokens[], RtPointer values[]) = 0;

  // nvertices has one entry for each curve, and "P" holds the sum of them in points. A cubic curve
  // uses the v step of Basis: 7 points with a step of 3 make 2 segments.
  virtual RtVoid Curves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) = 0;
  virtual RtVoid CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                         RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Points(RtInt npoints, ...) = 0;
  virtual RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // nargs holds two counts for each tag, first its integers and then its floats, and intargs and
  // floatargs are the tags' arguments run together. One crease along a single edge has nargs = {2,
  // 1}: two vertex indices and one sharpness. A tag without arguments still needs its two zeros.
  virtual RtVoid SubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                                 RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                                 RtFloat floatargs[], ...) = 0;
  virtual RtVoid SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                                  RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                                  RtFloat floatargs[], RtInt n, RtToken tokens[],
                                  RtPointer values[]) = 0;
  // Each array's length comes just before it: ncode for code, nflt for flt, nstr for str. The
  // instructions in code refer to floats and strings by offset, so the three arrays must be built
  // together. nleaf counts the primitive blobs, not the instructions.
  virtual RtVoid Blobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                        RtInt nstr, RtToken str[], ...) = 0;
  virtual RtVoid BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                         RtInt nstr, RtToken str[], RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;
  // data is an opaque pointer meant for the two functions, and freefunc is there to release it. It
  // must therefore outlive this call, unlike the arrays passed to other operations.
  virtual RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                            RtProcFreeFunc freefunc) = 0;
  virtual RtVoid Geometry(RtToken type, ...) = 0;
  virtual RtVoid GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid SolidBegin(RtToken operation) = 0;
  virtual RtVoid SolidEnd() = 0;
  // The handle names the object defined up to ObjectEnd, and ObjectInstance takes it to place a
  // copy. The definition has to be closed before it is instanced.
  virtual RtObjectHandle ObjectBegin() = 0;
  virtual RtVoid ObjectEnd() = 0;
  virtual RtVoid ObjectInstance(RtObjectHandle handle) = 0;

  // The picture read comes first and the texture made comes second. Both are strings, so swapping
  // them compiles.
  virtual RtVoid MakeTexture(RtString picturename, RtString texturename, RtToken swrap,
                             RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                             ...) = 0;
  virtual RtVoid MakeTextureV(RtString picturename, RtString texturename, RtToken swrap,
                              RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                              RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid MakeLatLongEnvironment(RtString picturename, RtString texturename,
                                        RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                        ...) = 0;
  virtual RtVoid MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                         RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                         RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // The faces alternate positive and negative along x, y and z, followed by the output name. With
  // seven strings in a row the compiler cannot catch a wrong order.
  virtual RtVoid MakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny,
                                         RtString pz, RtString nz, RtString texturename,
                                         RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                         RtFloat twidth, ...) = 0;
  virtual RtVoid MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny,
                                          RtString pz, RtString nz, RtString texturename,
                                          RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                          RtFloat twidth, RtInt n, RtToken tokens[],
                                          RtPointer values[]) = 0;
  virtual RtVoid MakeShadow(RtString picturename, RtString texturename, ...) = 0;
  virtual RtVoid MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                             RtPointer values[]) = 0;

  // The declaration gives a name its storage class and type, which decides how the data behind a
  // later values pointer is read. A name should therefore be declared before a list uses it.
  virtual RtToken Declare(const char* name, const char* declaration) = 0;
  // The format attributes count the object as argument 1.
  virtual RtVoid ArchiveRecord(RtToken type, const char* format, ...)
      QUASTOR_PRINTF_FORMAT(3, 4) = 0;
  // The 0 in the format attribute says there are no arguments to check here, since they are
  // already packed in args. After the call args must not be read again without a fresh va_start or
  // va_copy, though the caller still owes it va_end.
  virtual RtVoid VArchiveRecord(RtToken type, const char* format, va_list args)
      QUASTOR_PRINTF_FORMAT(3, 0) = 0;
  virtual RtVoid ReadArchive(RtToken name, RtArchiveCallback callback, ...) = 0;
  virtual RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                              RtPointer values[]) = 0;
  // Takes a function pointer that stays in use after the call, so the function must remain
  // callable until another handler replaces it.
  virtual RtVoid ErrorHandler(RtErrorHandler handler) = 0;

  // The requests of RIB after the RI 3.2 binding. A list's "__handleid"
  // pair gives ObjectBeginV, LightSourceV and AreaLightSourceV the handle
  // to write: a string, or an integer declared "int __handleid".
  virtual RtObjectHandle ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  // Here the name comes before the handle, and both are RtToken, so a swapped pair compiles.
  // Resource below takes its handle first.
  virtual RtVoid Bxdf(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid BxdfV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]) = 0;
  virtual RtVoid Pattern(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid PatternV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                          RtPointer values[]) = 0;
  // Returns the same handle type as LightSource, so Illuminate accepts the result. The handle
  // argument is a token supplied by the caller, not that returned value.
  virtual RtLightHandle Light(RtToken name, RtToken handle, ...) = 0;
  virtual RtLightHandle LightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                               RtPointer values[]) = 0;
  virtual RtVoid Integrator(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid IntegratorV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                             RtPointer values[]) = 0;
  virtual RtVoid DisplayFilter(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid DisplayFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                                RtPointer values[]) = 0;
  virtual RtVoid SampleFilter(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid SampleFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                               RtPointer values[]) = 0;
  virtual RtVoid Displace(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid DisplaceV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                           RtPointer values[]) = 0;
  virtual RtVoid Shader(RtToken name, RtToken handle, ...) = 0;
  virtual RtVoid ShaderV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                         RtPointer values[]) = 0;
  virtual RtVoid Camera(RtToken name, ...) = 0;
  virtual RtVoid CameraV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid DisplayChannel(RtToken channel, ...) = 0;
  virtual RtVoid DisplayChannelV(RtToken channel, RtInt n, RtToken tokens[],
                                 RtPointer values[]) = 0;
  virtual RtVoid PixelSampleImager(RtToken name, ...) = 0;
  virtual RtVoid PixelSampleImagerV(RtToken name, RtInt n, RtToken tokens[],
                                    RtPointer values[]) = 0;
  virtual RtVoid VolumePixelSamples(RtFloat xsamples, RtFloat ysamples) = 0;
  virtual RtArchiveHandle ArchiveBegin(RtToken name, ...) = 0;
  virtual RtArchiveHandle ArchiveBeginV(RtToken name, RtInt n, RtToken tokens[],
                                        RtPointer values[]) = 0;
  virtual RtVoid ArchiveEnd() = 0;
  // A conditional runs from IfBegin through optional ElseIf branches and an optional Else to
  // IfEnd. The expression is passed as text, so it is not evaluated by the C++ caller.
  virtual RtVoid IfBegin(RtString expression, ...) = 0;
  virtual RtVoid IfBeginV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid ElseIf(RtString expression, ...) = 0;
  virtual RtVoid ElseIfV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid Else() = 0;
  virtual RtVoid IfEnd() = 0;
  // The handle comes first and the type second, the reverse of the name-then-handle order of Bxdf,
  // Pattern and similar calls. Both are tokens, so the types do not reveal a mix-up.
  virtual RtVoid Resource(RtToken handle, RtToken type, ...) = 0;
  virtual RtVoid ResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[],
                           RtPointer values[]) = 0;
  virtual RtVoid ResourceBegin() = 0;
  virtual RtVoid ResourceEnd() = 0;
  virtual RtVoid EditBegin(RtToken name, ...) = 0;
  virtual RtVoid EditBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid EditEnd() = 0;
  virtual RtVoid EditWorldBegin(RtToken name, ...) = 0;
  virtual RtVoid EditWorldBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) = 0;
  virtual RtVoid EditWorldEnd() = 0;
  // Takes just a name, unlike EditBegin and EditWorldBegin, so there is no V form to implement
  // beside it.
  virtual RtVoid EditAttributeBegin(RtToken name) = 0;
  virtual RtVoid EditAttributeEnd() = 0;
  virtual RtVoid ScopedCoordinateSystem(RtToken space) = 0;
  virtual RtVoid System(RtString command) = 0;
  // The 3 in the parameter is not enforced, because the array decays to a pointer, so the caller
  // must supply three integers. They are the grid's sizes along the axes: {2, 3, 4} means 24
  // cells.
  virtual RtVoid Volume(RtToken type, RtBound bound, RtInt dimensions[3], ...) = 0;
  virtual RtVoid VolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n,
                         RtToken tokens[], RtPointer values[]) = 0;
  // Here nargs holds three counts for each tag, for integers, floats and strings, because of the
  // added stringargs. An array built for SubdivisionMesh, with two counts a tag, would be misread:
  // one crease along an edge becomes {2, 1, 0}.
  virtual RtVoid HierarchicalSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                             RtInt vertices[], RtInt ntags, RtToken tags[],
                                             RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                             RtToken stringargs[], ...) = 0;
  virtual RtVoid HierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                              RtInt vertices[], RtInt ntags, RtToken tags[],
                                              RtInt nargs[], RtInt intargs[],
                                              RtFloat floatargs[], RtToken stringargs[], RtInt n,
                                              RtToken tokens[], RtPointer values[]) = 0;
  // Unlike Procedural there is no data pointer and no free function. What the two functions need
  // goes through the parameter list.
  virtual RtVoid Procedural2(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, ...) = 0;
  virtual RtVoid Procedural2V(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, RtInt n,
                              RtToken tokens[], RtPointer values[]) = 0;
  // nptc is the length of ptcnames, the input files, and the single output name follows them. In
  // the V form n is a separate count for the parameter pairs.
  virtual RtVoid MakeBrickMap(RtInt nptc, RtString ptcnames[], RtString bkmname, ...) = 0;
  virtual RtVoid MakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n,
                               RtToken tokens[], RtPointer values[]) = 0;
};

// The current context as the C++ object; RiGetContext returns the same
// pointer as an opaque handle. Null when there is none.
inline RenderContext* CurrentContext() { return static_cast<RenderContext*>(RiGetContext()); }

}  // namespace quastor

#endif  // QUASTOR_RI_CONTEXT_H
