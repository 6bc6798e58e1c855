// The Ri functions for geometry, solids, retained objects and texture making.
// They forward like the rest of the binding: without a current context a
// severe report naming the function; otherwise the pairs of a vararg call are
// collected in its own frame and the V operation is called.
#include "ri/context.h"
#include "binding/forwarding.h"
#include "ri/ri.h"
#include "common/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, MotionTimes

using quastor::RenderContext;

extern "C" {

// ---- Quadrics -----------------------------------------------------------------

RtVoid RiCone(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  // The context is looked up before the list is touched. Without one the function returns with its
  // variable arguments unread, so a call made outside any context costs the report and nothing
  // else.
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  // The macro brings n, tokens and values into this scope; nothing else here declares them. It has
  // to be expanded in the vararg function itself, because the arrays sit in this frame and would
  // be gone if a helper built them and returned.
  QUASTOR_COLLECT_PAIRS(thetamax);
  // RiCone(1, 0.5, 360, "Cs", colors, RI_NULL) arrives here with n = 1, tokens[0] = "Cs" and
  // values[0] = colors. The two arrays end with this call, so ConeV must copy whatever it keeps of
  // them. Calling the context directly rather than RiConeV means one lookup, and a report that
  // names RiCone.
  context->ConeV(height, radius, thetamax, n, tokens, values);
}
RtVoid RiConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) {
  // The pointer is declared in the condition, so it exists only where it is known to be non-null.
  // There is no else branch because the lookup has already reported the missing context. The
  // caller's n and both arrays go on unchanged and unchecked.
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->ConeV(height, radius, thetamax, n, tokens, values);
}
RtVoid RiCylinder(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  // All four leading arguments have the same type, so the compiler accepts them in any order. Keep
  // them in the order of the Cylinder row in common/ri_operations.h.
  context->CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
}
RtVoid RiCylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                   RtToken tokens[], RtPointer values[]) {
  // Here the caller owns the arrays, so they may outlive the call, but CylinderV cannot tell this
  // from the vararg route and must treat them as temporary in both cases.
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
}
// The named parameters match RiCone's in type and order, so a call to ConeV from here would
// compile. Check the operation name as well as the arguments when editing either one.
RtVoid RiDisk(RtFloat height, RtFloat radius, RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  context->DiskV(height, radius, thetamax, n, tokens, values);
}
RtVoid RiDiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->DiskV(height, radius, thetamax, n, tokens, values);
}
// RtPoint is an array type, so both points arrive as pointers into the caller's storage and are
// handed on without a copy. An operation that keeps them past the call has to copy the
// coordinates.
RtVoid RiHyperboloid(RtPoint point1, RtPoint point2, RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  context->HyperboloidV(point1, point2, thetamax, n, tokens, values);
}
RtVoid RiHyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->HyperboloidV(point1, point2, thetamax, n, tokens, values);
}
RtVoid RiParaboloid(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  // The types are those of CylinderV and SphereV too, four floats and then the list; only the name
  // and the order of the arguments tell the three calls apart.
  context->ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
}
RtVoid RiParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                     RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
}
RtVoid RiSphere(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  // A sphere given no pairs, with RI_NULL straight after thetamax, still gets here, with n = 0.
  // SphereV then has no entries to read in tokens or values.
  context->SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}
RtVoid RiSphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
}
RtVoid RiTorus(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
               RtFloat thetamax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(thetamax);
  // Five floats in a row: the two radii, the two phi limits, then thetamax. No type check catches
  // a swapped pair, so compare with the Torus row after any edit.
  context->TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
}
RtVoid RiTorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
}

// ---- Polygons -----------------------------------------------------------------

