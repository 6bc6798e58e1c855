/* The C half of the Python identity tests: each scene here makes the same
 * calls through the C binding as the scene of the same name in
 * test_identity.py makes through an Ri object, and both must write the same
 * bytes. Usage: c_scenes NAME OUT [binary]; c_scenes --list prints the
 * names. */
#include <ri.h>
#include <stdio.h>
#include <string.h>

#include "examples/path_tracing_scene.h" /* PathTracingScene */

/* A filter of the client's own: written as "", never called. */
static RtFloat FlatFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
  /* Multiplying each argument by 0 uses all four without changing the result, which is 1 for
     finite input. */
  return x * 0 + y * 0 + xwidth * 0 + ywidth * 0 + 1;
}

/* Each block closes before the one around it does, and most are empty, so the scene shows the bare
   begin and end requests. */
static RtVoid Blocks(void) {
  RiFrameBegin(2);
  RiWorldBegin();
  RiAttributeBegin();
  RiAttributeEnd();
  RiTransformBegin();
  RiTransformEnd();
  RiSolidBegin("union");
  RiSolidEnd();
  /* The count of 3 must agree with the times that follow and with the three moves inside the
     block. The times pass through a variable argument list, where they are read as double, so they
     are written 0.0 and 1.0 and not as integers. */
  RiMotionBegin(3, 0.0, 0.5, 1.0);
  RiTranslate(1, 0, 0);
  RiTranslate(2, 0, 0);
  RiTranslate(3, 0, 0);
  RiMotionEnd();
  RiWorldEnd();
  RiFrameEnd();
}

/* Parameter lists run in pairs of name and address and must end with RI_NULL, since nothing else
   tells the callee where they stop. Arrays such as origin pass as they are; single values such as
   fov and jitter need an &. */
static RtVoid CameraOptions(void) {
  RtFloat fov = 45.5f;
  RtInt origin[2] = {10, 20};
  RtInt jitter = 1;
  RtInt bucket[2] = {16, 16};
  RtInt grid = 256;
  /* For one color sample, nRGB is a 1 x 3 matrix and RGBn a 3 x 1 matrix, so each holds three
     values. Going from the sample to RGB and back gives 1 * 1 + 0 * 0 + 0 * 0 = 1. */
  RtFloat nRGB[3] = {1, 0, 0}, RGBn[3] = {1, 0, 0};
  RtString name = "ball";
  RiFormat(640, 480, 1);
  RiFrameAspectRatio(1.333f);
  RiScreenWindow(-1, 1, -0.75f, 0.75f);
  RiCropWindow(0, 1, 0, 0.5f);
  RiProjection("perspective", "fov", &fov, RI_NULL);
  RiClipping(0.1f, 1000);
  RiDepthOfField(8, 0.05f, 10);
  RiShutter(0, 0.5f);
  RiPixelVariance(0.01f);
  RiPixelSamples(4, 4);
  RiPixelFilter(RiCatmullRomFilter, 3, 3);
  RiPixelFilter(RiSincFilter, 4, 4);
  RiPixelFilter(FlatFilter, 1, 1);
  RiExposure(1, 2.2f);
  RiQuantize("rgba", 255, 0, 255, 0.5f);
  RiDisplay("out.tif", "file", "rgba", "origin", origin, RI_NULL);
  RiHider("hidden", "jitter", &jitter, RI_NULL);
  RiColorSamples(1, nRGB, RGBn);
  RiRelativeDetail(0.5f);
  RiOption("limits", "bucketsize", bucket, "gridsize", &grid, RI_NULL);
  /* The type is declared inside the token, so no RiDeclare is needed. A string value is an array
     of RtString, hence the address of name and not name itself. */
  RiOption("user", "uniform string name", &name, RI_NULL);
}

