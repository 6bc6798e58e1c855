// The RI operations, one row each, in the order of ri/context.h. Every list
// of them the library needs (the Ri functions, the declarations of each
// context, the forwarding and observing contexts, the parser's request
// names) is an expansion of this table; ri/context.h stays written out and
// common/operations_check.cc proves that it matches. Private to the library;
// installed only because the public ForwardingContext is made from it.
//
// QUASTOR_RI_OPERATIONS(OP, PAIRS, VARARGS) expands one macro per row:
//
//   OP(Result, Name, "Request", binding, replay, (parameters), (arguments))
//     an operation without a parameter list.
//   PAIRS(Result, Name, "Request", binding, replay, last, (parameters),
//         (arguments))
//     Name(parameters..., ...), whose token/value pairs follow the parameter
//     named last, and NameV(parameters..., RtInt n, RtToken tokens[],
//     RtPointer values[]).
//   VARARGS(Result, Name, VName, "Request", binding, replay, last,
//           (parameters), (arguments), (more parameters), (more arguments),
//           (attributes), (V attributes))
//     Name(parameters..., ...) whose variable arguments are not pairs
//     (MotionBegin's times, ArchiveRecord's format arguments), and
//     VName(parameters..., more parameters...); the attributes follow each
//     declaration. Every view writes the vararg form of these out by hand.
//
// "Request" is the RIB request the operation is written as and read from.
// (arguments) are the names of (parameters), in order.
//
// binding says how the Ri function forwards when the current context is
// missing: call (a severe report naming the function), quiet (the same
// report without a detail line), or own (written out in binding/). Either
// way a missing context makes the function return a null result.
//
// replay says how the parser replays the request: plain (every argument a
// single integer, float or string, checked and passed in order), list (those
// arguments, then a parameter list of constant values), quadric (the same
// with a quadric's class counts), own (a handler of its own in
// parser/rib_requests.cc), or none (the request is not read as such).
#ifndef QUASTOR_COMMON_RI_OPERATIONS_H
#define QUASTOR_COMMON_RI_OPERATIONS_H

#include <cstdarg>  // va_list: VArchiveRecord

#include "ri/ri.h"

// The parameters or arguments of a row without their parentheses.
#define QUASTOR_UNPAREN(...) __VA_ARGS__

