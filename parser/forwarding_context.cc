// The vararg forms of ForwardingContext: those that read token/value pairs
// or motion times collect them in their own frame, as the writer's vararg
// forms do, and call this context's V form with them; ArchiveRecord calls
// VArchiveRecord.
#include "parser/forwarding_context.h"

#include <cstdarg>  // va_list, va_start, va_end: MotionBegin's times

#include "ri/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, MotionTimes

namespace quastor {

// Defines the vararg form Operation with the parameters given (ending in
// "..."), whose pairs follow the parameter named last; it calls OperationV
// with the fixed arguments listed after it and returns what that returns.
#define QUASTOR_FORWARD_PAIRS(Result, Operation, last, parameters, ...) \
  Result ForwardingContext::Operation parameters {                      \
    QUASTOR_COLLECT_PAIRS(last);                                        \
    return Operation##V(__VA_ARGS__, n, tokens, values);                \
  }

QUASTOR_FORWARD_PAIRS(RtVoid, Projection, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Display, mode, (RtToken name, RtToken type, RtToken mode, ...), name,
                      type, mode)
QUASTOR_FORWARD_PAIRS(RtVoid, Hider, type, (RtToken type, ...), type)
QUASTOR_FORWARD_PAIRS(RtVoid, Option, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Attribute, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Surface, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Displacement, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Atmosphere, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Interior, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Exterior, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Imager, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtLightHandle, LightSource, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtLightHandle, AreaLightSource, name, (RtToken name, ...), name)
QUASTOR_FORWARD_PAIRS(RtVoid, Cone, thetamax,
                      (RtFloat height, RtFloat radius, RtFloat thetamax, ...), height, radius,
                      thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Cylinder, thetamax,
                      (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), radius,
                      zmin, zmax, thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Disk, thetamax,
                      (RtFloat height, RtFloat radius, RtFloat thetamax, ...), height, radius,
                      thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Hyperboloid, thetamax,
                      (RtPoint point1, RtPoint point2, RtFloat thetamax, ...), point1, point2,
                      thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Paraboloid, thetamax,
                      (RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), rmax, zmin,
                      zmax, thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Sphere, thetamax,
                      (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), radius,
                      zmin, zmax, thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Torus, thetamax,
                      (RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                       RtFloat thetamax, ...),
                      majorradius, minorradius, phimin, phimax, thetamax)
QUASTOR_FORWARD_PAIRS(RtVoid, Polygon, nvertices, (RtInt nvertices, ...), nvertices)
QUASTOR_FORWARD_PAIRS(RtVoid, GeneralPolygon, nvertices, (RtInt nloops, RtInt nvertices[], ...),
                      nloops, nvertices)
QUASTOR_FORWARD_PAIRS(RtVoid, PointsPolygons, vertices,
                      (RtInt npolys, RtInt nvertices[], RtInt vertices[], ...), npolys, nvertices,
                      vertices)
QUASTOR_FORWARD_PAIRS(RtVoid, PointsGeneralPolygons, vertices,
                      (RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], ...),
                      npolys, nloops, nvertices, vertices)
QUASTOR_FORWARD_PAIRS(RtVoid, Patch, type, (RtToken type, ...), type)
QUASTOR_FORWARD_PAIRS(RtVoid, PatchMesh, vwrap,
                      (RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...), type,
                      nu, uwrap, nv, vwrap)
QUASTOR_FORWARD_PAIRS(RtVoid, NuPatch, vmax,
                      (RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax,
                       RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...),
                      nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax)
QUASTOR_FORWARD_PAIRS(RtVoid, Curves, wrap,
                      (RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...), type,
                      ncurves, nvertices, wrap)
QUASTOR_FORWARD_PAIRS(RtVoid, Points, npoints, (RtInt npoints, ...), npoints)
QUASTOR_FORWARD_PAIRS(RtVoid, SubdivisionMesh, floatargs,
                      (RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                       RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                       RtFloat floatargs[], ...),
                      scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs)
QUASTOR_FORWARD_PAIRS(RtVoid, Blobby, str,
                      (RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                       RtInt nstr, RtToken str[], ...),
                      nleaf, ncode, code, nflt, flt, nstr, str)
QUASTOR_FORWARD_PAIRS(RtVoid, Geometry, type, (RtToken type, ...), type)
QUASTOR_FORWARD_PAIRS(RtVoid, MakeTexture, twidth,
                      (RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                       RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...),
                      picturename, texturename, swrap, twrap, filterfunc, swidth, twidth)
QUASTOR_FORWARD_PAIRS(RtVoid, MakeLatLongEnvironment, twidth,
                      (RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                       RtFloat swidth, RtFloat twidth, ...),
                      picturename, texturename, filterfunc, swidth, twidth)
QUASTOR_FORWARD_PAIRS(RtVoid, MakeCubeFaceEnvironment, twidth,
                      (RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                       RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                       RtFloat twidth, ...),
                      px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth)
QUASTOR_FORWARD_PAIRS(RtVoid, MakeShadow, texturename,
                      (RtString picturename, RtString texturename, ...), picturename, texturename)
QUASTOR_FORWARD_PAIRS(RtVoid, ReadArchive, callback,
                      (RtToken name, RtArchiveCallback callback, ...), name, callback)

RtVoid ForwardingContext::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) MotionBeginV(n, times.Times());
}

RtVoid ForwardingContext::ArchiveRecord(RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VArchiveRecord(type, format, args);
  va_end(args);
}

RtVoid ForwardingContext::VArchiveRecord(RtToken type, const char* format, va_list args) {
  target_.VArchiveRecord(type, format, args);
}

}  // namespace quastor