static RtVoid Attributes(void) {
  RtColor red = {1, 0, 0}, half = {0.5f, 0.5f, 0.5f};
  RtBound box = {-1, 1, -2, 2, -3, 3};
  /* The two quotes and the line break are characters that need care inside a quoted RIB string. */
  RtString name = "a \"quoted\"\nname";
  RtFloat pair[2] = {0.25f, 0.75f};
  RiColor(red);
  RiOpacity(half);
  RiTextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1);
  RiShadingRate(0.25f);
  RiShadingInterpolation("smooth");
  /* Both values of the flag are sent; the second call leaves matte off. */
  RiMatte(1);
  RiMatte(0);
  RiBound(box);
  RiDetail(box);
  RiDetailRange(0, 1, 10, 20);
  RiGeometricApproximation("flatness", 0.5f);
  RiGeometricRepresentation("points");
  RiSides(2);
  RiOrientation("rh");
  RiReverseOrientation();
  RiAttribute("identifier", "name", &name, RI_NULL);
  /* The [2] makes pair one value of two floats, not two values of one float. */
  RiAttribute("user", "uniform float[2] pair", pair, RI_NULL);
}

static RtVoid Transforms(void) {
  /* Points are row vectors in RI, so the translation sits in the last row. The point (1, 2, 3)
     would go to (1 + 4, 2 * 2 + 5, 3 * 3 + 6) = (5, 9, 15); a transposed matrix would give
     something else. */
  RtMatrix m = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {4, 5, 6, 1}};
  RtPoint points[1] = {{1, 2, 3}};
  RiIdentity();
  RiConcatTransform(m);
  /* This replaces the current transformation, where RiConcatTransform above adds to it. */
  RiTransform(m);
  RiPerspective(30);
  RiTranslate(1, -2, 3.5f);
  RiRotate(90, 0, 0, 1);
  RiScale(2, 2, 0.5f);
  RiSkew(45, 0, 1, 0, 1, 0, 0);
  /* The name has to be marked here before RiCoordSysTransform can return to it. */
  RiCoordinateSystem("lamp");
  RiCoordSysTransform("lamp");
  /* The count is in points, not floats, so 1 covers all three numbers. */
  RiTransformPoints("current", "world", 1, points);
}

static RtVoid Shaders(void) {
  RtFloat ka = 0.5f, kd = 0.75f, roughness = 0.1f, amplitude = 2, intensity = 10, distance = 5;
  RtColor specular = {1, 1, 0.5f}, background = {0, 0, 0.25f};
  RtPoint from = {0, 5, -5};
  RtString map = "bricks.tx";
  /* These handles come back from the light source calls and are what RiIlluminate needs, so the
     lights must be made first. At the end the point light is switched off with 0 and the area
     light on with 1. */
  RtLightHandle point, area;
  RiSurface("plastic", "Ka", &ka, "Kd", &kd, "roughness", &roughness, "specularcolor", specular,
            RI_NULL);
  RiSurface("paintedplastic", "texturename", &map, RI_NULL);
  RiDisplacement("bumpy", "amplitude", &amplitude, RI_NULL);
  RiAtmosphere("fog", "distance", &distance, RI_NULL);
  RiInterior("water", RI_NULL);
  RiExterior("smoke", RI_NULL);
  RiImager("background", "background", background, RI_NULL);
  point = RiLightSource("pointlight", "intensity", &intensity, "from", from, RI_NULL);
  area = RiAreaLightSource("arealight", RI_NULL);
  RiIlluminate(point, 0);
  RiIlluminate(area, 1);
}