// clang-format off
#define QUASTOR_RI_OPERATIONS(OP, PAIRS, VARARGS) \
  OP(RtVoid, FrameBegin, "FrameBegin", call, plain, (RtInt frame), (frame)) \
  OP(RtVoid, FrameEnd, "FrameEnd", call, plain, (), ()) \
  OP(RtVoid, WorldBegin, "WorldBegin", call, plain, (), ()) \
  OP(RtVoid, WorldEnd, "WorldEnd", call, plain, (), ()) \
  OP(RtVoid, Format, "Format", call, plain, (RtInt xres, RtInt yres, RtFloat aspect), (xres, yres, aspect)) \
  OP(RtVoid, FrameAspectRatio, "FrameAspectRatio", call, plain, (RtFloat aspect), (aspect)) \
  OP(RtVoid, ScreenWindow, "ScreenWindow", call, own, (RtFloat left, RtFloat right, RtFloat bottom, RtFloat top), (left, right, bottom, top)) \
  OP(RtVoid, CropWindow, "CropWindow", call, own, (RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax), (xmin, xmax, ymin, ymax)) \
  PAIRS(RtVoid, Projection, "Projection", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, Clipping, "Clipping", call, plain, (RtFloat hither, RtFloat yon), (hither, yon)) \
  OP(RtVoid, DepthOfField, "DepthOfField", call, plain, (RtFloat fstop, RtFloat focallength, RtFloat focaldistance), (fstop, focallength, focaldistance)) \
  OP(RtVoid, Shutter, "Shutter", call, plain, (RtFloat opentime, RtFloat closetime), (opentime, closetime)) \
  OP(RtVoid, PixelVariance, "PixelVariance", call, plain, (RtFloat variance), (variance)) \
  OP(RtVoid, PixelSamples, "PixelSamples", call, plain, (RtFloat xsamples, RtFloat ysamples), (xsamples, ysamples)) \
  OP(RtVoid, PixelFilter, "PixelFilter", call, own, (RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth), (filter, xwidth, ywidth)) \
  OP(RtVoid, Exposure, "Exposure", call, plain, (RtFloat gain, RtFloat gamma), (gain, gamma)) \
  OP(RtVoid, Quantize, "Quantize", call, plain, (RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither), (type, one, min, max, dither)) \
  PAIRS(RtVoid, Display, "Display", call, list, mode, (RtToken name, RtToken type, RtToken mode), (name, type, mode)) \
  PAIRS(RtVoid, Hider, "Hider", call, list, type, (RtToken type), (type)) \
  OP(RtVoid, ColorSamples, "ColorSamples", call, own, (RtInt n, RtFloat nRGB[], RtFloat RGBn[]), (n, nRGB, RGBn)) \
  OP(RtVoid, RelativeDetail, "RelativeDetail", call, plain, (RtFloat relativedetail), (relativedetail)) \
  PAIRS(RtVoid, Option, "Option", own, list, name, (RtToken name), (name)) \
  OP(RtVoid, AttributeBegin, "AttributeBegin", call, plain, (), ()) \
  OP(RtVoid, AttributeEnd, "AttributeEnd", call, plain, (), ()) \
  OP(RtVoid, Color, "Color", call, own, (RtColor color), (color)) \
  OP(RtVoid, Opacity, "Opacity", call, own, (RtColor color), (color)) \
  OP(RtVoid, TextureCoordinates, "TextureCoordinates", call, own, (RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4, RtFloat t4), (s1, t1, s2, t2, s3, t3, s4, t4)) \
  OP(RtVoid, ShadingRate, "ShadingRate", call, plain, (RtFloat size), (size)) \
  OP(RtVoid, ShadingInterpolation, "ShadingInterpolation", call, plain, (RtToken type), (type)) \
  OP(RtVoid, Matte, "Matte", call, plain, (RtBoolean onoff), (onoff)) \
  OP(RtVoid, Bound, "Bound", call, own, (RtBound bound), (bound)) \
  OP(RtVoid, Detail, "Detail", call, own, (RtBound bound), (bound)) \
  OP(RtVoid, DetailRange, "DetailRange", call, own, (RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition, RtFloat maxvisible), (minvisible, lowertransition, uppertransition, maxvisible)) \
  OP(RtVoid, GeometricApproximation, "GeometricApproximation", call, plain, (RtToken type, RtFloat value), (type, value)) \
  OP(RtVoid, GeometricRepresentation, "GeometricRepresentation", call, plain, (RtToken type), (type)) \
  OP(RtVoid, Sides, "Sides", call, plain, (RtInt sides), (sides)) \
  OP(RtVoid, Orientation, "Orientation", call, plain, (RtToken orientation), (orientation)) \
  OP(RtVoid, ReverseOrientation, "ReverseOrientation", call, plain, (), ()) \
  PAIRS(RtVoid, Attribute, "Attribute", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, Identity, "Identity", call, plain, (), ()) \
  OP(RtVoid, ConcatTransform, "ConcatTransform", call, own, (RtMatrix transform), (transform)) \
  OP(RtVoid, Transform, "Transform", call, own, (RtMatrix transform), (transform)) \
  OP(RtVoid, Perspective, "Perspective", call, plain, (RtFloat fov), (fov)) \
  OP(RtVoid, Translate, "Translate", call, plain, (RtFloat dx, RtFloat dy, RtFloat dz), (dx, dy, dz)) \
  OP(RtVoid, Rotate, "Rotate", call, plain, (RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz), (angle, dx, dy, dz)) \
  OP(RtVoid, Scale, "Scale", call, plain, (RtFloat sx, RtFloat sy, RtFloat sz), (sx, sy, sz)) \
  OP(RtVoid, Skew, "Skew", call, own, (RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2), (angle, dx1, dy1, dz1, dx2, dy2, dz2)) \
  OP(RtVoid, CoordinateSystem, "CoordinateSystem", call, plain, (RtToken space), (space)) \
  OP(RtVoid, CoordSysTransform, "CoordSysTransform", call, plain, (RtToken space), (space)) \
  OP(RtPoint*, TransformPoints, "TransformPoints", quiet, none, (RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]), (fromspace, tospace, n, points)) \
  OP(RtVoid, TransformBegin, "TransformBegin", call, plain, (), ()) \
  OP(RtVoid, TransformEnd, "TransformEnd", call, plain, (), ()) \
  VARARGS(RtVoid, MotionBegin, MotionBeginV, "MotionBegin", call, own, n, (RtInt n), (n), (RtFloat times[]), (times), (), ()) \
  OP(RtVoid, MotionEnd, "MotionEnd", call, plain, (), ()) \
  PAIRS(RtVoid, Surface, "Surface", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, Displacement, "Displacement", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, Atmosphere, "Atmosphere", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, Interior, "Interior", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, Exterior, "Exterior", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, Imager, "Imager", call, list, name, (RtToken name), (name)) \
  PAIRS(RtLightHandle, LightSource, "LightSource", quiet, own, name, (RtToken name), (name)) \
  PAIRS(RtLightHandle, AreaLightSource, "AreaLightSource", quiet, own, name, (RtToken name), (name)) \
  OP(RtVoid, Illuminate, "Illuminate", call, own, (RtLightHandle light, RtBoolean onoff), (light, onoff)) \
  PAIRS(RtVoid, Cone, "Cone", call, quadric, thetamax, (RtFloat height, RtFloat radius, RtFloat thetamax), (height, radius, thetamax)) \
  PAIRS(RtVoid, Cylinder, "Cylinder", call, quadric, thetamax, (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax), (radius, zmin, zmax, thetamax)) \
  PAIRS(RtVoid, Disk, "Disk", call, quadric, thetamax, (RtFloat height, RtFloat radius, RtFloat thetamax), (height, radius, thetamax)) \
  PAIRS(RtVoid, Hyperboloid, "Hyperboloid", call, own, thetamax, (RtPoint point1, RtPoint point2, RtFloat thetamax), (point1, point2, thetamax)) \
  PAIRS(RtVoid, Paraboloid, "Paraboloid", call, quadric, thetamax, (RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax), (rmax, zmin, zmax, thetamax)) \
  PAIRS(RtVoid, Sphere, "Sphere", call, quadric, thetamax, (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax), (radius, zmin, zmax, thetamax)) \
  PAIRS(RtVoid, Torus, "Torus", call, quadric, thetamax, (RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax, RtFloat thetamax), (majorradius, minorradius, phimin, phimax, thetamax)) \
  PAIRS(RtVoid, Polygon, "Polygon", call, own, nvertices, (RtInt nvertices), (nvertices)) \
  PAIRS(RtVoid, GeneralPolygon, "GeneralPolygon", call, own, nvertices, (RtInt nloops, RtInt nvertices[]), (nloops, nvertices)) \
  PAIRS(RtVoid, PointsPolygons, "PointsPolygons", call, own, vertices, (RtInt npolys, RtInt nvertices[], RtInt vertices[]), (npolys, nvertices, vertices)) \
  PAIRS(RtVoid, PointsGeneralPolygons, "PointsGeneralPolygons", call, own, vertices, (RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[]), (npolys, nloops, nvertices, vertices)) \
  OP(RtVoid, Basis, "Basis", call, own, (RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep), (ubasis, ustep, vbasis, vstep)) \
  PAIRS(RtVoid, Patch, "Patch", call, own, type, (RtToken type), (type)) \
  PAIRS(RtVoid, PatchMesh, "PatchMesh", call, own, vwrap, (RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap), (type, nu, uwrap, nv, vwrap)) \
  OP(RtVoid, TrimCurve, "TrimCurve", call, own, (RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[], RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]), (nloops, ncurves, order, knot, min, max, npoints, u, v, w)) \
  PAIRS(RtVoid, NuPatch, "NuPatch", call, own, vmax, (RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax), (nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax)) \
  PAIRS(RtVoid, Curves, "Curves", call, own, wrap, (RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap), (type, ncurves, nvertices, wrap)) \
  PAIRS(RtVoid, Points, "Points", call, own, npoints, (RtInt npoints), (npoints)) \
  PAIRS(RtVoid, SubdivisionMesh, "SubdivisionMesh", call, own, floatargs, (RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[]), (scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs)) \
  PAIRS(RtVoid, Blobby, "Blobby", call, own, str, (RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr, RtToken str[]), (nleaf, ncode, code, nflt, flt, nstr, str)) \
  OP(RtVoid, Procedural, "Procedural", call, own, (RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc), (data, bound, subdivfunc, freefunc)) \
  PAIRS(RtVoid, Geometry, "Geometry", call, list, type, (RtToken type), (type)) \
  OP(RtVoid, SolidBegin, "SolidBegin", call, plain, (RtToken operation), (operation)) \
  OP(RtVoid, SolidEnd, "SolidEnd", call, plain, (), ()) \
  OP(RtObjectHandle, ObjectBegin, "ObjectBegin", call, own, (), ()) \
  OP(RtVoid, ObjectEnd, "ObjectEnd", call, plain, (), ()) \
  OP(RtVoid, ObjectInstance, "ObjectInstance", call, own, (RtObjectHandle handle), (handle)) \
  PAIRS(RtVoid, MakeTexture, "MakeTexture", call, own, twidth, (RtString picturename, RtString texturename, RtToken swrap, RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth), (picturename, texturename, swrap, twrap, filterfunc, swidth, twidth)) \
  PAIRS(RtVoid, MakeLatLongEnvironment, "MakeLatLongEnvironment", call, own, twidth, (RtString picturename, RtString texturename, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth), (picturename, texturename, filterfunc, swidth, twidth)) \
  PAIRS(RtVoid, MakeCubeFaceEnvironment, "MakeCubeFaceEnvironment", call, own, twidth, (RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz, RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth), (px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth)) \
  PAIRS(RtVoid, MakeShadow, "MakeShadow", call, list, texturename, (RtString picturename, RtString texturename), (picturename, texturename)) \
  OP(RtToken, Declare, "Declare", quiet, own, (const char* name, const char* declaration), (name, declaration)) \
  VARARGS(RtVoid, ArchiveRecord, VArchiveRecord, "ArchiveRecord", call, none, format, (RtToken type, const char* format), (type, format), (va_list args), (args), (QUASTOR_PRINTF_FORMAT(3, 4)), (QUASTOR_PRINTF_FORMAT(3, 0))) \
  PAIRS(RtVoid, ReadArchive, "ReadArchive", call, own, callback, (RtToken name, RtArchiveCallback callback), (name, callback)) \
  OP(RtVoid, ErrorHandler, "ErrorHandler", call, own, (RtErrorHandler handler), (handler)) \
  OP(RtObjectHandle, ObjectBeginV, "ObjectBegin", call, none, (RtInt n, RtToken tokens[], RtPointer values[]), (n, tokens, values)) \
  PAIRS(RtVoid, Bxdf, "Bxdf", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, Pattern, "Pattern", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtLightHandle, Light, "Light", call, own, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, Integrator, "Integrator", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, DisplayFilter, "DisplayFilter", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, SampleFilter, "SampleFilter", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, Displace, "Displace", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, Shader, "Shader", call, list, handle, (RtToken name, RtToken handle), (name, handle)) \
  PAIRS(RtVoid, Camera, "Camera", call, list, name, (RtToken name), (name)) \
  PAIRS(RtVoid, DisplayChannel, "DisplayChannel", call, list, channel, (RtToken channel), (channel)) \
  PAIRS(RtVoid, PixelSampleImager, "PixelSampleImager", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, VolumePixelSamples, "VolumePixelSamples", call, plain, (RtFloat xsamples, RtFloat ysamples), (xsamples, ysamples)) \
  PAIRS(RtArchiveHandle, ArchiveBegin, "ArchiveBegin", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, ArchiveEnd, "ArchiveEnd", call, plain, (), ()) \
  PAIRS(RtVoid, IfBegin, "IfBegin", call, list, expression, (RtString expression), (expression)) \
  PAIRS(RtVoid, ElseIf, "ElseIf", call, list, expression, (RtString expression), (expression)) \
  OP(RtVoid, Else, "Else", call, plain, (), ()) \
  OP(RtVoid, IfEnd, "IfEnd", call, plain, (), ()) \
  PAIRS(RtVoid, Resource, "Resource", call, list, type, (RtToken handle, RtToken type), (handle, type)) \
  OP(RtVoid, ResourceBegin, "ResourceBegin", call, plain, (), ()) \
  OP(RtVoid, ResourceEnd, "ResourceEnd", call, plain, (), ()) \
  PAIRS(RtVoid, EditBegin, "EditBegin", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, EditEnd, "EditEnd", call, plain, (), ()) \
  PAIRS(RtVoid, EditWorldBegin, "EditWorldBegin", call, list, name, (RtToken name), (name)) \
  OP(RtVoid, EditWorldEnd, "EditWorldEnd", call, plain, (), ()) \
  OP(RtVoid, EditAttributeBegin, "EditAttributeBegin", call, plain, (RtToken name), (name)) \
  OP(RtVoid, EditAttributeEnd, "EditAttributeEnd", call, plain, (), ()) \
  OP(RtVoid, ScopedCoordinateSystem, "ScopedCoordinateSystem", call, plain, (RtToken space), (space)) \
  OP(RtVoid, System, "System", call, plain, (RtString command), (command)) \
  PAIRS(RtVoid, Volume, "Volume", call, own, dimensions, (RtToken type, RtBound bound, RtInt dimensions[3]), (type, bound, dimensions)) \
  PAIRS(RtVoid, HierarchicalSubdivisionMesh, "HierarchicalSubdivisionMesh", call, own, stringargs, (RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], RtToken stringargs[]), (scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs, stringargs)) \
  PAIRS(RtVoid, Procedural2, "Procedural2", call, own, boundfunc, (RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc), (subdivfunc, boundfunc)) \
  PAIRS(RtVoid, MakeBrickMap, "MakeBrickMap", call, own, bkmname, (RtInt nptc, RtString ptcnames[], RtString bkmname), (nptc, ptcnames, bkmname))
