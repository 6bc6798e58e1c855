// The vararg form of every writer operation that takes a parameter list:
// it collects the pairs that follow its fixed arguments in its own frame and
// calls its V form with them, so that both forms write the same statement.
// The statement files hold the V forms. MotionBegin reads its times the
// same way.
#include <cstdarg>  // va_list, va_start, va_end: MotionBegin's times

#include "ri/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, MotionTimes
#include "rib/rib_writer.h"

namespace quastor {

// Defines the vararg form Operation with the parameters given (ending in
// "..."), whose pairs follow the parameter named last; it calls OperationV
// with the fixed arguments listed after it and returns what that returns.
#define QUASTOR_PAIRS_FORM(Result, Operation, last, parameters, ...) \
  Result RibWriter::Operation parameters {                           \
    QUASTOR_COLLECT_PAIRS(last);                                     \
    return Operation##V(__VA_ARGS__, n, tokens, values);             \
  }

// ---- Options -----------------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, Projection, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Display, mode, (RtToken name, RtToken type, RtToken mode, ...), name,
                   type, mode)
QUASTOR_PAIRS_FORM(RtVoid, Hider, type, (RtToken type, ...), type)
QUASTOR_PAIRS_FORM(RtVoid, Option, name, (RtToken name, ...), name)

// ---- Attributes --------------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, Attribute, name, (RtToken name, ...), name)

// ---- Shaders and lights ------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, Surface, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Displacement, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Atmosphere, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Interior, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Exterior, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtVoid, Imager, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtLightHandle, LightSource, name, (RtToken name, ...), name)
QUASTOR_PAIRS_FORM(RtLightHandle, AreaLightSource, name, (RtToken name, ...), name)

// ---- Quadrics and polygons ---------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, Cone, thetamax, (RtFloat height, RtFloat radius, RtFloat thetamax, ...),
                   height, radius, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Cylinder, thetamax,
                   (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), radius,
                   zmin, zmax, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Disk, thetamax, (RtFloat height, RtFloat radius, RtFloat thetamax, ...),
                   height, radius, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Hyperboloid, thetamax,
                   (RtPoint point1, RtPoint point2, RtFloat thetamax, ...), point1, point2,
                   thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Paraboloid, thetamax,
                   (RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), rmax, zmin,
                   zmax, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Sphere, thetamax,
                   (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...), radius,
                   zmin, zmax, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Torus, thetamax,
                   (RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                    RtFloat thetamax, ...),
                   majorradius, minorradius, phimin, phimax, thetamax)
QUASTOR_PAIRS_FORM(RtVoid, Polygon, nvertices, (RtInt nvertices, ...), nvertices)
QUASTOR_PAIRS_FORM(RtVoid, GeneralPolygon, nvertices, (RtInt nloops, RtInt nvertices[], ...),
                   nloops, nvertices)
QUASTOR_PAIRS_FORM(RtVoid, PointsPolygons, vertices,
                   (RtInt npolys, RtInt nvertices[], RtInt vertices[], ...), npolys, nvertices,
                   vertices)
QUASTOR_PAIRS_FORM(RtVoid, PointsGeneralPolygons, vertices,
                   (RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[], ...), npolys,
                   nloops, nvertices, vertices)

// ---- Patches and NURBS -------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, Patch, type, (RtToken type, ...), type)
QUASTOR_PAIRS_FORM(RtVoid, PatchMesh, vwrap,
                   (RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...), type, nu,
                   uwrap, nv, vwrap)
QUASTOR_PAIRS_FORM(RtVoid, NuPatch, vmax,
                   (RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                    RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...),
                   nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax)

// ---- Curves, points, subdivision meshes, blobbies and general geometry -------

QUASTOR_PAIRS_FORM(RtVoid, Curves, wrap,
                   (RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...), type,
                   ncurves, nvertices, wrap)
QUASTOR_PAIRS_FORM(RtVoid, Points, npoints, (RtInt npoints, ...), npoints)
QUASTOR_PAIRS_FORM(RtVoid, SubdivisionMesh, floatargs,
                   (RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[], RtInt ntags,
                    RtToken tags[], RtInt nargs[], RtInt intargs[], RtFloat floatargs[], ...),
                   scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs, floatargs)
QUASTOR_PAIRS_FORM(RtVoid, Blobby, str,
                   (RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                    RtToken str[], ...),
                   nleaf, ncode, code, nflt, flt, nstr, str)
QUASTOR_PAIRS_FORM(RtVoid, Geometry, type, (RtToken type, ...), type)

// ---- Texture making ----------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, MakeTexture, twidth,
                   (RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                    RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...),
                   picturename, texturename, swrap, twrap, filterfunc, swidth, twidth)
QUASTOR_PAIRS_FORM(RtVoid, MakeLatLongEnvironment, twidth,
                   (RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                    RtFloat swidth, RtFloat twidth, ...),
                   picturename, texturename, filterfunc, swidth, twidth)
QUASTOR_PAIRS_FORM(RtVoid, MakeCubeFaceEnvironment, twidth,
                   (RtString px, RtString nx, RtString py, RtString ny, RtString pz, RtString nz,
                    RtString texturename, RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                    RtFloat twidth, ...),
                   px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth, twidth)
QUASTOR_PAIRS_FORM(RtVoid, MakeShadow, texturename,
                   (RtString picturename, RtString texturename, ...), picturename, texturename)

// ---- Archives ----------------------------------------------------------------

QUASTOR_PAIRS_FORM(RtVoid, ReadArchive, callback, (RtToken name, RtArchiveCallback callback, ...),
                   name, callback)

#undef QUASTOR_PAIRS_FORM

// ---- Motion ------------------------------------------------------------------

RtVoid RibWriter::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) MotionBeginV(n, times.Times());
}

}  // namespace quastor