static RtVoid Quadrics(void) {
  /* A quadric takes a varying value at each of its four parametric corners, so there are four
     colors here and four pairs in st. The constant width on the torus needs just one value. */
  RtColor corners[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  RtFloat st[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  RtPoint p1 = {0, 0, -1}, p2 = {1, 1, 1};
  RtFloat width = 0.5f;
  RiCone(2, 1, 360, RI_NULL);
  RiCylinder(1, -1, 1, 270, "st", st, RI_NULL);
  RiDisk(0.5f, 2, 180, RI_NULL);
  RiHyperboloid(p1, p2, 360, RI_NULL);
  RiParaboloid(1, 0, 2, 360, RI_NULL);
  RiSphere(1, -1, 1, 360, "Cs", corners, RI_NULL);
  RiTorus(2, 0.5f, 0, 360, 360, "constant float width", &width, RI_NULL);
}

static RtVoid Polygons(void) {
  RtFloat square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  RtFloat normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  /* Seven points: a 4 x 4 square, then a triangular hole with corners (1, 1), (2, 1) and (1, 2).
     loops splits them as 4 + 3, and gverts has one index for each. */
  RtFloat holed[21] = {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0};
  RtInt loops[2] = {4, 3};
  RtInt nverts[2] = {3, 3};
  /* Two triangles share the diagonal from 0 to 2. The six indices reach no higher than 3, so the
     four points of square are enough. */
  RtInt verts[6] = {0, 1, 2, 0, 2, 3};
  RtColor faces[2] = {{1, 0, 0}, {0, 1, 0}};
  RtInt nloops[1] = {2};
  RtInt gverts[7] = {0, 1, 2, 3, 4, 5, 6};
  RiPolygon(4, "P", square, "N", normals, RI_NULL);
  RiGeneralPolygon(2, loops, "P", holed, RI_NULL);
  /* A facevarying value is given per corner of each face, not per shared point: 2 triangles x 3
     corners x 2 floats = 12. The uniform colors in faces go one to a face. */
  RtFloat corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  RiPointsPolygons(2, nverts, verts, "P", square, "uniform color Cs", faces, RI_NULL);
  RiPointsPolygons(2, nverts, verts, "P", square, "facevarying float[2] st", corners, RI_NULL);
  RiPointsGeneralPolygons(1, nloops, loops, gverts, "P", holed, RI_NULL);
}

static RtVoid Patches(void) {
  RtBasis custom = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  RtFloat bilinear[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  /* Sizes follow from the calls below: 4 x 4 points of 3 floats make 48, a 3 x 2 mesh makes 18,
     and 4 control points of order 4 need 4 + 4 = 8 knots. */
  RtFloat bicubic[48], mesh[18], knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  RtFloat nurbs[48], cs[12];
  /* One loop of one curve, of order 3 with 3 points, so tknot holds 3 + 3 = 6 knots. The points
     are split over u, v and w. */
  RtInt ncurves[1] = {1}, order[1] = {3}, n[1] = {3};
  RtFloat tknot[6] = {0, 0, 0, 1, 1, 1}, tmin[1] = {0}, tmax[1] = {1};
  RtFloat u[3] = {0, 1, 0.5f}, v[3] = {0, 0, 1}, w[3] = {1, 1, 1};
  RtFloat heights[20], t[4] = {1, 2, 3, 4};
  int i;
  /* The values cycle through 0, 0.5, ... 3, all exact in a float; i = 8 gives 0.5. */
  for (i = 0; i < 48; ++i) bicubic[i] = nurbs[i] = (RtFloat)(i % 7) * 0.5f;
  for (i = 0; i < 20; ++i) heights[i] = (RtFloat)i;
  for (i = 0; i < 18; ++i) mesh[i] = (RtFloat)i;
  for (i = 0; i < 12; ++i) cs[i] = (RtFloat)(i % 2);
  RiBasis(RiBezierBasis, RI_BEZIERSTEP, RiBSplineBasis, RI_BSPLINESTEP);
  RiBasis(custom, 2, RiCatmullRomBasis, RI_CATMULLROMSTEP);
  RiBasis(RiHermiteBasis, RI_HERMITESTEP, RiPowerBasis, RI_POWERSTEP);
  /* Only this last basis is in force for the patches that follow. With step 3, four points in a
     direction make (4 - 4) / 3 + 1 = 1 segment, so the bicubic patch mesh takes 2 x 2 = 4 varying
     colors, the 12 floats of cs. */
  RiBasis(RiBezierBasis, 3, RiBezierBasis, 3);
  RiPatch("bilinear", "P", bilinear, RI_NULL);
  RiPatch("bicubic", "P", bicubic, "Cs", cs, RI_NULL);
  RiPatchMesh("bilinear", 3, "nonperiodic", 2, "nonperiodic", "P", mesh, RI_NULL);
  RiPatchMesh("bicubic", 4, "nonperiodic", 4, "nonperiodic", "P", bicubic, "Cs", cs, RI_NULL);
  RiTrimCurve(1, ncurves, order, tknot, tmin, tmax, n, u, v, w);
  RiNuPatch(4, 4, knots, 0, 1, 4, 4, knots, 0, 1, "P", nurbs, RI_NULL);
  /* The block confines the B-spline basis and its step of 1. If they leaked out, the 5 x 4 mesh
     below would have 2 x 1 segments and need 3 x 2 = 6 varying values, but t holds 4. */
  RiAttributeBegin();
  RiBasis(RiBSplineBasis, 1, RiBSplineBasis, 1);
  RiAttributeEnd();
  /* The steps are 3 again: 1 x 1 segments of 5 x 4 points, 4 varying values. */
  RiPatchMesh("bicubic", 5, "nonperiodic", 4, "nonperiodic", "Pz", heights, "varying float t", t,
              RI_NULL);
}

static RtVoid CurvesAndPoints(void) {
  RtFloat p[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0};
  /* Both splits use up the five points of p: 3 + 2 for the linear curves, 5 for the single cubic
     one. */
  RtInt nverts[2] = {3, 2}, cubic[1] = {5};
  RtFloat width = 0.1f, widths[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  RtFloat curveColors[6] = {1, 0, 0, 0, 1, 0};
  RiCurves("linear", 2, nverts, "nonperiodic", "P", p, "constantwidth", &width, RI_NULL);
  /* A uniform value is given once per curve, so two curves take two colors. */
  RiCurves("linear", 2, nverts, "nonperiodic", "P", p, "uniform color Cs", curveColors, RI_NULL);
  /* The B-spline step of 1 lets five points make (5 - 4) / 1 + 1 = 2 cubic segments. */
  RiBasis(RiBSplineBasis, RI_BSPLINESTEP, RiBSplineBasis, RI_BSPLINESTEP);
  RiCurves("cubic", 1, cubic, "nonperiodic", "P", p, "width", widths, RI_NULL);
  RiPoints(5, "P", p, "width", widths, RI_NULL);
}

static RtVoid Subdivision(void) {
  RtFloat p[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
  RtInt nverts[2] = {4, 4}, verts[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  RtToken tags[2] = {"crease", "interpolateboundary"};
  /* nargs holds a pair for each tag, its count of integers and then of floats. "crease" takes 2
     and 1, which is the edge from point 0 to point 1 with sharpness 2.5; "interpolateboundary"
     takes none. A new tag needs its pair here and its arguments appended in the same order. */
  RtInt nargs[4] = {2, 1, 0, 0}, intargs[2] = {0, 1};
  RtFloat floatargs[1] = {2.5f};
  RtFloat faces[2] = {1, 2};
  RiSubdivisionMesh("catmull-clark", 2, nverts, verts, 2, tags, nargs, intargs, floatargs, "P", p,
                    "uniform float id", faces, RI_NULL);
  /* With a tag count of 0 there is nothing to read from the four tag arrays, so they are NULL. */
  RiSubdivisionMesh("loop", 2, nverts, verts, 0, NULL, NULL, NULL, NULL, "P", p, RI_NULL);
}

static RtVoid Blobbies(void) {
  /* The lengths passed below must match the arrays: 8 codes and 32 floats, with 0 and NULL for no
     strings. The blobby has two leaves, and colors holds one color for each. */
  RtInt code[8] = {1001, 0, 1001, 16, 0, 2, 0, 1};
  RtFloat flt[32];
  RtColor colors[2] = {{1, 0, 0}, {0, 0, 1}};
  int i;
  for (i = 0; i < 32; ++i) flt[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  RiBlobby(2, 8, code, 32, flt, 0, NULL, RI_NULL);
  RiBlobby(2, 8, code, 32, flt, 0, NULL, "Cs", colors, RI_NULL);
}

static RtVoid Objects(void) {
  /* Each procedural receives its strings as an array whose length depends on the procedure: one
     file name for a delayed archive, but a program or library name plus its argument string for
     the other two. */
  RtString archive[1] = {"tree.rib"};
  RtString program[2] = {"grow", "12"};
  RtString library[2] = {"forest.so", "oak"};
  RtBound bound = {-1, 1, -1, 1, 0, 5};
  RtObjectHandle ball;
  RtFloat radius = 2;
  RtObjectHandle cone;
  /* The handle is known as soon as the object begins, but the object is instanced only after both
     definitions have ended. */
  ball = RiObjectBegin();
  RiSphere(1, -1, 1, 360, RI_NULL);
  RiObjectEnd();
  cone = RiObjectBegin();
  RiCone(1, 1, 360, RI_NULL);
  RiObjectEnd();
  RiObjectInstance(ball);
  RiObjectInstance(cone);
  /* The free function is NULL because archive, like the two arrays after it, is a local that must
     not be freed. */
  RiProcedural(archive, bound, RiProcDelayedReadArchive, NULL);
  RiProcedural(program, bound, RiProcRunProgram, NULL);
  RiProcedural(library, bound, RiProcDynamicLoad, NULL);
  RiGeometry("teapot", "constant float radius", &radius, RI_NULL);
}

static RtVoid Textures(void) {
  RtFloat fill = 1;
  RiMakeTexture("brick.tif", "brick.tx", "periodic", "clamp", RiGaussianFilter, 2, 2, "fill", &fill,
                RI_NULL);
  RiMakeLatLongEnvironment("sky.tif", "sky.env", RiBoxFilter, 1, 1, RI_NULL);
  /* The six faces go in the order +x, -x, +y, -y, +z, -z. The field of view of 95 is wider than
     the 90 degrees a face covers, so neighboring faces overlap. */
  RiMakeCubeFaceEnvironment("px.tif", "nx.tif", "py.tif", "ny.tif", "pz.tif", "nz.tif", "cube.env",
                            95, RiTriangleFilter, 2, 2, RI_NULL);
  RiMakeShadow("depth.z", "shadow.tx", RI_NULL);
}

static RtVoid DeclarationsAndArchives(void) {
  RtFloat triple[3] = {1, 2, 3};
  RtInt count = 7;
  /* Declaring the two names first lets RiSurface below use them without a type in the token. */
  RiDeclare("triple", "uniform float[3]");
  RiDeclare("count", "integer");
  RiSurface("custom", "triple", triple, "count", &count, RI_NULL);
  /* The record is formatted as by printf, so this one reads "frame 3 of ten"; the arguments must
     fit the format. */
  RiArchiveRecord("comment", "frame %d of %s", 3, "ten");
  RiArchiveRecord("structure", "Scene %s", "test");
  RiArchiveRecord("comment", "two\nlines");
  /* Verbatim text is passed on as it stands, so it brings its own line end. */
  RiArchiveRecord("verbatim", "Sphere 1 -1 1 360\n");
  RiReadArchive("teapot.rib", NULL, RI_NULL);
  RiErrorHandler(RiErrorPrint);
  RiErrorHandler(RiErrorIgnore);
  /* Each call replaces the handler before it, so this one stays in force after the scene. */
  RiErrorHandler(RiErrorAbort);
}

/* The mesh test_identity.py builds with numpy: side x side quads on a grid
 * of exactly representable coordinates. */
static RtVoid Mesh(void) {
  /* Enum constants can size static arrays in C, which a const int cannot. With side = 10 there are
     100 quads and 11 x 11 = 121 points. */
  enum { side = 10, quads = side * side, points = (side + 1) * (side + 1) };
  static RtInt nverts[quads], verts[4 * quads];
  static RtFloat p[3 * points], st[2 * points];
  int i, j, q = 0;
  for (i = 0; i < points; ++i) {
    /* Points run row by row, 11 to a row. Point 13 is in column 2 of row 1, so it lies at (1,
       0.25, 1) with st (0.125, 0.0625). */
    p[3 * i] = (RtFloat)(i % (side + 1)) * 0.5f;
    p[3 * i + 1] = (RtFloat)(i / (side + 1)) * 0.25f;
    p[3 * i + 2] = (RtFloat)(i % 3);
    st[2 * i] = (RtFloat)(i % (side + 1)) / 16;
    st[2 * i + 1] = (RtFloat)(i / (side + 1)) / 16;
  }
  for (j = 0; j < side; ++j) {
    for (i = 0; i < side; ++i, ++q) {
      /* The corners go around the quad, not row by row: for i = 2 and j = 1 they are 13, 14, 25,
         24. q runs on across rows and is not reset. */
      int corner = j * (side + 1) + i;
      nverts[q] = 4;
      verts[4 * q] = corner;
      verts[4 * q + 1] = corner + 1;
      verts[4 * q + 2] = corner + side + 2;
      verts[4 * q + 3] = corner + side + 1;
    }
  }
  RiPointsPolygons(quads, nverts, verts, "P", p, "st", st, RI_NULL);
}

/* The other requests of RIB after 3.2, and handles given by name and by
 * number. */
static RtVoid LaterRequests(void) {
  RtInt levels = 2, keyNumber = 7;
  RtFloat gain = 2, radius[4] = {0.5f, 1, 1.5f, 2}, density = 0.25f;
  RtString noise = "noise:result", keyName = "key", ballName = "ball", archive = "crate.rib";
  RtString clouds[2] = {"a.ptc", "b.ptc"};
  RtPoint corners[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                        {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  RtBound box = {0, 1, 0, 1, 0, 1};
  RtInt cells[3] = {2, 2, 2};
  RtFloat bound[6] = {-1, 1, -1, 1, -1, 1};
  /* A handle is a string by default here, so a numbered one must say int in its token. The value
     passed with each token has to be of the matching type. */
  RtToken named[1] = {"__handleid"}, numbered[1] = {"int __handleid"};
  RtPointer keyValue[1], ballValue[1], numberValue[1];
  RtLightHandle key, area, fill;
  RtObjectHandle ball, seven;
  /* Each entry is the address of the value, so a string handle needs a pointer to its RtString. */
  keyValue[0] = &keyName;
  ballValue[0] = &ballName;
  numberValue[0] = &keyNumber;

  RiDisplayFilter("exposure_filter", "grade", "float gain", &gain, RI_NULL);
  RiSampleFilter("clamp_filter", "clamp", RI_NULL);
  RiPixelSampleImager("background", "float gain", &gain, RI_NULL);
  RiVolumePixelSamples(2, 4);
  RiResource("tex", "attributes", "string operation", &archive, RI_NULL);
  RiResourceBegin();
  RiResourceEnd();
  RiEditBegin("lights", "int levels", &levels, RI_NULL);
  RiEditEnd();
  RiEditWorldBegin("scene.rib", RI_NULL);
  RiEditWorldEnd();
  RiEditAttributeBegin("crate");
  RiEditAttributeEnd();

  RiWorldBegin();
  RiScopedCoordinateSystem("lamp");
  RiSystem("touch ready");
  /* The V forms take a count with arrays of tokens and values, and so have no RI_NULL at the end. */
  key = RiLightSourceV("spotlight", 1, named, keyValue);
  area = RiAreaLightSource("arealight", RI_NULL);
  fill = RiAreaLightSourceV("arealight", 1, numbered, numberValue);
  RiIlluminate(key, 0);
  RiIlluminate(area, 1);
  RiIlluminate(fill, 1);
  ball = RiObjectBeginV(1, named, ballValue);
  /* A reference parameter is given the name of another shader's output, so its value is a string
     although the type says float. */
  RiShader("glow", "glowing", "reference float amount", &noise, RI_NULL);
  RiDisplace("bumps", "bumpy", "float[4] radii", radius, RI_NULL);
  RiObjectEnd();
  /* This object reuses the number 7 that the fill light was given above. */
  seven = RiObjectBeginV(1, numbered, numberValue);
  RiObjectEnd();
  RiObjectInstance(ball);
  RiObjectInstance(seven);
  RiIfBegin("$pass == 'beauty'", RI_NULL);
  RiElseIf("$pass == 'shadow'", "int levels", &levels, RI_NULL);
  /* Cells of 2 x 2 x 2 call for eight vertex values, which are the eight corners. */
  RiVolume("sphere", box, cells, "vertex point P", corners, "constant float density", &density,
           RI_NULL);
  RiIfEnd();
  /* The bound travels in the parameter list as one float[6], for RiSimpleBound to use, and not as
     an argument of its own as in RiProcedural. */
  RiProcedural2(RiProc2DelayedReadArchive, RiSimpleBound, "string filename", &archive,
                "float[6] bound", bound, RI_NULL);
  RiProcedural2(RiProc2DynamicLoad, RiSimpleBound, RI_NULL);
  RiMakeBrickMap(2, clouds, "cloud.bkm", "float maxerror", &density, RI_NULL);
  RiWorldEnd();
}

struct Scene {
  const char* name;
  RtVoid (*calls)(void);
};

/* Both --list and the lookup in main walk this table, so a new scene needs only its function and a
   row here. */
static const struct Scene scenes[] = {
    {"blocks", Blocks},
    {"camera_options", CameraOptions},
    {"attributes", Attributes},
    {"transforms", Transforms},
    {"shaders", Shaders},
    {"quadrics", Quadrics},
    {"polygons", Polygons},
    {"patches", Patches},
    {"curves_points", CurvesAndPoints},
    {"subdivision", Subdivision},
    {"blobbies", Blobbies},
    {"objects", Objects},
    {"textures", Textures},
    {"declarations_archives", DeclarationsAndArchives},
    {"mesh", Mesh},
    {"path_tracing", PathTracingScene},
    {"later_requests", LaterRequests},
};

/* Returns 0 once the names are listed or a scene is written, and 2 for bad usage or an unknown
   name. */
int main(int argc, char** argv) {
  size_t i;
  if (argc == 2 && strcmp(argv[1], "--list") == 0) {
    for (i = 0; i < sizeof scenes / sizeof scenes[0]; ++i) printf("%s\n", scenes[i].name);
    return 0;
  }
  if (argc < 3) {
    fprintf(stderr, "usage: c_scenes NAME OUT [binary] | --list\n");
    return 2;
  }
  for (i = 0; i < sizeof scenes / sizeof scenes[0]; ++i) {
    if (strcmp(argv[1], scenes[i].name) == 0) {
      /* Only the exact word "binary" selects binary; no third argument, or any other one, means
         ascii. */
      RtString format = argc > 3 && strcmp(argv[3], "binary") == 0 ? "binary" : "ascii";
      /* The format is set before RiBegin because that call opens the output. */
      RiOption("rib", "format", &format, RI_NULL);
      RiBegin(argv[2]);
      scenes[i].calls();
      RiEnd();
      return 0;
    }
  }
  /* Reached only when no name matched, so RiBegin has not been called and no output was started. */
  fprintf(stderr, "c_scenes: no scene %s\n", argv[1]);
  return 2;
}