// clang-format on

// Declares every operation as an override, for a context that defines them
// in its own source files.
#define QUASTOR_OVERRIDE_OP(Result, Name, request, binding, replay, parameters, arguments) \
  Result Name parameters override;
// The V name is made by pasting, so the Hider row gives Hider(RtToken type, ...) and
// HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]). A row passes its parameters
// in parentheses so that their commas do not split the macro argument; QUASTOR_UNPAREN removes
// them again. The list must not be empty, or a comma would be left at the front, and no parameter
// may be called n, tokens or values, which the V form adds itself. Columns not used here are still
// named, because each row passes all eight.
#define QUASTOR_OVERRIDE_PAIRS(Result, Name, request, binding, replay, last, parameters,   \
                               arguments)                                                 \
  Result Name(QUASTOR_UNPAREN parameters, ...) override;                                  \
  Result Name##V(QUASTOR_UNPAREN parameters, RtInt n, RtToken tokens[], RtPointer values[]) \
      override;
// VName is a column of its own because it does not always end in V: MotionBegin gives
// MotionBeginV, but ArchiveRecord gives VArchiveRecord. An empty () for the attributes leaves
// nothing behind. In ArchiveRecord's (3, 4) the hidden this counts as argument 1, so type is 2,
// format is 3 and the first value to be formatted is 4. VArchiveRecord has 0 in that place because
// a va_list cannot be checked against the format. The attributes come after override, so they
// belong to the declaration.
#define QUASTOR_OVERRIDE_VARARGS(Result, Name, VName, request, binding, replay, last,      \
                                 parameters, arguments, more, moreArguments, attributes,   \
                                 vAttributes)                                              \
  Result Name(QUASTOR_UNPAREN parameters, ...) override QUASTOR_UNPAREN attributes;       \
  Result VName(QUASTOR_UNPAREN parameters, QUASTOR_UNPAREN more)                          \
      override QUASTOR_UNPAREN vAttributes;
// Meant for the body of a class derived from RenderContext, under whatever access label is in
// force there. Every declaration brings its own semicolon, so none is needed after the macro. The
// three helpers are expanded only where this name is used, so they have to stay defined after this
// header, unlike the local ones in common/operations_check.cc, which are undefined after use. A
// new row adds its declarations to every class that uses this, and each such class must then
// define them; override rejects a row whose types differ from RenderContext.
#define QUASTOR_OVERRIDE_OPERATIONS                                            \
  QUASTOR_RI_OPERATIONS(QUASTOR_OVERRIDE_OP, QUASTOR_OVERRIDE_PAIRS, \
                        QUASTOR_OVERRIDE_VARARGS)

#endif  // QUASTOR_COMMON_RI_OPERATIONS_H