RtVoid RiPolygon(RtInt nvertices, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  // The argument names the last parameter before the ellipsis, the point from which C starts
  // reading variable arguments. A parameter added after nvertices would have to take its place
  // here.
  QUASTOR_COLLECT_PAIRS(nvertices);
  // n counts pairs and nvertices counts corners, and the two are easily confused because both are
  // RtInt. RiPolygon(3, "P", points, RI_NULL) becomes PolygonV(3, 1, tokens, values).
  context->PolygonV(nvertices, n, tokens, values);
}
RtVoid RiPolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PolygonV(nvertices, n, tokens, values);
}
// The length of nvertices is given only by nloops. A square with a triangular hole has nloops = 2
// and nvertices = {4, 3}, so its "P" holds 7 points. Nothing here compares these numbers.
RtVoid RiGeneralPolygon(RtInt nloops, RtInt nvertices[], ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(nvertices);
  context->GeneralPolygonV(nloops, nvertices, n, tokens, values);
}
RtVoid RiGeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->GeneralPolygonV(nloops, nvertices, n, tokens, values);
}
// The length of vertices is not passed; it is the sum of the first npolys entries of nvertices.
// Two quadrilaterals sharing an edge give npolys = 2, nvertices = {4, 4} and 8 indices, though
// only 6 points are distinct.
RtVoid RiPointsPolygons(RtInt npolys, RtInt nvertices[], RtInt vertices[], ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(vertices);
  context->PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}
RtVoid RiPointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
}
// Each array sets the length of the next. With npolys = 2 and nloops = {2, 1}, nvertices has 3
// entries; if they are {4, 3, 3}, vertices has 10. A wrong early count therefore makes every later
// array be read to the wrong length.
RtVoid RiPointsGeneralPolygons(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                               ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(vertices);
  context->PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}
RtVoid RiPointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
}

// ---- Bases, patches, NURBS and trims ------------------------------------------

RtVoid RiBasis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
  // This operation has no parameter list, so one function serves and no V form is needed. The two
  // matrices are array types and reach the context as pointers to the caller's values.
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->Basis(ubasis, ustep, vbasis, vstep);
}
RtVoid RiPatch(RtToken type, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  // type is a token like those in the list but is not part of it. RiPatch("bicubic", "P", points,
  // RI_NULL) collects one pair, "P" with points.
  QUASTOR_COLLECT_PAIRS(type);
  context->PatchV(type, n, tokens, values);
}
RtVoid RiPatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->PatchV(type, n, tokens, values);
}
RtVoid RiPatchMesh(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  // The list starts right after vwrap. If a caller leaves vwrap out, the first token of the list
  // is taken for it and every later token and value changes places; the compiler cannot notice,
  // since tokens are plain character pointers.
  QUASTOR_COLLECT_PAIRS(vwrap);
  context->PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}
RtVoid RiPatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
}
// The arrays carry no lengths. With nloops = 2 and ncurves = {1, 2} there are 3 curves, so order,
// min, max and npoints hold 3 entries each. knot holds order + npoints values for each curve in
// turn: a curve of order 3 with 5 points takes 8 of them.
RtVoid RiTrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                   RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->TrimCurve(nloops, ncurves, order, knot, min, max, npoints, u, v, w);
}
// The u values and the v values form two groups of the same types, so exchanging whole groups
// would still compile. A knot array has as many entries as points plus order in its direction: nu
// = 4 with uorder = 4 needs 8 values in uknot.
RtVoid RiNuPatch(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                 RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(vmax);
  context->NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens,
                    values);
}
RtVoid RiNuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n, tokens,
                      values);
}

// ---- Curves, points, subdivision meshes, blobbies -----------------------------

RtVoid RiCurves(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  // wrap is the last named parameter, and the pairs begin after it. nvertices is an array with
  // ncurves entries: two curves with {3, 4} vertices need 7 points in "P".
  QUASTOR_COLLECT_PAIRS(wrap);
  context->CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}
