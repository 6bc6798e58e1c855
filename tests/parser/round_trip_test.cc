// Everything the writer writes reads back as the same calls: written, parsed
// into a second writer and written again, the bytes are the same, in both
// encodings and across them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/parser/parser_support.h"

namespace quastor {
namespace {

using test::Encoding;
using test::Legible;
using test::ParseInto;
using test::WriteWith;

// Each case pairs a label for failure traces with a function that makes calls on whichever writer
// it is given. The table is plain data: the first test runs every entry once per encoding, then
// parses each result into both encodings and compares. A case must therefore make the same calls
// on every run, and any state it needs, such as light or object handles, has to be local to the
// lambda. The second test uses no case and sends a whole scene file through binary instead.
struct Case {
  const char* what;
  std::function<void(RibWriter&)> calls;
};

// These arguments stand at namespace scope because the lambdas in the table capture nothing. The
// values are read when a lambda runs, not when the table is built.
RtFloat ka = 0.5f, kd = 0.75f;
RtFloat from[3] = {0, 0, -2.5f};
// Four RGB colours, one for each corner of a quadric or vertex of a polygon. Cases that need fewer
// floats read just the front of the array.
RtFloat cs[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
// Four points stored row by row, as a bilinear patch wants them: points 2 and 3 are (-1,1,0) and
// (1,1,0), so 0 1 2 3 does not go round the square.
RtFloat p4[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
// Sixteen points of three floats. It holds zeros until the test body fills it, which must happen
// before a case runs.
RtFloat p16[48];
RtInt two = 2;
RtInt pair[2] = {16, 32};
RtString texname = "grid.tex";
RtFloat matrix[4][4] = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0.5f, -1.25f, 4, 1}};
RtColor red = {1, 0.25f, 0};
RtBound bound = {-1, 1, -2, 2, 0, 3.5f};

const Case cases[] = {
    {"blocks",
     [](RibWriter& w) {
       w.FrameBegin(3);
       w.WorldBegin();
       w.AttributeBegin();
       w.TransformBegin();
       w.TransformEnd();
       w.AttributeEnd();
       w.SolidBegin("union");
       w.SolidEnd();
       w.WorldEnd();
       w.FrameEnd();
     }},
    {"options",
     [](RibWriter& w) {
       w.Format(640, 480, 1.5f);
       w.FrameAspectRatio(1.25f);
       w.ScreenWindow(-1, 1, -0.75f, 0.75f);
       w.CropWindow(0, 0.5f, 0.25f, 1);
       // Parameters come as pairs of a token and a pointer to the value, closed by RI_NULL. A lone
       // float such as ka is passed by address.
       w.Projection("perspective", "fov", &ka, RI_NULL);
       w.Projection("orthographic", RI_NULL);
       w.Clipping(0.125f, 1000);
       w.DepthOfField(2.8f, 50, 100);
       w.Shutter(0, 1);
       w.PixelVariance(0.05f);
       w.PixelSamples(4, 4);
       w.Exposure(1, 2.2f);
       w.Quantize("rgba", 255, 0, 255, 0.5f);
       w.Display("out.tif", "file", "rgba", "origin", pair, RI_NULL);
       w.Hider("hidden", "jitter", &two, RI_NULL);
       w.RelativeDetail(0.5f);
       w.Option("limits", "bucketsize", pair, RI_NULL);
       // A count of zero goes with null arrays, so this covers empty arrays on the way out and
       // back.
       w.ColorSamples(0, nullptr, nullptr);
     }},
    {"filters",
     [](RibWriter& w) {
       w.PixelFilter(RiGaussianFilter, 2, 2);
       w.PixelFilter(RiBoxFilter, 1, 1);
       w.PixelFilter(RiTriangleFilter, 2, 2);
       w.PixelFilter(RiCatmullRomFilter, 3, 3);
       w.PixelFilter(RiSincFilter, 4, 4);
       // A null filter has no function to name, yet what is written for it must still parse
       // without a message.
       w.PixelFilter(nullptr, 2, 2);
     }},
    {"attributes",
     [](RibWriter& w) {
       w.Color(red);
       w.Opacity(red);
       w.TextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1);
       w.ShadingRate(0.25f);
       w.ShadingInterpolation("smooth");
       w.Matte(1);
       w.Matte(0);
       w.Bound(bound);
       w.Detail(bound);
       w.DetailRange(0, 1, 10, 20);
       w.GeometricApproximation("flatness", 0.5f);
       w.GeometricRepresentation("lines");
       w.Sides(2);
       w.Orientation("inside");
       w.ReverseOrientation();
       w.Attribute("displacementbound", "sphere", &ka, RI_NULL);
     }},
    {"transforms",
     [](RibWriter& w) {
       w.Identity();
       w.ConcatTransform(matrix);
       w.Transform(matrix);
       w.Perspective(45);
       w.Translate(1, -2.5f, 3);
       w.Rotate(90, 0, 1, 0);
       w.Scale(0.15f, 0.15f, 0.15f);
       w.Skew(45, 0, 1, 0, 1, 0, 0);
       w.CoordinateSystem("lamp");
       w.CoordSysTransform("lamp");
       RtFloat times[2] = {0, 1};
       // Two times call for two transforms in the block, one Translate for each. The block after
       // it has no times and is empty.
       w.MotionBeginV(2, times);
       w.Translate(0, 0, 0);
       w.Translate(1, 0, 0);
       w.MotionEnd();
       w.MotionBeginV(0, times);
       w.MotionEnd();
     }},
    {"shaders",
     [](RibWriter& w) {
       w.Surface("plastic", "Ka", &ka, "Kd", &kd, RI_NULL);
       w.Displacement("dented", "amplitude", &ka, RI_NULL);
       w.Atmosphere("fog", RI_NULL);
       w.Interior("water", RI_NULL);
       w.Exterior("smoke", RI_NULL);
       w.Imager("background", "background", red, RI_NULL);
       // A string parameter is an array of strings, so even a single name is passed as the address
       // of an RtString.
       w.Surface("paintedplastic", "texturename", &texname, RI_NULL);
       // The types are declared inside the tokens. The first parameter takes two floats from cs;
       // ka is a single float, so the varying one must count as one value here.
       w.Surface("custom", "uniform float[2] pair", cs, "varying float Kx", &ka, RI_NULL);
     }},
    {"lights",
     [](RibWriter& w) {
       RtLightHandle a = w.LightSource("pointlight", "intensity", &ka, "from", from, RI_NULL);
       RtLightHandle b = w.AreaLightSource("arealight", RI_NULL);
       // Light a is used again after b was made, so the parser has to map each light to its own
       // handle and not just remember the latest.
       w.Illuminate(a, 0);
       w.Illuminate(b, 1);
       w.Illuminate(a, 1);
     }},
    {"quadrics",
     [](RibWriter& w) {
       w.Sphere(1, -1, 1, 360, "Cs", cs, RI_NULL);
       w.Cone(2, 0.5f, 270, RI_NULL);
       w.Cylinder(1, -1, 1, 180, "P", p4, RI_NULL);
       w.Disk(0, 1, 360, RI_NULL);
       RtPoint a = {1, 0, 0}, b = {1, 1, 1};
       w.Hyperboloid(a, b, 360, RI_NULL);
       w.Paraboloid(1, 0, 2, 360, RI_NULL);
       w.Torus(1, 0.25f, 0, 360, 360, "constant float Ka", &ka, RI_NULL);
     }},
    {"polygons",
     [](RibWriter& w) {
       w.Polygon(4, "P", p4, "Cs", cs, RI_NULL);
       w.PolygonV(0, 0, nullptr, nullptr);
       // The number of points is the sum of the loops: 3 + 1 uses the four points of p4.
       RtInt loops[2] = {3, 1};
       w.GeneralPolygon(2, loops, "P", p4, RI_NULL);
       // The highest index is 3, so P needs four points. A uniform colour is one per polygon, so
       // two polygons read six floats of cs.
       RtInt nverts[2] = {3, 3}, verts[6] = {0, 1, 2, 2, 1, 3};
       w.PointsPolygons(2, nverts, verts, "P", p4, "uniform color Cs", cs, RI_NULL);
       // The counts nest: one polygon has two loops, the loops have 3 and 1 vertices, and those
       // add up to the four indices.
       RtInt nloops[1] = {2}, loopVerts[2] = {3, 1}, indices[4] = {0, 1, 2, 3};
       w.PointsGeneralPolygons(1, nloops, loopVerts, indices, "P", p4, RI_NULL);
     }},
    {"patches",
     [](RibWriter& w) {
       w.Basis(RiBezierBasis, 3, RiBSplineBasis, 3);
       w.Basis(RiCatmullRomBasis, 1, RiHermiteBasis, 2);
       // A caller's own matrix takes the place of a standard basis in one direction only.
       w.Basis(RiPowerBasis, 4, matrix, 1);
       w.Basis(RiBezierBasis, 3, RiBezierBasis, 3);
       w.Patch("bilinear", "P", p4, RI_NULL);
       w.Patch("bicubic", "P", p16, RI_NULL);
       w.PatchMesh("bilinear", 2, "nonperiodic", 2, "nonperiodic", "P", p4, RI_NULL);
       w.PatchMesh("bicubic", 4, "nonperiodic", 4, "periodic", "P", p16, RI_NULL);
       // A knot vector has as many entries as control points plus order: 4 + 4 = 8 in each
       // direction.
       RtFloat knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
       w.NuPatch(4, 4, knots, 0, 1, 4, 4, knots, 0, 1, "P", p16, RI_NULL);
       // One loop holds one curve of order 3 with three points, so it needs 3 + 3 = 6 knots, one
       // min and one max, and three values each of u, v and w.
       RtInt ncurves[1] = {1}, order[1] = {3}, npoints[1] = {3};
       RtFloat knot[6] = {0, 0, 0, 1, 1, 1}, mn[1] = {0}, mx[1] = {1};
       RtFloat u[3] = {0, 0.5f, 1}, v[3] = {0, 1, 0}, wt[3] = {1, 1, 1};
       w.TrimCurve(1, ncurves, order, knot, mn, mx, npoints, u, v, wt);
     }},
    {"curves and points",
     [](RibWriter& w) {
       RtInt nv[2] = {4, 4};
       RtFloat width = 0.125f;
       // Two curves of four vertices read eight points, half of p16. The uniform float in the next
       // call is one value per curve.
       w.Curves("cubic", 2, nv, "nonperiodic", "P", p16, "constantwidth", &width, RI_NULL);
       w.Curves("linear", 2, nv, "periodic", "P", p16, "uniform float Kz", p16, RI_NULL);
       w.Points(4, "P", p4, "varying float width", cs, RI_NULL);
     }},
    {"subdivision meshes",
     [](RibWriter& w) {
       // The indices 0 1 3 2 go round the square, since p4 is stored row by row.
       RtInt nverts[1] = {4}, verts[4] = {0, 1, 3, 2};
       w.SubdivisionMesh("catmull-clark", 1, nverts, verts, 0, nullptr, nullptr, nullptr, nullptr,
                         "P", p4, RI_NULL);
       RtToken tags[2] = {"crease", "interpolateboundary"};
       // Each tag has two entries in nargs, its number of integers and its number of floats. The
       // crease takes 2 and 1, so it owns both intargs and the one float; interpolateboundary
       // takes 0 and 0.
       RtInt nargs[4] = {2, 1, 0, 0}, intargs[2] = {0, 1};
       RtFloat floatargs[1] = {2.5f};
       w.SubdivisionMesh("catmull-clark", 1, nverts, verts, 2, tags, nargs, intargs, floatargs, "P",
                         p4, RI_NULL);
       RtToken one[1] = {"interpolateboundary"};
       // With no arguments for the only tag, both argument arrays can be null while the tag count
       // is still 1.
       RtInt none[2] = {0, 0};
       w.SubdivisionMesh("loop", 1, nverts, verts, 1, one, none, nullptr, nullptr, "P", p4,
                         RI_NULL);
     }},
    {"blobbies and procedurals",
     [](RibWriter& w) {
       RtInt code[2] = {1001, 0};
       // The counts are passed beside the arrays: one leaf, two code entries, sixteen floats and
       // no strings. They must agree with the arrays, as nothing else gives their length.
       w.Blobby(1, 2, code, 16, p16, 0, nullptr, RI_NULL);
       w.Blobby(1, 2, code, 16, p16, 0, nullptr, "Cs", cs, RI_NULL);
       // The subdivide function decides how many strings the data holds: one for a delayed
       // archive, two for a program or a dynamic load.
       RtString archive[1] = {"teapot.rib"};
       RtString program[2] = {"gen", "1 2"};
       w.Procedural(archive, bound, RiProcDelayedReadArchive, nullptr);
       w.Procedural(program, bound, RiProcRunProgram, nullptr);
       w.Procedural(program, bound, RiProcDynamicLoad, nullptr);
       w.Geometry("teapot", RI_NULL);
     }},
    {"objects",
     [](RibWriter& w) {
       RtObjectHandle a = w.ObjectBegin();
       w.Sphere(1, -1, 1, 360, RI_NULL);
       w.ObjectEnd();
       RtObjectHandle b = w.ObjectBegin();
       w.ObjectEnd();
       // The instances come in the opposite order to the definitions, so handles mixed up by the
       // parser would show in the bytes. Object b is empty on purpose of the case: an object
       // without contents must survive too.
       w.ObjectInstance(b);
       w.ObjectInstance(a);
     }},
    {"textures",
     [](RibWriter& w) {
       w.MakeTexture("in.tif", "out.tex", "periodic", "clamp", RiGaussianFilter, 2, 2, RI_NULL);
       w.MakeLatLongEnvironment("sky.tif", "sky.env", RiBoxFilter, 1, 1, RI_NULL);
       w.MakeCubeFaceEnvironment("px", "nx", "py", "ny", "pz", "nz", "cube.env", 90, RiSincFilter,
                                 4, 4, RI_NULL);
       w.MakeShadow("depth.z", "shadow.tex", RI_NULL);
     }},
    {"declarations, archives and records",
     [](RibWriter& w) {
       // The declaration has to come before the Surface call, whose bare token "Kq" says nothing
       // of its type. It makes the parameter two floats, read from cs.
       w.Declare("Kq", "uniform float[2]");
       w.Surface("s", "Kq", cs, RI_NULL);
       w.Declare("name", "");
       // The record text is a printf format, so the 3 is put in before anything is written.
       w.ArchiveRecord("comment", "a comment %d", 3);
       w.ArchiveRecord("structure", "Frames 1");
       w.ReadArchive("teapot.rib", nullptr, RI_NULL);
       w.ErrorHandler(RiErrorIgnore);
       w.ErrorHandler(RiErrorPrint);
       w.ErrorHandler(RiErrorAbort);
     }},
    {"strings with escapes",
     [](RibWriter& w) {
       // The name holds quotes, a backslash and newlines, characters that cannot stand bare in a
       // RIB string and must come back unchanged.
       w.Surface("a \"quoted\" \\ name\nwith a newline", RI_NULL);
       w.ReadArchive("C:\\archives\\x.rib", nullptr, RI_NULL);
     }},
};

TEST(RoundTrip, EveryRequestInBothEncodings) {
  // The values run from -1 to 2 in steps of a half, all exact in binary and short in decimal, so
  // no rounding can make the two encodings differ.
  for (int i = 0; i < 48; ++i) p16[i] = static_cast<RtFloat>(i % 7) * 0.5f - 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both results are made straight from the calls. They serve as the input to parse and also as
    // the bytes expected for their encoding.
    std::string ascii = WriteWith(c.calls, Encoding::ascii);
    std::string binary = WriteWith(c.calls, Encoding::binary);
    for (Encoding source : {Encoding::ascii, Encoding::binary}) {
      for (Encoding to : {Encoding::ascii, Encoding::binary}) {
        SCOPED_TRACE(std::string(source == Encoding::ascii ? "ascii" : "binary") + " to " +
                     (to == Encoding::ascii ? "ascii" : "binary"));
        test::Parsed parsed = ParseInto(source == Encoding::ascii ? ascii : binary, to);
        // The messages are compared before the count, so a failure prints what the parser said.
        EXPECT_EQ("", parsed.messages);
        EXPECT_EQ(0, parsed.errors);
        // The expected bytes depend on the target encoding alone: binary parsed to ascii must
        // equal the ascii written directly.
        EXPECT_EQ(Legible(to == Encoding::ascii ? ascii : binary), Legible(parsed.rib));
      }
    }
  }
}

}  // namespace
}  // namespace quastor

namespace quastor {
namespace {

// The test scene through binary and back: exactly the scene.
TEST(RoundTrip, TestSceneThroughBinaryAndBack) {
  // SHADERTEST_GOLDEN must expand to the path of the scene file.
  std::string scene = test::ReadFile(SHADERTEST_GOLDEN);
  test::Parsed binary = ParseInto(scene, Encoding::binary);
  EXPECT_EQ(0, binary.errors);
  // Guards the test itself: if the first step gave the scene back unchanged, the final comparison
  // would prove nothing about binary.
  EXPECT_NE(scene, binary.rib);
  test::Parsed ascii = ParseInto(binary.rib, Encoding::ascii);
  EXPECT_EQ(0, ascii.errors);
  // The match is byte for byte, so the scene file has to be laid out just as the writer lays out
  // ascii. A change in spacing or number format there needs a new scene file.
  EXPECT_EQ(scene, ascii.rib);
}

}  // namespace
}  // namespace quastor