RtVoid RiCurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
}
RtVoid RiPoints(RtInt npoints, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(npoints);
  // npoints and n are neighbours of the same type. Exchanging them compiles, and would have
  // PointsV read npoints entries from arrays that hold only n pairs.
  context->PointsV(npoints, n, tokens, values);
}
RtVoid RiPointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PointsV(npoints, n, tokens, values);
}
// The tag arrays depend on one another. nargs holds two counts for each tag, integers first and
// floats second, so one tag with nargs = {2, 1} takes 2 entries of intargs and 1 of floatargs. The
// next tag's arguments start where these end.
RtVoid RiSubdivisionMesh(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                         RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                         RtFloat floatargs[], ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(floatargs);
  context->SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs,
                            floatargs, n, tokens, values);
}
RtVoid RiSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs, intargs,
                              floatargs, n, tokens, values);
}
// Unlike the mesh calls, this one gives each array its own count directly before it: ncode for
// code, nflt for flt, nstr for str. The pairs follow str, and their count n is separate from all
// of these.
RtVoid RiBlobby(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                RtToken str[], ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(str);
  context->BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
}
RtVoid RiBlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
}

// ---- Procedurals, general geometry, solids and objects ------------------------

RtVoid RiProcedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) {
  // Neither callback is called here. Without a context, freefunc is not run and data stays with
  // the caller; with one, the pointer and both functions are handed to Procedural together.
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->Procedural(data, bound, subdivfunc, freefunc);
}
RtVoid RiGeometry(RtToken type, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(type);
  context->GeometryV(type, n, tokens, values);
}
// Geometry keeps the same signature as RiPatchV, so the operation name alone decides whether type
// is read as a patch type or a geometry type.
RtVoid RiGeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->GeometryV(type, n, tokens, values);
}
// No nesting is tracked in the binding. Begin and end are passed on one by one as they come, and
// matching them is left to the context.
RtVoid RiSolidBegin(RtToken operation) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->SolidBegin(operation);
}
RtVoid RiSolidEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->SolidEnd();
}
RtObjectHandle RiObjectBegin(void) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  // A result is needed on both paths, hence the conditional in place of the usual if. A null
  // handle tells the caller that no object was opened.
  return context ? context->ObjectBegin() : nullptr;
}
RtVoid RiObjectEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ObjectEnd();
}
RtVoid RiObjectInstance(RtObjectHandle handle) {
  // The handle is not tested. One that is null because RiObjectBegin found no context is passed on
  // as it is if a context has become current since.
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ObjectInstance(handle);
}

// ---- Texture maps ---------------------------------------------------------------

RtVoid RiMakeTexture(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                     RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(twidth);
  // filterfunc is passed as a function pointer and not called here. swidth and twidth are both
  // floats, as swrap and twrap are both tokens, so the s value must be kept ahead of the t value
  // by hand.
  context->MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n,
                        tokens, values);
}
RtVoid RiMakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                      RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth, n,
                          tokens, values);
}
RtVoid RiMakeLatLongEnvironment(RtString picturename, RtString texturename, RtFilterFunc filterfunc,
                                RtFloat swidth, RtFloat twidth, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(twidth);
  context->MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n, tokens,
                                   values);
}
RtVoid RiMakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                 RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n,
                                     tokens, values);
}
// Seven strings of one type open the list, the six images and then the output name. Their order is
// all that identifies them: moving one compiles and sends an image to the wrong place, or writes
// to the wrong name.
RtVoid RiMakeCubeFaceEnvironment(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                 RtString nz, RtString texturename, RtFloat fov,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(twidth);
  context->MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth,
                                    twidth, n, tokens, values);
}
RtVoid RiMakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                  RtString nz, RtString texturename, RtFloat fov,
                                  RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc, swidth,
                                      twidth, n, tokens, values);
}
RtVoid RiMakeShadow(RtString picturename, RtString texturename, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(texturename);
  // Both names are strings, the picture read first and the texture made second. texturename is
  // also where the list starts, so a call without it would use the first token as the name.
  context->MakeShadowV(picturename, texturename, n, tokens, values);
}
RtVoid RiMakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                     RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->MakeShadowV(picturename, texturename, n, tokens, values);
}

}  // extern "C"
