// quastor-rib run as a child process: whole standard output, whole standard
// error and the exit status of each case.
#include <dirent.h>  // opendir, readdir: what a run leaves in a directory
#include <fcntl.h>   // open
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkdir, mkfifo, stat
#include <sys/wait.h>  // WIFEXITED, WEXITSTATUS, waitpid
#include <unistd.h>    // fork, execl, write, unlink, rmdir
#include <zlib.h>      // gzopen, gzread: compressed output read back

#include <algorithm>  // sort
#include <csignal>    // kill, SIGINT, ...
#include <cstdlib>    // system
#include <cstring>    // strsignal
#include <fstream>
#include <string>
#include <utility>  // pair: the files of a directory made for a case
#include <vector>

#include "rib/rib_writer.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;

// What one run of the tool left behind. The status is the exit status, or -1 when the shell did
// not exit normally, a value no test expects; out and err hold the complete streams.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Writes the bytes unchanged, zero bytes included, and returns the path. The stream is a temporary
// object destroyed at the end of its statement, so the file is flushed and closed before a child
// process can be told to open it.
std::string WriteTemporary(const std::string& name, const std::string& bytes) {
  std::string path = TemporaryPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Runs "quastor-rib arguments" with input on its standard input.
ToolRun RunTool(const std::string& arguments, const std::string& input = "") {
  // Standard input is redirected even when input is empty, so a run without IN meets the end of
  // its input at once and does not wait for a terminal.
  const std::string in = WriteTemporary("stdin.rib", input);
  const std::string out = TemporaryPath("stdout"), err = TemporaryPath("stderr");
  // The program and the redirected files are quoted, but arguments is not: the shell has to split
  // it into options and file names. A path placed in arguments must therefore contain no spaces or
  // other characters special to the shell.
  const std::string command = std::string("'") + QUASTOR_RIB_PATH + "' " + arguments + " <'" + in +
                              "' >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  // The files are read into strings right away, so a later run that writes to the same names does
  // not disturb this result.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// Runs a shell command and returns its standard output. The redirection is appended to the text,
// so in a pipeline it applies to the last command, and the status compared with 0 is that
// command's as well. A failure further left shows through the output instead.
std::string Shell(const std::string& command) {
  const std::string out = TemporaryPath("pipeline");
  EXPECT_EQ(0, std::system((command + " >'" + out + "'").c_str()));
  return ReadFile(out);
}

// Returns the decompressed content of a file, read in pieces of up to 4096 bytes. gzread gives 0
// at the end and a negative number on an error, and either ends the loop. The null checks are
// needed because EXPECT_NE records a failure without leaving the function.
std::string Gunzip(const std::string& path) {
  gzFile gz = gzopen(path.c_str(), "rb");
  EXPECT_NE(nullptr, gz);
  std::string bytes;
  char chunk[4096];
  int got;
  while (gz != nullptr && (got = gzread(gz, chunk, sizeof chunk)) > 0) bytes.append(chunk, got);
  if (gz != nullptr) gzclose(gz);
  return bytes;
}

// One call of every operation that writes a request, in places a renderer
// accepts, so that the stream is also clean for check.
void WriteEveryRequest(RibWriter& w) {
  RtFloat one = 1, fov = 40, ks = 0.5f;
  RtInt bucket[2] = {16, 16};
  RtString name = "ball";
  RtColor red = {1, 0, 0};
  RtBound bound = {-1, 1, -1, 1, -1, 1};
  RtMatrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  RtPoint a = {0, 0, 0}, b = {1, 1, 1};
  RtFloat square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  RtFloat grid[27] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1,
                      1, 2, 1, 0, 0, 2, 0, 1, 2, 0, 2, 2, 0};
  RtInt four[] = {4}, loops[] = {1}, quad[] = {0, 1, 2, 3};
  RtFloat nRGB[] = {1, 1, 1}, RGBn[] = {0.3f, 0.3f, 0.3f};
  RtFloat identity3[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  w.FrameBegin(1);
  w.Format(64, 48, 1);
  w.FrameAspectRatio(1.5f);
  w.ScreenWindow(-1, 1, -0.75f, 0.75f);
  w.CropWindow(0, 1, 0, 1);
  w.Projection("perspective", "fov", &fov, RI_NULL);
  w.Clipping(0.1f, 100);
  w.DepthOfField(8, 0.05f, 10);
  w.Shutter(0, 1);
  w.PixelVariance(0.01f);
  w.PixelSamples(2, 2);
  w.PixelFilter(RiGaussianFilter, 2, 2);
  w.Exposure(1, 2.2f);
  w.Quantize("rgba", 255, 0, 255, 0.5f);
  w.Display("out.tif", "file", "rgba", RI_NULL);
  w.Hider("hidden", RI_NULL);
  w.ColorSamples(1, nRGB, RGBn);
  w.ColorSamples(3, identity3, identity3);
  w.RelativeDetail(1);
  w.Option("limits", "integer[2] bucketsize", bucket, RI_NULL);
  w.Imager("background", RI_NULL);
  w.Declare("Kx", "uniform float");
  w.MakeTexture("a.tif", "a.tex", "periodic", "clamp", RiBoxFilter, 1, 1, "float blur", &ks,
                RI_NULL);
  w.MakeLatLongEnvironment("sky.tif", "sky.env", RiTriangleFilter, 1, 1, RI_NULL);
  w.MakeCubeFaceEnvironment("px", "nx", "py", "ny", "pz", "nz", "cube.env", 90, RiSincFilter, 1, 1,
                            RI_NULL);
  w.MakeShadow("depth.z", "depth.shd", "string compression", &name, RI_NULL);
  w.ErrorHandler(RiErrorPrint);
  w.LightSource("ambientlight", "intensity", &ks, RI_NULL);
  w.WorldBegin();
  w.ArchiveRecord("comment", "a comment");
  w.ArchiveRecord("structure", "Shaders plastic");
  w.AttributeBegin();
  w.Attribute("identifier", "string name", &name, RI_NULL);
  w.Color(red);
  w.Opacity(red);
  w.TextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1);
  w.ShadingRate(1);
  w.ShadingInterpolation("smooth");
  w.Matte(0);
  w.Bound(bound);
  w.Detail(bound);
  w.DetailRange(0, 0, 10, 20);
  w.GeometricApproximation("flatness", 0.5f);
  w.GeometricRepresentation("primitive");
  w.Sides(2);
  w.Orientation("rh");
  w.ReverseOrientation();
  w.TransformBegin();
  w.Identity();
  w.ConcatTransform(identity);
  w.Transform(identity);
  w.Perspective(45);
  w.Translate(1, 2, 3);
  w.Rotate(90, 0, 0, 1);
  w.Scale(2, 2, 2);
  w.Skew(45, 0, 1, 0, 1, 0, 0);
  w.CoordinateSystem("lamp");
  w.CoordSysTransform("lamp");
  w.TransformEnd();
  w.Surface("plastic", "Kx", &one, "Ks", &ks, RI_NULL);
  w.Displacement("bumpy", RI_NULL);
  w.Atmosphere("fog", RI_NULL);
  w.Interior("water", RI_NULL);
  w.Exterior("air", RI_NULL);
  RtLightHandle area = w.AreaLightSource("arealight", RI_NULL);
  w.Illuminate(area, 0);
  w.MotionBegin(2, 0.0, 1.0);
  w.Translate(0, 0, 0);
  w.Translate(1, 0, 0);
  w.MotionEnd();
  w.Sphere(1, -1, 1, 360, RI_NULL);
  w.Cone(1, 0.5f, 360, RI_NULL);
  w.Cylinder(1, -1, 1, 360, RI_NULL);
  w.Disk(0, 1, 360, RI_NULL);
  w.Hyperboloid(a, b, 360, RI_NULL);
  w.Paraboloid(1, 0, 1, 360, RI_NULL);
  w.Torus(1, 0.25f, 0, 360, 360, RI_NULL);
  w.Polygon(4, "P", square, RI_NULL);
  w.GeneralPolygon(1, four, "P", square, RI_NULL);
  w.PointsPolygons(1, four, quad, "P", square, RI_NULL);
  w.PointsGeneralPolygons(1, loops, four, quad, "P", square, RI_NULL);
  w.Basis(RiBezierBasis, 3, RiCatmullRomBasis, 1);
  w.Patch("bilinear", "P", square, RI_NULL);
  w.PatchMesh("bilinear", 3, "nonperiodic", 3, "nonperiodic", "P", grid, RI_NULL);
  RtInt ncurves[] = {1}, order[] = {2}, npoints[] = {2};
  RtFloat knot[] = {0, 0, 1, 1}, tmin[] = {0}, tmax[] = {1}, u[] = {0, 1}, v[] = {0, 1},
          wt[] = {1, 1};
  w.TrimCurve(1, ncurves, order, knot, tmin, tmax, npoints, u, v, wt);
  w.NuPatch(2, 2, knot, 0, 1, 2, 2, knot, 0, 1, "P", square, RI_NULL);
  RtFloat curve[12] = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0};
  RtFloat width = 0.1f;
  w.Curves("linear", 1, four, "nonperiodic", "P", curve, "constantwidth", &width, RI_NULL);
  w.Points(4, "P", square, RI_NULL);
  RtToken tags[] = {"interpolateboundary"};
  RtInt nargs[] = {0, 0};
  w.SubdivisionMesh("catmull-clark", 1, four, quad, 1, tags, nargs, nullptr, nullptr, "P", square,
                    RI_NULL);
  RtInt code[] = {1001, 0};
  RtFloat ellipsoid[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  w.Blobby(1, 2, code, 16, ellipsoid, 0, nullptr, RI_NULL);
  RtString archive[] = {"teapot.rib"};
  w.Procedural(archive, bound, RiProcDelayedReadArchive, nullptr);
  w.Geometry("teapot", RI_NULL);
  w.SolidBegin("union");
  w.SolidBegin("primitive");
  w.Sphere(1, -1, 1, 360, RI_NULL);
  w.SolidEnd();
  w.SolidEnd();
  RtObjectHandle object = w.ObjectBegin();
  w.Polygon(3, "P", square, RI_NULL);
  w.ObjectEnd();
  w.ObjectInstance(object);
  w.ReadArchive("teapot.rib", nullptr, RI_NULL);
  w.AttributeEnd();
  w.WorldEnd();
  w.FrameEnd();
}

// Every request the writer has, in both encodings: convert to either
// encoding and print give back the writer's own bytes, and check finds the
// stream clean.
TEST(QuastorRib, EveryRequestComesThroughUnchanged) {
  const std::string ascii = TemporaryPath("every.rib"), binary = TemporaryPath("every-binary.rib");
  {
    // The braces end the writer's life before the file is read below; until then, part of the
    // output may still be held back in a buffer.
    RibWriter writer(ascii.c_str(), RI_NULL);
    WriteEveryRequest(writer);
  }
  {
    RtInt on = 1;
    RibWriter writer(binary.c_str(), "binary", &on, RI_NULL);
    WriteEveryRequest(writer);
  }
  const std::string asciiBytes = ReadFile(ascii), binaryBytes = ReadFile(binary);
  struct Case {
    std::string arguments;
    // A reference to one of the two strings read above, which outlive the table.
    const std::string& expected;
  };
  // Covers all four pairings of input and output encoding, so conversion to the encoding a file
  // already has must change nothing either. print without indentation has to give the ASCII bytes
  // for both inputs.
  const Case cases[] = {
      {"convert --ascii " + binary, asciiBytes}, {"convert --binary " + ascii, binaryBytes},
      {"convert --ascii " + ascii, asciiBytes},  {"convert --binary " + binary, binaryBytes},
      {"print --indent 0 " + ascii, asciiBytes}, {"print --indent 0 " + binary, asciiBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(test::Legible(c.expected), test::Legible(run.out));
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
  }
  // Both files go through check in a single run, so one report about either of them would fail the
  // test.
  const ToolRun check = RunTool("check " + ascii + " " + binary);
  EXPECT_EQ("", check.out + check.err);
  EXPECT_EQ(0, check.status);
}

#ifdef SHADERTEST_PATH
// The test scene as shadertest writes it, through the binary encoding and
// back, byte for byte.
TEST(QuastorRibConvert, ShadertestThroughBinaryAndBack) {
  const std::string shadertest = std::string("'") + SHADERTEST_PATH + "'";
  const std::string tool = std::string("'") + QUASTOR_RIB_PATH + "'";
  const std::string golden = ReadFile(SHADERTEST_GOLDEN);
  const std::string binary = Shell(shadertest + " | " + tool + " convert --binary");
  // Shows that the middle step really changed the encoding. Without this, a convert that ignored
  // --binary would pass the round trip.
  EXPECT_NE(golden, binary);
  // C8 01 begins a float array of one value, the binary form of the bracketed number after "Ka".
  EXPECT_NE(std::string::npos, binary.find("Surface \"brick\" \"Ka\" \xC8\x01")) << binary;
  EXPECT_EQ(golden,
            Shell(shadertest + " | " + tool + " convert --binary | " + tool + " convert --ascii"));
}
#endif

// The path-tracing scene (requests of RIB after the 3.2 binding, handles by
// name, reference parameters): what the C binding writes is the golden file
// in both encodings, and converting it through either encoding and back
// gives the same bytes, handles and all.
TEST(QuastorRibConvert, PathTracingSceneThroughBothEncodings) {
  const std::string golden = ReadFile(PATH_TRACING_GOLDEN);
  const std::string ascii = WriteTemporary("path_tracing.rib", golden);
  const ToolRun binary = RunTool("convert --binary " + ascii);
  EXPECT_EQ("", binary.err);
  EXPECT_EQ(0, binary.status);
  EXPECT_NE(golden, binary.out);
  const ToolRun back = RunTool("convert --ascii", binary.out);
  EXPECT_EQ(golden, back.out);
  EXPECT_EQ("", back.err);
  EXPECT_EQ(0, back.status);
#ifdef PATH_TRACING_PATH
  const std::string written = TemporaryPath("written.rib");
  ASSERT_EQ(0, std::system((std::string("'") + PATH_TRACING_PATH + "' '" + written + "'").c_str()));
  EXPECT_EQ(golden, ReadFile(written));
  const std::string writtenBinary = TemporaryPath("written.bin.rib");
  ASSERT_EQ(0, std::system(
                   (std::string("'") + PATH_TRACING_PATH + "' '" + writtenBinary + "' binary").c_str()));
  EXPECT_EQ(binary.out, ReadFile(writtenBinary));
#endif
}

// Several inputs make one stream with one header; comments, structure
// comments and requests the library has no operation for all come through,
// in either encoding.
TEST(QuastorRibConvert, InputsInOrderWithEverythingKept) {
  const std::string first = WriteTemporary("first.rib", std::string(ribHeader) +
                                                            "# first input\n"
                                                            "Declare \"roughness\" \"float\"\n"
                                                            "WorldBegin\n");
  const std::string second = WriteTemporary(
      "second.rib", std::string(ribHeader) +
                        "##Shaders diffuse\n"
                        "Frob \"diffuse\" \"d\" \"float roughness\" [1] \"int n\" [2]\n"
                        "Texture \"tex\" \"string file\" [\"a.tex\"] 0.5 -2\n"
                        "WorldEnd\n");
  const std::string expected = std::string(ribHeader) +
                               "# first input\n"
                               "Declare \"roughness\" \"float\"\n"
                               "WorldBegin\n"
                               "##Shaders diffuse\n"
                               "Frob \"diffuse\" \"d\" \"float roughness\" [1] \"int n\" [2 ]\n"
                               "Texture \"tex\" \"string file\" [\"a.tex\"] 0.5 -2\n"
                               "WorldEnd\n"
                               "\n";
  const ToolRun ascii = RunTool("convert " + first + " " + second);
  EXPECT_EQ(expected, ascii.out);
  EXPECT_EQ("", ascii.err);
  EXPECT_EQ(0, ascii.status);

  const ToolRun binary = RunTool("convert --binary " + first + " - ", ReadFile(second));
  EXPECT_NE(std::string::npos,
            binary.out.find("Frob \"diffuse\" \"d\" \"float roughness\" \xC8\x01?\x80"));
  const ToolRun back = RunTool("convert --ascii", binary.out);
  EXPECT_EQ(expected, back.out);
  EXPECT_EQ("", binary.err + back.err);
  EXPECT_EQ(0, binary.status + back.status);
}

// Each input beside the whole output, the messages and the status of
// convert.
TEST(QuastorRibConvert, InputBytesToOutputBytes) {
  // A bicubic mesh of 5 x 4 points: 1 x 1 segments with steps 3 (4 varying
  // values), 2 x 1 with steps 1 (6).
  const std::string mesh =
      "PatchMesh \"bicubic\" 5 \"nonperiodic\" 4 \"nonperiodic\" \"Pz\" "
      "[0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19] ";
  struct Case {
    const char* why;
    const char* arguments;
    std::string input;
    std::string output;  // after the header
    const char* messages;
    int status;
  };
  const Case cases[] = {
      {"steps set in an attribute block end with it", "convert",
       "AttributeBegin\nBasis \"b-spline\" 1 \"b-spline\" 1\nAttributeEnd\n" + mesh +
           "\"varying float t\" [1 2 3 4]\n",
       "AttributeBegin\nBasis \"b-spline\" 1 \"b-spline\" 1\nAttributeEnd\n" + mesh +
           "\"varying float t\" [1 2 3 4]\n",
       "", 0},
      {"a frame block restores the steps before it", "convert",
       "Basis \"b-spline\" 1 \"b-spline\" 1\nFrameBegin 1\nBasis \"bezier\" 3 \"bezier\" 3\n"
       "FrameEnd\n" +
           mesh + "\"varying float t\" [1 2 3 4 5 6]\n",
       "Basis \"b-spline\" 1 \"b-spline\" 1\nFrameBegin 1\nBasis \"bezier\" 3 \"bezier\" 3\n"
       "FrameEnd\n" +
           mesh + "\"varying float t\" [1 2 3 4 5 6]\n",
       "", 0},
      {"a world block restores the steps, for curves too", "convert",
       "WorldBegin\nBasis \"bezier\" 3 \"b-spline\" 1\nWorldEnd\n"
       "Curves \"cubic\" [7] \"nonperiodic\" \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0] "
       "\"width\" [0.25 0.5 0.75]\n",
       "WorldBegin\nBasis \"bezier\" 3 \"b-spline\" 1\nWorldEnd\n"
       "Curves \"cubic\"[7 ] \"nonperiodic\"  \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0] "
       "\"width\" [0.25 0.5 0.75]\n",
       "", 0},
      {"the v step is the fourth argument of Basis", "convert",
       "Basis \"b-spline\" 1 \"bezier\" 3\n"
       "Curves \"cubic\" [5] \"nonperiodic\" \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0] \"width\" [1 "
       "2]\n",
       "Basis \"b-spline\" 1 \"bezier\" 3\n"
       "Curves \"cubic\"[5 ] \"nonperiodic\"  \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0] \"width\" [1 "
       "2]\n",
       "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ToolRun run = RunTool(c.arguments, c.input);
    EXPECT_EQ(std::string(ribHeader) + c.output + "\n", run.out);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ(c.status, run.status);
  }
}

// Every value of the input is in the output, or a message names what was
// left out and the status is 1; writer messages count as well. The input
// cannot change the output's encoding: a "rib" option is kept as a request.
TEST(QuastorRibConvert, EveryValueIsWrittenOrReported) {
  const std::string nupatch =
      "NuPatch 2 2 [0 0 1 1] 1e-07 1 2 2 [0 0 1 1] 0.0078125 0.5 \"P\" [0 0 0 1 0 0 0 1 0 1 1 0]\n";
  const std::string nupatchOut =
      "NuPatch 2 2 [0 0 1 1] 1e-07 1.000000 2 2 [0 0 1 1] 0.0078125 0.500000  "
      "\"P\" [0 0 0 1 0 0 0 1 0 1 1 0]\n";
  const std::string translateBinary =
      "Translate " + test::FromHex("A4 3F 80 00 00 A4 40 00 00 00 A4 40 40 00 00") + "\n";
  struct Case {
    const char* arguments;
    std::string input;
    std::string output;  // after the header
    const char* messages;
  };
  const Case cases[] = {
      // Values beyond the class counts, on a primitive, a shader and an
      // attribute.
      {"convert", "Sphere 1 -1 1 360 \"constant float Kd\" [0.5 0.5 0.7]\n",
       "Sphere 1 -1 1 360 \"constant float Kd\" [0.5]\n",
       "-:1: Sphere: parameter \"constant float Kd\" holds 3 values where its class counts take 1: "
       "2 left out\n"},
      {"print",
       "Surface \"plastic\" \"Kd\" [0.5 0.6 0.7]\n"
       "Attribute \"user\" \"string names\" [\"a\" \"b\" \"c\"]\n",
       "Surface \"plastic\" \"Kd\" [0.5]\nAttribute \"user\" \"string names\" [\"a\"]\n",
       "-:1: Surface: parameter \"Kd\" holds 3 values where its class counts take 1: 2 left out\n"
       "-:2: Attribute: parameter \"string names\" holds 3 values where its class counts take 1: 2 "
       "left out\n"},
      // ColorSamples and the texture-making statements with their lists.
      {"convert",
       "ColorSamples [1 0 0 0 1 0] [0.5 0 0 0 0.5 0]\n"
       "MakeTexture \"a.tif\" \"a.tex\" \"periodic\" \"clamp\" \"box\" 1 1 \"float blur\" [0.5]\n"
       "MakeLatLongEnvironment \"s.tif\" \"s.env\" \"gaussian\" 2 2 \"string wrap\" [\"clamp\"]\n"
       "MakeCubeFaceEnvironment \"px\" \"nx\" \"py\" \"ny\" \"pz\" \"nz\" \"c.env\" 90 \"sinc\" 1 1 "
       "\"float fov\" [95]\n"
       "MakeShadow \"d.z\" \"d.shd\" \"string compression\" [\"zip\"]\n",
       "ColorSamples [1 0 0 0 1 0] [0.5 0 0 0 0.5 0]\n"
       "MakeTexture \"a.tif\" \"a.tex\" \"periodic\" \"clamp\" \"box\" 1 1 \"float blur\" [0.5]\n"
       "MakeLatLongEnvironment \"s.tif\" \"s.env\" \"gaussian\" 2 2 \"string wrap\" [\"clamp\"]\n"
       "MakeCubeFaceEnvironment \"px\" \"nx\" \"py\" \"ny\" \"pz\" \"nz\" \"c.env\" 90 \"sinc\" 1 1 "
       "\"float fov\" [95]\n"
       "MakeShadow \"d.z\" \"d.shd\" \"string compression\" [\"zip\"]\n",
       ""},
      // A statement the writer refuses: its message counts.
      {"convert", "ColorSamples [] []\nSides 1\n", "Sides 1\n",
       "libquastor error: ColorSamples needs 1 or more samples, not 0: not written\n"},
      // Only the writer's own header line is dropped, and only before
      // anything else of the input.
      {"convert", "WorldBegin\n##RenderMan RIB-Structure 1.0 Entity\nWorldEnd\n",
       "WorldBegin\n##RenderMan RIB-Structure 1.0 Entity\nWorldEnd\n", ""},
      {"convert", "Sides 1\n##RenderMan RIB-Structure 1.0\n",
       "Sides 1\n##RenderMan RIB-Structure 1.0\n", ""},
      {"convert", "##RenderMan RIB-Structure 1.0 Entity\nSides 1\n",
       "##RenderMan RIB-Structure 1.0 Entity\nSides 1\n", ""},
      // NuPatch ranges keep their value, in either encoding.
      {"convert", nupatch, nupatchOut, ""},
      // "rib" options are requests of the stream, never the tool's encoding.
      {"convert", "Option \"rib\" \"binary\" [1]\nTranslate 1 2 3\n",
       "Option \"rib\" \"binary\" [1 ]\nTranslate 1 2 3 \n", ""},
      {"print", "WorldBegin\nOption \"RIB\" \"binary\" [1]\nTranslate 1 2 3\nWorldEnd\n",
       "WorldBegin\n  Option \"RIB\" \"binary\" [1 ]\n  Translate 1 2 3 \nWorldEnd\n", ""},
      {"convert --binary", "Option \"rib\" \"binary\" [0]\nTranslate 1 2 3\n",
       "Option \"rib\" \"binary\" [0 ]\n" + translateBinary, ""},
      // Kept as written, whatever parameters they hold.
      {"convert", "Option \"rib\" \"format\" \"binary\"\nTranslate 1 2 3\n",
       "Option \"rib\" \"format\" \"binary\"\nTranslate 1 2 3 \n", ""},
      {"print", "Option \"RIB\" \"format\" \"binary\" \"binary\" [1]\nTranslate 1 2 3\n",
       "Option \"RIB\" \"format\" \"binary\" \"binary\" [1 ]\nTranslate 1 2 3 \n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " < " + c.input);
    const ToolRun run = RunTool(c.arguments, c.input);
    EXPECT_EQ(test::Legible(std::string(ribHeader) + c.output + "\n"), test::Legible(run.out));
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ(c.messages[0] == '\0' ? 0 : 1, run.status);
  }
  // The ranges stay text through the binary encoding, and keep their value.
  const ToolRun binary = RunTool("convert --binary", nupatch);
  const ToolRun back = RunTool("convert", binary.out);
  EXPECT_EQ(std::string(ribHeader) + nupatchOut + "\n", back.out);
  EXPECT_EQ("", binary.err + back.err);
  EXPECT_EQ(0, binary.status + back.status);
}

// A binary definition may name a request anything. A name that would not
// read back as that one request (one that holds a newline and another
// request, spaces, quotes, or is empty or a number) is left out with a
// message that shows its bytes escaped; any other is kept.
TEST(QuastorRibConvert, RequestNamesReadBackAsThemselves) {
  struct Case {
    std::string name;   // given by the definition of request code 0
    const char* shown;  // in the message; null: the request is kept
  };
  const Case cases[] = {
      {"Frob_2", nullptr},
      {"Frob\x07", "\"Frob\\x07\""},
      {"X\nWorldEnd", "\"X\\nWorldEnd\""},
      {"Sphere 1 2 3 4", "\"Sphere 1 2 3 4\""},
      {"", "\"\""},
      {"12", "\"12\""},
      {"inf", "\"inf\""},
      {"nan", "\"nan\""},
      {"a[1]", "\"a[1]\""},
  };
  for (const Case& c : cases) {
    const std::string definition =
        std::string("\xCC") + '\0' + static_cast<char>(0x90 + c.name.size()) + c.name;
    const std::string input = definition + "\xA6" + '\0' + " 1\nSides 1\n";
    for (const char* command : {"convert", "print"}) {
      SCOPED_TRACE(std::string(command) + " < " + test::Legible(input));
      const ToolRun run = RunTool(command, input);
      const std::string kept = c.shown == nullptr ? c.name + " 1\n" : "";
      EXPECT_EQ(test::Legible(std::string(ribHeader) + kept + "Sides 1\n\n"),
                test::Legible(run.out));
      // A name that would not read back as itself is no definition: the
      // code stays undefined, and so does the request that uses it.
      EXPECT_EQ(c.shown == nullptr
                    ? ""
                    : std::string("-: byte 0: request code 0 defined as ") + c.shown +
                          ", which is no request name\n-: byte " +
                          std::to_string(definition.size()) +
                          ": undefined request code 0\n-:1: value outside any request\n",
                run.err);
      EXPECT_EQ(c.shown == nullptr ? 0 : 1, run.status);
    }
  }
}

// The names in directory, sorted, without "." and "..".
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Removes directory and everything in it (files only).
void RemoveDirectory(const std::string& directory) {
  for (const std::string& name : Entries(directory)) unlink((directory + "/" + name).c_str());
  rmdir(directory.c_str());
}

// The output of -o is written beside its name and renamed once complete,
// with the permissions a new file gets under the umask; nothing else is left
// in the directory. An output that is standard input's file is refused
// before anything is written.
TEST(QuastorRibConvert, OutputFileAppearsWhenComplete) {
  const std::string scene = ReadFile(SHADERTEST_GOLDEN);
  const std::string tool = std::string("'") + QUASTOR_RIB_PATH + "'";
  struct Case {
    const char* umask;
    const char* options;
    mode_t mode;
  };
  const Case cases[] = {{"022", "", 0644}, {"077", "", 0600}, {"027", "--gzip ", 0640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + "umask " + c.umask);
    const std::string directory = TemporaryPath("output");
    ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
    const std::string in = directory + "/in.rib", out = directory + "/out.rib";
    std::ofstream(in, std::ios::binary) << scene;
    std::ofstream(out) << "earlier\n";
    ASSERT_EQ(0, chmod(out.c_str(), 0666));
    const std::string command = "umask " + std::string(c.umask) + "; " + tool + " convert " +
                                c.options + "-o '" + out + "' '" + in + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ(scene, c.options[0] == '\0' ? ReadFile(out) : Gunzip(out));
    struct stat status;
    ASSERT_EQ(0, stat(out.c_str(), &status));
    EXPECT_EQ(c.mode, status.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{"in.rib", "out.rib"}), Entries(directory));
    RemoveDirectory(directory);
  }

  const std::string stdinFile = WriteTemporary("standard-input.rib", "WorldBegin\nWorldEnd\n");
  const std::string unknown = RunTool("convert --fast").err;
  const std::string usage = unknown.substr(unknown.find("usage:"));
  for (const char* inputs : {"", " -", " - " SHADERTEST_GOLDEN}) {
    SCOPED_TRACE(inputs);
    const std::string err = TemporaryPath("guard.err");
    const int status = std::system((tool + " convert -o '" + stdinFile + "'" + inputs + " <'" +
                                    stdinFile + "' 2>'" + err + "'")
                                       .c_str());
    EXPECT_EQ(2, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ("quastor-rib: the output " + stdinFile + " is also an input (standard input)\n" + usage,
              ReadFile(err));
    EXPECT_EQ("WorldBegin\nWorldEnd\n", ReadFile(stdinFile)) << "standard input was overwritten";
  }
}

// A conversion whose output cannot be written whole (here: beyond the file
// size limit, 1 KiB) leaves the output's name as it was, and no temporary
// file; the message names the output as given.
TEST(QuastorRibConvert, FailedOutputLeavesTheNameAsItWas) {
  std::string input;
  for (int i = 0; input.size() < 200000; ++i) {
    input += "Translate " + std::to_string(i * 7919 % 1000003) + " " +
             std::to_string(i * 104729 % 999983) + " " + std::to_string(i) + "\n";
  }
  const std::string tool = std::string("'") + QUASTOR_RIB_PATH + "'";
  struct Case {
    const char* options;
    const char* message;  // after the output's name, or alone
  };
  const Case cases[] = {
      {"", "\" failed: File too large\n"},
      {"--gzip ", "quastor-rib: writing the compressed output: File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string directory = TemporaryPath("failed");
    ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
    const std::string in = directory + "/in.rib", out = directory + "/out.rib",
                      err = directory + "/err";
    std::ofstream(in, std::ios::binary) << input;
    std::ofstream(out) << "earlier\n";
    const int status = std::system(("trap '' XFSZ; ulimit -f 2; " + tool + " convert " + c.options +
                                    "-o '" + out + "' '" + in + "' 2>'" + err + "'")
                                       .c_str());
    EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(c.options[0] == '\0'
                  ? "libquastor error: writing \"" + out + c.message
                  : std::string(c.message),
              ReadFile(err));
    EXPECT_EQ("earlier\n", ReadFile(out));
    EXPECT_EQ((std::vector<std::string>{"err", "in.rib", "out.rib"}), Entries(directory));
    RemoveDirectory(directory);
  }
}

// A conversion ended by a signal leaves the output's name as it was, and no
// temporary file. The input comes through a FIFO this test feeds: once more
// than a pipe holds has been written, the tool is converting, with its
// temporary output open; then the signal comes, and the FIFO is still open,
// so the tool cannot have finished.
TEST(QuastorRibConvert, InterruptedOutputLeavesNothingBehind) {
  std::string input;
  while (input.size() < (4u << 20)) input += "Translate 1.25 2.5 3.75\nSphere 1 -1 1 360\n";
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string directory = TemporaryPath("interrupted");
    ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
    const std::string fifo = directory + "/in.rib", out = directory + "/out.rib";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::ofstream(out) << "earlier\n";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int caught : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(caught, SIG_DFL);
      execl(QUASTOR_RIB_PATH, "quastor-rib", "convert", "-o", out.c_str(), fifo.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const int feed = open(fifo.c_str(), O_WRONLY);  // once the tool has it open
    ASSERT_GE(feed, 0);
    size_t written = 0;
    while (written < input.size()) {
      const ssize_t put = write(feed, input.data() + written, input.size() - written);
      ASSERT_GT(put, 0);
      written += static_cast<size_t>(put);
    }
    const std::vector<std::string> during = Entries(directory);
    ASSERT_EQ(3u, during.size());
    EXPECT_EQ(0u, during[0].rfind(".out.rib.", 0)) << during[0];
    ASSERT_EQ(0, kill(child, signal));
    close(feed);
    int status;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ((std::vector<std::string>{"in.rib", "out.rib"}), Entries(directory));
    EXPECT_EQ("earlier\n", ReadFile(out));
    RemoveDirectory(directory);
  }
}

// Compressed output is a gzip file of exactly the plain output, and the
// tool reads it back.
TEST(QuastorRibConvert, GzipOutputReadsBack) {
  const std::string input = WriteTemporary("scene.rib", ReadFile(SHADERTEST_GOLDEN));
  for (const char* encoding : {"--ascii", "--binary"}) {
    SCOPED_TRACE(encoding);
    const std::string plain = RunTool(std::string("convert ") + encoding + " " + input).out;
    const std::string gz = TemporaryPath("scene.rib.gz");
    const ToolRun compressed =
        RunTool(std::string("convert --gzip ") + encoding + " -o " + gz + " " + input);
    EXPECT_EQ("", compressed.out + compressed.err);
    EXPECT_EQ(0, compressed.status);
    EXPECT_EQ("\x1f\x8b", ReadFile(gz).substr(0, 2));
    EXPECT_EQ(plain, Gunzip(gz));
    EXPECT_EQ(ReadFile(SHADERTEST_GOLDEN), RunTool("convert " + gz).out);
    // gzip itself takes it as one whole member, where it is installed.
    if (std::system("command -v gzip >/dev/null 2>&1") == 0) {
      EXPECT_EQ(0, std::system(("gzip -t " + gz).c_str()));
    }
    for (const char* level : {"0", "1", "9"}) {
      SCOPED_TRACE(level);
      const ToolRun leveled =
          RunTool(std::string("convert --gzip-level ") + level + " " + encoding + " -o " + gz +
                  " " + input);
      EXPECT_EQ(0, leveled.status);
      EXPECT_EQ(plain, Gunzip(gz));
    }
    // To standard output as well.
    EXPECT_EQ(plain, Gunzip(WriteTemporary(
                         "stdout.gz",
                         RunTool(std::string("convert --gzip ") + encoding + " " + input).out)));
  }
}

// Nested blocks indent by level; an End stands at its Begin's margin, and
// comments and raw requests at the level they are in.
TEST(QuastorRibPrint, IndentsNestedBlocks) {
  const std::string input = std::string(ribHeader) +
                            "FrameBegin 1\n"
                            "Format 64 48 1\n"
                            "WorldBegin\n"
                            "# lit\n"
                            "AttributeBegin\n"
                            "TransformBegin\n"
                            "Translate 0 0 1\n"
                            "Sphere 1 -1 1 360\n"
                            "TransformEnd\n"
                            "Bxdf \"diffuse\" \"d\"\n"
                            "AttributeEnd\n"
                            "WorldEnd\n"
                            "FrameEnd\n";
  struct Case {
    const char* arguments;
    const char* unit;  // one level of indentation
  };
  const Case cases[] = {{"print", "  "}, {"print --indent 4", "    "}, {"print --indent 0", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The margins are built from the unit, so one expected text serves the three widths. The depth
    // reaches four: frame, world, attribute and transform block.
    const std::string one = c.unit, two = one + one, three = two + one, four = three + one;
    // The Translate line gains a space at its end that the input does not have, since print writes
    // requests anew and does not copy their lines.
    const std::string expected = std::string(ribHeader) + "FrameBegin 1\n" + one +
                                 "Format 64 48 1\n" + one + "WorldBegin\n" + two + "# lit\n" + two +
                                 "AttributeBegin\n" + three + "TransformBegin\n" + four +
                                 "Translate 0 0 1 \n" + four + "Sphere 1 -1 1 360\n" + three +
                                 "TransformEnd\n" + three + "Bxdf \"diffuse\" \"d\"\n" + two +
                                 "AttributeEnd\n" + one + "WorldEnd\n" + "FrameEnd\n" + "\n";
    const ToolRun run = RunTool(c.arguments, input);
    EXPECT_EQ(expected, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
  }
}

// Blocks deeper than 32 levels indent no further: the output stays within
// a fixed number of bytes a request of the input.
TEST(QuastorRibPrint, IndentationStopsAtThirtyTwoLevels) {
  constexpr int depth = 40;
  std::string input, expected = ribHeader;
  for (int level = 0; level < depth; ++level) {
    input += "AttributeBegin\n";
    expected += std::string(3 * std::min(level, 32), ' ') + "AttributeBegin\n";
  }
  input += "Sides 1\n";
  expected += std::string(3 * 32, ' ') + "Sides 1\n";
  for (int level = depth - 1; level >= 0; --level) {
    input += "AttributeEnd\n";
    expected += std::string(3 * std::min(level, 32), ' ') + "AttributeEnd\n";
  }
  const ToolRun run = RunTool("print --indent 3", input);
  EXPECT_EQ(expected + "\n", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
}

// An End without its Begin stays at the margin, and the blocks after it
// indent as they would without it; print checks nothing.
TEST(QuastorRibPrint, UnmatchedEndsStayAtTheMargin) {
  struct Case {
    const char* input;
    const char* printed;  // after the header
  };
  const Case cases[] = {
      {"AttributeEnd\nWorldBegin\nAttributeEnd\nAttributeEnd\nSides 1\n",
       "AttributeEnd\nWorldBegin\nAttributeEnd\nAttributeEnd\nSides 1\n\n"},
      {"AttributeEnd\nTransformEnd\nWorldBegin\nSphere 1 -1 1 360\nWorldEnd\n",
       "AttributeEnd\nTransformEnd\nWorldBegin\n  Sphere 1 -1 1 360\nWorldEnd\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ToolRun run = RunTool("print", c.input);
    EXPECT_EQ(std::string(ribHeader) + c.printed, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
  }
}

// Binary input prints as ASCII.
TEST(QuastorRibPrint, BinaryInputPrintsAsText) {
  // The binary stream is made by the tool itself from the golden text, so without indentation
  // print must return exactly that text.
  const std::string golden = ReadFile(SHADERTEST_GOLDEN);
  const std::string binary = RunTool("convert --binary", golden).out;
  const ToolRun run = RunTool("print --indent 0", binary);
  EXPECT_EQ(golden, run.out);
  EXPECT_EQ(0, run.status);
}

// Each stream beside every report it gets and the status (1 with reports,
// 0 without); read from standard input ("-").
TEST(QuastorRibCheck, ReportsEachFaultWithItsLine) {
  struct Case {
    std::string input;
    const char* messages;
  };
  const Case cases[] = {
      {"WorldBegin\nAttributeBegin\nTransformBegin\nAttributeEnd\nAttributeEnd\nWorldEnd\n",
       "-:4: error: AttributeEnd: TransformBegin of line 3 not ended\n"
       "-:5: error: AttributeEnd: no AttributeBegin to end\n"},
      {"FrameBegin 1\nWorldBegin\nAttributeBegin\n",
       "-:3: error: AttributeBegin: not ended\n"
       "-:2: error: WorldBegin: not ended\n"
       "-:1: error: FrameBegin: not ended\n"},
      {"Format 64 48 1\nSphere 1 -1 1 360\n"
       "ObjectBegin 1\nSphere 1 -1 1 360\nObjectEnd\n"
       "WorldBegin\nFormat 64 48 1\nObjectInstance 1\nWorldEnd\n",
       "-:2: error: Sphere: a primitive, not allowed outside a world block\n"
       "-:7: error: Format: an option, not allowed in a world block\n"},
      // A stream whose first primitive comes before any option, WorldBegin
      // or FrameBegin is an archive of world-level content from there on:
      // its primitives stand where they may, but options, frames and worlds
      // do not; nothing is left open at its end.
      {"Sphere 1 -1 1 360\n"
       "ObjectBegin 1\nSphere 1 -1 1 360\nObjectEnd\n"
       "WorldBegin\nFormat 64 48 1\nObjectInstance 1\nWorldEnd\n",
       "-:5: error: WorldBegin: not allowed in an archive of world-level content\n"
       "-:6: error: Format: an option, not allowed in a world block\n"},
      {"AttributeBegin\nFrameBegin 1\nWorldBegin\nWorldEnd\nFrameEnd\nAttributeEnd\n",
       "-:2: error: FrameBegin: not allowed in an attribute block\n"
       "-:3: error: WorldBegin: not allowed in an attribute block\n"},
      {"WorldBegin\nObjectBegin 1\nObjectBegin 2\nObjectEnd\nObjectEnd\nWorldEnd\n",
       "-:3: error: ObjectBegin: not allowed in an object block\n"},
      {"WorldBegin\n"
       "MotionBegin [0 1]\nTranslate 0 0 0\nRotate 90 0 0 1\nTranslate 1 0 0\nMotionEnd\n"
       "MotionBegin [0 1]\nSides 2\nSides 1\nMotionEnd\n"
       "MotionBegin [0 1]\nSphere 1 -1 1 360\nSphere 2 -2 2 360\nMotionEnd\n"
       "WorldEnd\n",
       "-:4: error: Rotate: differs from the motion block's Translate\n"
       "-:6: error: MotionEnd: the motion block holds 3 requests for 2 times\n"
       "-:8: error: Sides: not allowed in a motion block\n"
       "-:9: error: Sides: not allowed in a motion block\n"},
      {"WorldBegin\n"
       "SolidBegin \"xor\"\nSphere 1 -1 1 360\nSolidEnd\n"
       "PointsPolygons [3] [0 1 2] \"Cs\" [1 0 0 1 0 0 1 0 0]\n"
       "Frob \"diffuse\" \"d\"\n"
       "WorldEnd\n",
       "-:2: error: SolidBegin: unknown solid operation \"xor\"\n"
       "-:5: error: PointsPolygons: no \"P\" or \"Pw\" parameter: the primitive has no positions\n"
       "-:6: error: Frob: unknown request\n"},
      // What the parser finds is reported the same way, and counts.
      {"WorldBegin\nSurface \"plastic\" \"Kx\" [1]\nSphere 1 -1 1\nTranslate 1 2 \"x\"\n"
       "Polygon \"P\" [0 0 0 1 0 0 1 1]\n"
       "PointsPolygons [3] [0 1 2] \"P\" [0 0 0 1 0 0] \"Cs\" [1]\nWorldEnd\n",
       "-:2: error: Surface: undeclared parameter \"Kx\" left out\n"
       "-:3: error: Sphere: takes 4 arguments and a parameter list (a float, a float, a float, a float), "
       "not 3\n"
       "-:4: error: Translate: argument 3 must be a float, not a string\n"
       "-:5: error: Polygon: \"P\" holds 8 values, not a whole number of vertices\n"
       "-:6: error: PointsPolygons: parameter \"P\" needs 9 values, not 6\n"},
      // A binary request is placed by its byte offset: here a defined
      // request (code 0) for WorldBegin, used at byte 13.
      {std::string("\xCC\x00\x9AWorldBegin\xA6\x00", 15), "-: byte 13: error: WorldBegin: not ended\n"},
      // More values than the primitive's class counts take, as the writer
      // counts them (a cubic curve of 7 vertices is one uniform value set,
      // 3 varying ones); constant is always one set. Too few the parser
      // refuses.
      {"WorldBegin\n"
       "PointsPolygons [3] [0 1 2] \"P\" [0 0 0 1 0 0 0 1 0 1 1 1]\n"
       "Sphere 1 -1 1 360 \"constant float c\" [1 2] \"varying float v\" [1 2 3 4]\n"
       "Declare \"w\" \"uniform float\"\n"
       "Curves \"cubic\" [7] \"nonperiodic\" \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0] "
       "\"w\" [1 2] \"varying float t\" [1 2 3 4]\n"
       "Basis \"bezier\" 3 \"b-spline\" 1\n"
       "Curves \"cubic\" [7] \"nonperiodic\" \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0] "
       "\"varying float t\" [1 2 3 4 5 6]\n"
       "WorldEnd\n",
       "-:2: error: PointsPolygons: parameter \"P\" holds 12 values where its class counts take 9\n"
       "-:3: error: Sphere: parameter \"constant float c\" holds 2 values where its class counts take 1\n"
       "-:5: error: Curves: parameter \"w\" holds 2 values where its class counts take 1\n"
       "-:5: error: Curves: parameter \"varying float t\" holds 4 values where its class counts take 3\n"
       "-:7: error: Curves: parameter \"varying float t\" holds 6 values where its class counts take 5\n"},
      // Binary values are counted too: a float array of 12 for a triangle's
      // "Cs" (9), in a Polygon called by a defined request at byte 21.
      {std::string("WorldBegin\n\xCC\x01\x97Polygon\xA6\x01\x91P\xC8\x09") +
           std::string(36, '\0') + "\x92" "Cs\xC8\x0C" + std::string(48, '\0') + "WorldEnd\n",
       "-: byte 21: error: Polygon: parameter \"Cs\" holds 12 values where its class counts take 9\n"},
      // The options of path-tracing renderers stand before the world and
      // outside an inline archive; their plugins stand in a world, an
      // object or an inline archive, as primitives do.
      {"Format 64 48 1\nBxdf \"diffuse\" \"b\"\nPattern \"noise\" \"n\"\nLight \"rect_light\" \"l\"\n"
       "Displace \"bump\" \"d\"\nShader \"co\" \"s\"\n"
       "ArchiveBegin \"a\"\nIntegrator \"path_tracer\" \"i\"\nSphere 1 -1 1 360\nBxdf \"diffuse\" \"b\"\n"
       "ArchiveEnd\n"
       "ObjectBegin \"o\"\nBxdf \"diffuse\" \"b\"\nSphere 1 -1 1 360\nObjectEnd\n"
       "WorldBegin\nIntegrator \"path_tracer\" \"i\"\nDisplayFilter \"f\" \"f\"\nSampleFilter \"s\" \"s\"\n"
       "DisplayChannel \"varying color diffuse\"\nCamera \"fisheye\"\nPixelSampleImager \"p\"\n"
       "VolumePixelSamples 2 2\nPattern \"noise\" \"n\"\nLight \"rect_light\" \"l2\"\n"
       "Displace \"bump\" \"d\"\nShader \"co\" \"s\"\n"
       "MotionBegin [0 1]\nProcedural2 \"DelayedReadArchive2\" \"SimpleBound\" "
       "\"string filename\" [\"a.rib\"] \"float[6] bound\" [0 1 0 1 0 1]\n"
       "Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" "
       "\"string filename\" [\"a.rib\"] \"float[6] bound\" [0 1 0 1 0 1]\nMotionEnd\nWorldEnd\n"
       "Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" "
       "\"string filename\" [\"a.rib\"] \"float[6] bound\" [0 1 0 1 0 1]\n",
       "-:2: error: Bxdf: a shading or light plugin, not allowed outside a world block\n"
       "-:3: error: Pattern: a shading or light plugin, not allowed outside a world block\n"
       "-:4: error: Light: a shading or light plugin, not allowed outside a world block\n"
       "-:5: error: Displace: a shading or light plugin, not allowed outside a world block\n"
       "-:6: error: Shader: a shading or light plugin, not allowed outside a world block\n"
       "-:8: error: Integrator: an option, not allowed in an archive block\n"
       "-:17: error: Integrator: an option, not allowed in a world block\n"
       "-:18: error: DisplayFilter: an option, not allowed in a world block\n"
       "-:19: error: SampleFilter: an option, not allowed in a world block\n"
       "-:20: error: DisplayChannel: an option, not allowed in a world block\n"
       "-:21: error: Camera: an option, not allowed in a world block\n"
       "-:22: error: PixelSampleImager: an option, not allowed in a world block\n"
       "-:23: error: VolumePixelSamples: an option, not allowed in a world block\n"
       "-:29: error: Procedural2: not allowed in a motion block\n"
       "-:30: error: Procedural2: not allowed in a motion block\n"
       "-:33: error: Procedural2: a primitive, not allowed outside a world block\n"},
      {"Integrator \"path_tracer\" \"i\"\nDisplayFilter \"f\" \"f\"\nSampleFilter \"s\" \"s\"\n"
       "DisplayChannel \"varying color diffuse\"\nCamera \"fisheye\"\nPixelSampleImager \"p\"\n"
       "VolumePixelSamples 2 2\nWorldBegin\nWorldEnd\n",
       ""},
      // Inline archives, resources and edits are blocks: each ends what it
      // holds and is ended once.
      {"WorldBegin\nArchiveBegin \"a\"\nResourceBegin\nArchiveEnd\nResourceEnd\n"
       "EditWorldBegin \"w\"\nEditAttributeBegin \"a\"\nEditWorldEnd\nEditAttributeEnd\n"
       "EditBegin \"e\"\nArchiveBegin \"b\"\n",
       "-:4: error: ArchiveEnd: ResourceBegin of line 3 not ended\n"
       "-:5: error: ResourceEnd: no ResourceBegin to end\n"
       "-:8: error: EditWorldEnd: EditAttributeBegin of line 7 not ended\n"
       "-:9: error: EditAttributeEnd: no EditAttributeBegin to end\n"
       "-:11: error: ArchiveBegin: not ended\n"
       "-:10: error: EditBegin: not ended\n"
       "-:1: error: WorldBegin: not ended\n"},
      // ElseIf and Else belong to an IfBegin block, Else once and last; a
      // branch ends what it opened. Frames and worlds may stand in a
      // branch as outside one.
      {"Format 64 48 1\nIfBegin \"1\"\nElse\nElseIf \"2\"\nElse\nIfEnd\nElse\nElseIf \"3\"\n"
       "IfBegin \"x\"\nAttributeBegin\nElseIf \"y\"\nIfEnd\n"
       "IfBegin \"z\"\nFrameBegin 1\nWorldBegin\nWorldEnd\nFrameEnd\nElseIf \"w\"\n"
       "WorldBegin\nIfBegin \"v\"\nFrameBegin 2\nFrameEnd\nIfEnd\nWorldEnd\nIfEnd\n",
       "-:4: error: ElseIf: after the Else of line 3, in the IfBegin block of line 2\n"
       "-:5: error: Else: the IfBegin block of line 2 has its Else at line 3 already\n"
       "-:7: error: Else: not allowed outside an IfBegin block\n"
       "-:8: error: ElseIf: not allowed outside an IfBegin block\n"
       "-:11: error: ElseIf: AttributeBegin of line 10 not ended\n"
       "-:21: error: FrameBegin: not allowed in a world block\n"},
      // Volume and HierarchicalSubdivisionMesh count their values as the
      // writer does: varying 8 and vertex nx*ny*nz for a volume, a mesh's
      // vertices as a SubdivisionMesh's.
      {"WorldBegin\n"
       "Volume \"box\" [0 1 0 1 0 1] [2 2 2] \"varying float d\" [1 2 3 4 5 6 7 8 9] "
       "\"vertex float e\" [1 2 3 4 5 6 7 8] \"uniform float u\" [1 2]\n"
       "Volume \"box\" [0 1 0 1 0 1] [2 1 1] \"varying float d\" [1 2 3 4 5 6 7 8] "
       "\"vertex float e\" [1 2] \"constant float c\" [1]\n"
       "HierarchicalSubdivisionMesh \"catmull-clark\" [4] [0 1 2 3] [\"crease\"] [2 0 0] [0 1] [] [] "
       "\"P\" [0 0 0 1 0 0 1 1 0 0 1 0 5 5 5] \"uniform float u\" [1 2]\n"
       "HierarchicalSubdivisionMesh \"catmull-clark\" [4] [0 1 2 3] [\"crease\"] [2 0 0] [0 1] [] [] "
       "\"P\" [0 0 0 1 0 0 1 1 0 0 1 0] \"uniform float u\" [1] \"facevarying float f\" [1 2 3 4]\n"
       "HierarchicalSubdivisionMesh \"catmull-clark\" [4] [0 1 2 3] [] [] [] [] [] "
       "\"Cs\" [1 0 0 1 0 0 1 0 0 1 0 0]\n"
       "WorldEnd\n",
       "-:2: error: Volume: parameter \"varying float d\" holds 9 values where its class counts take 8\n"
       "-:2: error: Volume: parameter \"uniform float u\" holds 2 values where its class counts take 1\n"
       "-:4: error: HierarchicalSubdivisionMesh: parameter \"P\" holds 15 values where its class "
       "counts take 12\n"
       "-:4: error: HierarchicalSubdivisionMesh: parameter \"uniform float u\" holds 2 values where "
       "its class counts take 1\n"
       "-:6: error: HierarchicalSubdivisionMesh: no \"P\" or \"Pw\" parameter: the primitive has no "
       "positions\n"},
      // A reference parameter, declared inline or by Declare, names the
      // output of a Pattern, Bxdf or Shader given before it ("handle:output",
      // or the handle alone); an empty one connects nothing. A string
      // parameter that is no reference names nothing.
      {"Declare \"shade\" \"reference color\"\n"
       "Integrator \"path_tracer\" \"i\" \"reference float f\" [\"none:out\"]\nWorldBegin\n"
       "Bxdf \"layered_surface\" \"top\" \"reference color baseColor\" [\"tex:resultRGB\"] "
       "\"shade\" [\"top:out\"]\n"
       "Pattern \"texture_lookup\" \"tex\" \"string filename\" [\"a.tex\"]\n"
       "Shader \"co\" \"co1\" \"reference color[2] pair\" [\"tex:resultRGB\" \"late:r\"]\n"
       "Bxdf \"layered_surface\" \"s2\" \"reference color baseColor\" [\"tex:resultRGB\"] "
       "\"reference float presence\" [\"\"] \"reference color tint\" [\"co1\"] \"shade\" [\"co1:out\"] "
       "\"string note\" [\"none:x\"]\n"
       "Light \"rect_light\" \"l\" \"reference color lightColor\" [\"s2:outColor\" \"no:x\"]\n"
       "Pattern \"noise\" \"late\"\nDisplace \"bump\" \"d\" \"reference float height\" [\"late:resultF\"]\n"
       "WorldEnd\n",
       "-:2: error: Integrator: parameter \"reference float f\" refers to \"none:out\", but no Pattern, "
       "Bxdf or Shader before it has the handle \"none\"\n"
       "-:4: error: Bxdf: parameter \"reference color baseColor\" refers to \"tex:resultRGB\", but no "
       "Pattern, Bxdf or Shader before it has the handle \"tex\"\n"
       "-:4: error: Bxdf: parameter \"shade\" refers to \"top:out\", but no Pattern, Bxdf or Shader "
       "before it has the handle \"top\"\n"
       "-:6: error: Shader: parameter \"reference color[2] pair\" refers to \"late:r\", but no Pattern, "
       "Bxdf or Shader before it has the handle \"late\"\n"
       "-:8: error: Light: parameter \"reference color lightColor\" holds 2 values where its class "
       "counts take 1\n"},
      // Illuminate names a light given by LightSource, AreaLightSource or
      // Light; ObjectInstance an object given before; the parser refuses
      // the others, once. A Light's handle given again is one given again.
      {"Format 64 48 1\nLightSource \"spotlight\" 1\nWorldBegin\nLight \"dome_light\" \"sky\"\n"
       "Illuminate \"sky\" 0\nIlluminate 1 1\nIlluminate \"key\" 1\n"
       "ObjectBegin \"tree\"\nSphere 1 -1 1 360\nObjectEnd\nObjectInstance \"tree\"\n"
       "ObjectInstance \"bush\"\nLight \"rect_light\" \"key\"\nIlluminate \"key\" 1\n"
       "LightSource \"spotlight\" \"key\"\nWorldEnd\n",
       "-:7: error: Illuminate: no light source has the handle key\n"
       "-:12: error: ObjectInstance: no object has the handle bush\n"
       "-:15: warning: LightSource: handle \"key\" given again (first at -:13): the later one "
       "replaces it\n"},
      // The list of a request other than a primitive holds one value set,
      // however many the stream gives; strings count one value each.
      {"Surface \"plastic\" \"Kd\" [0.5 0.6 0.7] \"Ks\" [0.5]\n"
       "Attribute \"user\" \"string names\" [\"a\" \"b\" \"c\"]\n"
       "LightSource \"spotlight\" 1 \"from\" [0 0 0 1] \"intensity\" 2\n"
       "Display \"out.tif\" \"file\" \"rgba\" \"origin\" [0 0 0]\n"
       "WorldBegin\n"
       "Sphere 1 -1 1 360 \"constant string label\" [\"a\" \"b\"]\n"
       "Geometry \"teapot\" \"uniform float f\" [1 2]\n"
       "WorldEnd\n",
       "-:1: error: Surface: parameter \"Kd\" holds 3 values where its class counts take 1\n"
       "-:2: error: Attribute: parameter \"string names\" holds 3 values where its class counts take 1\n"
       "-:3: error: LightSource: parameter \"from\" holds 4 values where its class counts take 3\n"
       "-:4: error: Display: parameter \"origin\" holds 3 values where its class counts take 2\n"
       "-:6: error: Sphere: parameter \"constant string label\" holds 2 values where its class counts "
       "take 1\n"
       "-:7: error: Geometry: parameter \"uniform float f\" holds 2 values where its class counts take "
       "1\n"},
      // The same requests with the values they take: clean; a string
      // array of one is one value, a bare string too.
      {"Surface \"plastic\" \"Kd\" [0.5] \"string texturename\" [\"a.tex\"]\n"
       "Attribute \"identifier\" \"string name\" [\"ball\"]\n"
       "LightSource \"spotlight\" 1 \"from\" [0 0 0] \"intensity\" 2\n"
       "Display \"out.tif\" \"file\" \"rgba\" \"origin\" [0 0]\n"
       "WorldBegin\n"
       "Sphere 1 -1 1 360 \"constant string label\" [\"a\"] \"constant string tag\" \"b\"\n"
       "Geometry \"teapot\" \"uniform float f\" [1]\n"
       "WorldEnd\n",
       ""},
      // Clean streams: no message, status 0. Values exactly as the class
      // counts take them (two curves: two uniform values; a bilinear 2 x 3
      // mesh: two uniform, six varying), a motion block of one request per
      // time, an object instanced in the world, a mpoint token without
      // values, and comments.
      {"# a comment\n##Scene clean\nFormat 64 48 1\nObjectBegin 1\nSphere 1 -1 1 360\nObjectEnd\n"
       "WorldBegin\n"
       "Curves \"linear\" [2 3] \"nonperiodic\" \"P\" [0 0 0 1 0 0 0 1 0 1 1 0 2 1 0] "
       "\"uniform float w\" [1 2] \"varying float t\" [1 2 3 4 5]\n"
       "PatchMesh \"bilinear\" 2 \"nonperiodic\" 3 \"nonperiodic\" "
       "\"P\" [0 0 0 1 0 0 0 1 0 1 1 0 0 2 0 1 2 0] \"uniform float u\" [1 2] "
       "\"varying float v\" [1 2 3 4 5 6] \"constant string name\" \"mesh\"\n"
       "MotionBegin [0 1]\nTranslate 0 0 0\nTranslate 1 0 0\nMotionEnd\n"
       "Points \"P\" [0 0 0 1 1 1] \"mpoint m\" \"width\" [1 2]\n"
       "ObjectInstance 1\nWorldEnd\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ToolRun run = RunTool("check", c.input);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.messages[0] == '\0' ? 0 : 1, run.status);
  }
}

// Standard input, redirected from a file or through a pipe, plain or
// compressed, is read once as it comes: no temporary file is made, so a
// TMPDIR where none can be made changes nothing, and an empty one stays
// empty. The values of each parameter are still counted.
TEST(QuastorRibCheck, ReadsStandardInputOnce) {
  const std::string input =
      WriteTemporary("counted.rib", "WorldBegin\nSurface \"plastic\" \"Kd\" [0.5 0.6]\n");
  const std::string messages =
      "-:2: error: Surface: parameter \"Kd\" holds 2 values where its class counts take 1\n"
      "-:1: error: WorldBegin: not ended\n";
  const std::string notADirectory = WriteTemporary("not-a-directory", "");
  const std::string empty = TemporaryPath("empty-tmp");
  ASSERT_EQ(0, mkdir(empty.c_str(), 0700));
  const std::string tool = std::string("'") + QUASTOR_RIB_PATH + "'";
  const std::string commands[] = {
      "TMPDIR='" + notADirectory + "' " + tool + " check <'" + input + "'",
      "cat '" + input + "' | TMPDIR='" + notADirectory + "' " + tool + " check",
      "cat '" + input + "' | TMPDIR='" + empty + "' " + tool + " check -",
      "gzip -c '" + input + "' | TMPDIR='" + notADirectory + "' " + tool + " check -",
  };
  const std::string err = TemporaryPath("check.err");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const int status = std::system((command + " 2>'" + err + "'").c_str());
    EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(messages, ReadFile(err));
  }
  DIR* listing = opendir(empty.c_str());
  ASSERT_NE(nullptr, listing);
  std::vector<std::string> left;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") left.push_back(name);
  }
  closedir(listing);
  EXPECT_EQ(std::vector<std::string>(), left);
  rmdir(empty.c_str());
}

// A clean stream gives no message and status 0; reports name each file.
TEST(QuastorRibCheck, CleanStreamsAndFileNames) {
  const ToolRun clean = RunTool(std::string("check ") + SHADERTEST_GOLDEN);
  EXPECT_EQ("", clean.out + clean.err);
  EXPECT_EQ(0, clean.status);

  const std::string faulty = WriteTemporary("faulty.rib", "WorldBegin\n");
  const ToolRun two = RunTool(std::string("check ") + SHADERTEST_GOLDEN + " " + faulty);
  EXPECT_EQ(faulty + ":1: error: WorldBegin: not ended\n", two.err);
  EXPECT_EQ(1, two.status);
}

// Fragments written to be read by ReadArchive: checked as world-level
// content, by --archive for every input, or from the first primitive of an
// input that comes before any WorldBegin, FrameBegin or option request.
// Blocks the fragment opens must still end in it; no world is missing.
TEST(QuastorRibCheck, ArchiveFragments) {
  const std::string teapot =
      "AttributeBegin\nSurface \"plastic\" \"Ks\" [0.5]\nTranslate 0 0 1\n"
      "Patch \"bilinear\" \"P\" [0 0 0 1 0 0 0 1 0 1 1 0]\nSphere 1 -1 1 360\nAttributeEnd\n";
  struct Case {
    std::string arguments;
    std::string input;
    std::string messages;
    int status;
  };
  const Case cases[] = {
      {"check", teapot, "", 0},
      {"check --archive", teapot, "", 0},
      {"check --verbose", teapot,
       "-:4: note: Patch: checked as an archive from here on: a primitive before any WorldBegin, "
       "FrameBegin or option\n",
       0},
      {"check", "Translate 0 0 1\nAttributeBegin\nSphere 1 -1 1 360\n",
       "-:2: error: AttributeBegin: not ended\n", 1},
      {"check --verbose", "ObjectBegin 1\nSphere 1 -1 1 360\nObjectEnd\nObjectInstance 1\n",
       "-:4: note: ObjectInstance: checked as an archive from here on: a primitive before any "
       "WorldBegin, FrameBegin or option\n",
       0},
      // An option or a world settles that the input is a whole scene.
      {"check", "Option \"limits\" \"integer[2] bucketsize\" [16 16]\nSphere 1 -1 1 360\n",
       "-:2: error: Sphere: a primitive, not allowed outside a world block\n", 1},
      {"check", "WorldBegin\nWorldEnd\nSphere 1 -1 1 360\n",
       "-:3: error: Sphere: a primitive, not allowed outside a world block\n", 1},
      // With --archive from the first request on: options, frames and
      // worlds have no place in world-level content.
      {"check --archive",
       "Format 64 48 1\nFrameBegin 1\nFrameEnd\nWorldBegin\nSphere 1 -1 1 360\nWorldEnd\n",
       "-:1: error: Format: an option, not allowed in an archive of world-level content\n"
       "-:2: error: FrameBegin: not allowed in an archive of world-level content\n"
       "-:4: error: WorldBegin: not allowed in an archive of world-level content\n",
       1},
      {"check --archive", "WorldEnd\n", "-:1: error: WorldEnd: no WorldBegin to end\n", 1},
      // A shading or light plugin makes an input an archive as a primitive
      // does; what an inline archive holds settles nothing, and
      // ReadArchive reads that archive by its name, not from a file.
      {"check --verbose", "Bxdf \"diffuse\" \"b\"\nSphere 1 -1 1 360\n",
       "-:1: note: Bxdf: checked as an archive from here on: a shading or light plugin before any "
       "WorldBegin, FrameBegin or option\n",
       0},
      {"check --references",
       "ArchiveBegin \"a\"\nBxdf \"diffuse\" \"b\"\nSphere 1 -1 1 360\nArchiveEnd\n"
       "Format 64 48 1\nWorldBegin\nReadArchive \"a\"\nWorldEnd\n",
       "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + " < " + c.input);
    const ToolRun run = RunTool(c.arguments, c.input);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.status, run.status);
  }
}

// The path-tracing scene is clean; each fault planted in a copy of it is
// found at its line, and only it.
TEST(QuastorRibCheck, PathTracingSceneAndPlantedFaults) {
  const std::string golden = ReadFile(PATH_TRACING_GOLDEN);
  // Its ReadArchive reads the archive it defines inline: no file is looked up.
  for (const char* check : {"check ", "check --references "}) {
    const ToolRun clean = RunTool(check + std::string(PATH_TRACING_GOLDEN));
    EXPECT_EQ("", clean.out + clean.err);
    EXPECT_EQ(0, clean.status);
  }
  struct Case {
    const char* from;  // replaced, once, by to
    const char* to;
    const char* messages;  // each after the copy's name
  };
  const Case cases[] = {
      {"[\"woodTex:resultA\"]", "[\"woodtex:resultA\"]",
       ":22: error: Bxdf: parameter \"reference float presence\" refers to \"woodtex:resultA\", but "
       "no Pattern, Bxdf or Shader before it has the handle \"woodtex\"\n"},
      {"WorldBegin\n", "WorldBegin\nIntegrator \"path_tracer\" \"again\"\n",
       ":13: error: Integrator: an option, not allowed in a world block\n"},
      {"ArchiveEnd\n", "", ":50: error: WorldEnd: ArchiveBegin of line 20 not ended\n"},
      {"Illuminate \"fill\" 0", "Illuminate \"full\" 0",
       ":46: error: Illuminate: no light source has the handle full\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    std::string planted = golden;
    const size_t at = planted.find(c.from);
    ASSERT_NE(std::string::npos, at);
    planted.replace(at, std::strlen(c.from), c.to);
    const std::string copy = WriteTemporary("planted.rib", planted);
    const ToolRun run = RunTool("check " + copy);
    EXPECT_EQ(copy + c.messages, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(1, run.status);
  }
}

// Errors and warnings: a handle given again is a warning, which alone exits
// 0, and 1 with --strict; --quiet prints nothing and keeps the status.
TEST(QuastorRibCheck, SeveritiesAndStatus) {
  const std::string reused =
      "LightSource \"pointlight\" 1\nLightSource \"spotlight\" \"key\"\n"
      "AreaLightSource \"arealight\" 1\nLightSource \"spotlight\" \"key\"\n"
      "LightSource \"distantlight\" 2\n"
      "ObjectBegin 1\nObjectEnd\nObjectBegin 1\nObjectEnd\nWorldBegin\nIlluminate 1 1\nWorldEnd\n";
  const std::string warnings =
      "-:3: warning: AreaLightSource: handle 1 given again (first at -:1): the later one "
      "replaces it\n"
      "-:4: warning: LightSource: handle \"key\" given again (first at -:2): the later one "
      "replaces it\n"
      "-:8: warning: ObjectBegin: handle 1 given again (first at -:6): the later one replaces "
      "it\n";
  const std::string faulty = reused + "WorldEnd\n";
  const std::string both = warnings + "-:13: error: WorldEnd: no WorldBegin to end\n";
  struct Case {
    const char* arguments;
    const std::string& input;
    std::string messages;
    int status;
  };
  const Case cases[] = {
      {"check", reused, warnings, 0},          {"check --strict", reused, warnings, 1},
      {"check --quiet", reused, "", 0},        {"check --quiet --strict", reused, "", 1},
      {"check", faulty, both, 1},              {"check --quiet", faulty, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " < " + c.input);
    const ToolRun run = RunTool(c.arguments, c.input);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(c.status, run.status);
  }
  // Handles are the input's own: the next input may give them again.
  const std::string first = WriteTemporary("first-light.rib", "LightSource \"pointlight\" 1\n");
  const ToolRun two = RunTool("check " + first + " " + first);
  EXPECT_EQ("", two.err);
  EXPECT_EQ(0, two.status);
}

// Files under a fresh directory, made with the directories their names
// hold; the directory's path.
std::string WriteTree(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string root = TemporaryPath(name);
  EXPECT_EQ(0, mkdir(root.c_str(), 0700));
  for (const auto& file : files) {
    for (size_t slash = file.first.find('/'); slash != std::string::npos;
         slash = file.first.find('/', slash + 1)) {
      mkdir((root + "/" + file.first.substr(0, slash)).c_str(), 0700);
    }
    std::ofstream(root + "/" + file.first, std::ios::binary) << file.second;
  }
  return root;
}

void RemoveTree(const std::string& root) {
  EXPECT_EQ(0, std::system(("rm -r '" + root + "'").c_str()));
}

// --references: every archive, shader and texture is looked up along the
// stream's search paths, then in the file's own directory; the missing
// ones are reported at the line naming them; a found archive is checked
// in its turn, once, under its own name; standard shaders need no file;
// a texture a Make* request writes counts as there.
TEST(QuastorRibCheck, ReferencesAreLookedUp) {
  const std::string root = WriteTree(
      "references",
      {{"scene.rib",
        "Option \"searchpath\" \"string shader\" [\"shaders\"] \"string archive\" [\"models\"]\n"
        "Option \"searchpath\" \"string texture\" [\"maps:nowhere\"]\n"
        "LightSource \"spotlight\" 1 \"string shadowname\" [\"\"]\n"
        "MakeTexture \"grid.tif\" \"grid.tex\" \"periodic\" \"periodic\" \"box\" 1 1\n"
        "MakeShadow \"key.z\" \"key.shd\"\n"
        "WorldBegin\n"
        "Surface \"brick\" \"string texturename\" [\"grid.tex\"]\n"
        "Surface \"wood\" \"string texturename\" [\"oak.tex\"]\n"
        "Displacement \"dents\" \"string mapname\" [\"dents.tx\"]\n"
        "ReadArchive \"teapot.rib\"\n"
        "ReadArchive \"teapot.rib\"\n"
        "Procedural \"DelayedReadArchive\" [\"lid.rib\"] [-1 1 -1 1 -1 1]\n"
        "Procedural \"DelayedReadArchive\" [\"models/handle.rib\"] [-1 1 -1 1 -1 1]\n"
        "WorldEnd\n"},
       {"maps/grid.tif", ""},
       {"maps/dents.tx", ""},
       {"shaders/brick.slo", ""},
       {"shaders/glaze.sdl", ""},
       {"dents.oso", ""},
       {"models/teapot.rib",
        "AttributeBegin\nSurface \"glaze\"\nInterior \"water\"\nSphere 1 -1 1 360\n"
        "AttributeEnd\n"},
       {"models/handle.rib", "Surface \"matte\"\nAttributeBegin\n"}});
  const std::string scene = root + "/scene.rib";
  const ToolRun run = RunTool("check --references " + scene);
  EXPECT_EQ(scene + ":2: warning: Option: searchpath \"texture\" names \"nowhere\", which is "
                    "not a directory\n" +
                scene + ":5: error: MakeShadow: picture \"key.z\" not found\n" + scene +
                ":8: error: Surface: shader \"wood\" not found\n" + scene +
                ":8: error: Surface: texture \"oak.tex\" not found\n" + scene +
                ":12: error: Procedural: archive \"lid.rib\" not found\n" + root +
                "/models/teapot.rib:3: error: Interior: shader \"water\" not found\n" + root +
                "/models/handle.rib:2: error: AttributeBegin: not ended\n",
            run.err);
  EXPECT_EQ(1, run.status);
  // Without --references nothing is looked up.
  const ToolRun plain = RunTool("check " + scene);
  EXPECT_EQ("", plain.err);
  EXPECT_EQ(0, plain.status);
  // Standard input looks in the current directory.
  const std::string err = TemporaryPath("references.err");
  const int status = std::system(("cd '" + root + "' && '" + QUASTOR_RIB_PATH +
                                  "' check --references <scene.rib 2>'" + err + "'")
                                     .c_str());
  EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ("-:2: warning: Option: searchpath \"texture\" names \"nowhere\", which is not a "
            "directory\n"
            "-:5: error: MakeShadow: picture \"key.z\" not found\n"
            "-:8: error: Surface: shader \"wood\" not found\n"
            "-:8: error: Surface: texture \"oak.tex\" not found\n"
            "-:12: error: Procedural: archive \"lid.rib\" not found\n"
            "models/teapot.rib:3: error: Interior: shader \"water\" not found\n"
            "models/handle.rib:2: error: AttributeBegin: not ended\n",
            ReadFile(err));
  RemoveTree(root);
}

// "@" is the default path (--searchpath KIND=DIRS), "&" the path until
// now; a path without either replaces the one before. Compiled shaders
// have the extensions .slo, .sdl, .oso and those --shader-ext adds.
TEST(QuastorRibCheck, SearchPathsAndShaderExtensions) {
  const std::string root = WriteTree(
      "search", {{"site/base.slo", ""},
                 {"show/lead.oso", ""},
                 {"shot/local.sdl", ""},
                 {"shot/toon.sdr", ""},
                 {"scene.rib",
                  "Option \"searchpath\" \"string shader\" [\"@:show\"]\n"
                  "Surface \"base\"\nSurface \"lead\"\nSurface \"local\"\n"
                  "Option \"searchpath\" \"string shader\" [\"shot:&\"]\n"
                  "Surface \"base\"\nSurface \"lead\"\nSurface \"local\"\nSurface \"toon\"\n"
                  "Option \"searchpath\" \"string shader\" [\"shot\"]\n"
                  "Surface \"base\"\nSurface \"lead\"\nSurface \"toon.sdr\"\n"}});
  const std::string scene = root + "/scene.rib";
  struct Case {
    std::string arguments;
    std::string messages;
  };
  const Case cases[] = {
      {"check --references --searchpath shader=" + root + "/site " + scene,
       scene + ":4: error: Surface: shader \"local\" not found\n" + scene +
           ":9: error: Surface: shader \"toon\" not found\n" + scene +
           ":11: error: Surface: shader \"base\" not found\n" + scene +
           ":12: error: Surface: shader \"lead\" not found\n" + scene +
           ":13: error: Surface: shader \"toon.sdr\" not found\n"},
      {"check --references --shader-ext sdr --searchpath shader=" + root + "/site " + scene,
       scene + ":4: error: Surface: shader \"local\" not found\n" + scene +
           ":11: error: Surface: shader \"base\" not found\n" + scene +
           ":12: error: Surface: shader \"lead\" not found\n"},
      // Without a default, "@" stands for nothing.
      {"check --references --shader-ext .sdr " + scene,
       scene + ":2: error: Surface: shader \"base\" not found\n" + scene +
           ":4: error: Surface: shader \"local\" not found\n" + scene +
           ":6: error: Surface: shader \"base\" not found\n" + scene +
           ":11: error: Surface: shader \"base\" not found\n" + scene +
           ":12: error: Surface: shader \"lead\" not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ(1, run.status);
  }
  RemoveTree(root);
}

// Archives that read each other, directly or around a longer way, are a
// cycle, reported where a file's reference first closes it; each archive
// is checked once.
TEST(QuastorRibCheck, ArchiveCycles) {
  const std::string root =
      WriteTree("cycles", {{"main.rib", "WorldBegin\nReadArchive \"a.rib\"\nWorldEnd\n"},
                           {"a.rib", "ReadArchive \"b.rib\"\nReadArchive \"c.rib\"\n"},
                           {"b.rib", "ReadArchive \"c.rib\"\n"},
                           {"c.rib", "ReadArchive \"b.rib\"\nReadArchive \"c.rib\"\n"
                                     "ReadArchive \"main.rib\"\nReadArchive \"c.rib\"\n"}});
  const ToolRun run = RunTool("check --references " + root + "/main.rib");
  const std::string a = root + "/a.rib", b = root + "/b.rib", c = root + "/c.rib",
                    main = root + "/main.rib";
  EXPECT_EQ(c + ":1: error: ReadArchive: archive \"b.rib\" reads itself: " + c + " -> " + b +
                " -> " + c + "\n" + c + ":2: error: ReadArchive: archive \"c.rib\" reads itself: " +
                c + " -> " + c + "\n" + c +
                ":3: error: ReadArchive: archive \"main.rib\" reads itself: " + c + " -> " + main +
                " -> " + a + " -> " + b + " -> " + c + "\n",
            run.err);
  EXPECT_EQ(1, run.status);
  RemoveTree(root);
}

// Usage errors and inputs that cannot be read: status 2, the message and,
// for usage errors, the usage.
TEST(QuastorRib, UsageErrorsExitTwo) {
  const std::string usage =
      "usage: quastor-rib convert [--ascii | --binary] [--gzip] [--gzip-level N] [-o OUT] [IN... | -]\n"
      "       quastor-rib check [--archive] [--references] [--searchpath KIND=DIRS]\n"
      "                         [--shader-ext EXT] [--quiet | --verbose] [--strict] [IN... | -]\n"
      "       quastor-rib print [--indent N] [IN... | -]\n"
      "       quastor-rib convert [OPTIONS] --output-dir DIR [-j N] IN...\n"
      "       quastor-rib stats [--json] [IN... | -]\n"
      "       quastor-rib diff [--tolerance T] [--max N] A B\n"
      "       quastor-rib split [--ascii | --binary] [-o PATTERN] [--frame N] [IN | -]\n"
      "       quastor-rib COMMAND --help\n"
      "       quastor-rib --help | --version\n";
  const std::string input = WriteTemporary("input.rib", "WorldBegin\nWorldEnd\n");
  const std::string faulty = WriteTemporary("faulty.rib", "WorldBegin\n");
  const std::string directory = TemporaryPath("inputs");
  ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
  struct Case {
    std::string arguments;
    std::string messages;
  };
  const Case cases[] = {
      {"", "quastor-rib: no command given\n" + usage},
      {"render", "quastor-rib: unknown command render\n" + usage},
      {"convert --ascii --binary",
       "quastor-rib: --ascii and --binary exclude each other\n" + usage},
      {"convert --fast", "quastor-rib: unknown option --fast for convert\n" + usage},
      {"convert -o", "quastor-rib: -o needs a file name\n" + usage},
      {"convert --gzip-level", "quastor-rib: --gzip-level needs a number\n" + usage},
      {"convert --gzip-level 10",
       "quastor-rib: --gzip-level takes a number from 0 to 9, not 10\n" + usage},
      {"convert -o " + input + " " + input,
       "quastor-rib: the output " + input + " is also an input\n" + usage},
      {"print --indent", "quastor-rib: --indent needs a number\n" + usage},
      {"print --indent -1", "quastor-rib: --indent takes a number from 0 to 64, not -1\n" + usage},
      {"print --indent 2x", "quastor-rib: --indent takes a number from 0 to 64, not 2x\n" + usage},
      {"check --fast", "quastor-rib: unknown option --fast for check\n" + usage},
      {"check --quiet --verbose", "quastor-rib: --quiet and --verbose exclude each other\n" + usage},
      {"check --shader-ext", "quastor-rib: --shader-ext needs an extension\n" + usage},
      {"check --searchpath procedural=/usr/lib",
       "quastor-rib: --searchpath takes archive=DIRS, texture=DIRS or shader=DIRS, not "
       "procedural=/usr/lib\n" + usage},
      {"check --searchpath", "quastor-rib: --searchpath needs KIND=DIRS\n" + usage},
      // Nothing printed with --quiet: the status alone tells.
      {"check --quiet " + faulty + " /nonexistent/scene.rib", ""},
      {"check /nonexistent/scene.rib",
       "quastor-rib: cannot open /nonexistent/scene.rib: No such file or directory\n"},
      // Every input that opens is checked; the others are reported after.
      {"check /nonexistent/scene.rib " + faulty + " - /nonexistent/other.rib",
       faulty +
           ":1: error: WorldBegin: not ended\n"
           "quastor-rib: cannot open /nonexistent/scene.rib: No such file or directory\n"
           "quastor-rib: cannot open /nonexistent/other.rib: No such file or directory\n"},
      {"check " + directory, "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"check " + input + " " + directory,
       "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"convert " + input + " " + directory,
       "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"convert -o " + TemporaryPath("out.rib") + " " + directory,
       "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"print " + directory, "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"convert -o " + directory + " " + input,
       "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"convert --gzip -o " + directory + " " + input,
       "quastor-rib: cannot open " + directory + ": Is a directory\n"},
      {"convert -o /nonexistent/out.rib " + input,
       "quastor-rib: cannot open /nonexistent/out.rib: No such file or directory\n"},
      {"convert " + directory, "quastor-rib: cannot open " + directory + ": Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(2, run.status);
  }
  EXPECT_EQ("WorldBegin\nWorldEnd\n", ReadFile(input)) << "an input was overwritten";
  rmdir(directory.c_str());
}

// An output that fails while writing: the message, status 1, also when
// only the last flush meets the failure (a stream without WorldEnd).
TEST(QuastorRib, WriteFailuresExitOne) {
  const std::string scene = ReadFile(SHADERTEST_GOLDEN), sphere = "Sphere 1 -1 1 360\n";
  struct Case {
    std::string arguments;
    // Refers to scene or sphere above, which outlive the table.
    const std::string& input;
    const char* messages;
  };
  // The compressed case has a message of the tool's own, while the plain ones get theirs from the
  // library.
  const Case cases[] = {
      {"convert -o /dev/full", scene,
       "libquastor error: writing \"/dev/full\" failed: No space left on device\n"},
      {"convert -o /dev/full", sphere,
       "libquastor error: writing \"/dev/full\" failed: No space left on device\n"},
      {"convert --gzip -o /dev/full", scene,
       "quastor-rib: writing the compressed output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // Two cases have the same arguments, so the trace adds the first 20 characters of the input to
    // tell them apart.
    SCOPED_TRACE(c.arguments + " < " + c.input.substr(0, 20));
    const ToolRun run = RunTool(c.arguments, c.input);
    EXPECT_EQ(c.messages, run.err);
    EXPECT_EQ(1, run.status);
  }
  // print has only standard output.
  const std::string in = WriteTemporary("sphere.rib", sphere), err = TemporaryPath("print.err");
  // RunTool always sends standard output to a file, so this command line is put together here with
  // /dev/full in its place.
  const int status = std::system(
      (std::string("'") + QUASTOR_RIB_PATH + "' print <'" + in + "' >/dev/full 2>'" + err + "'")
          .c_str());
  EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ("libquastor error: writing standard output failed: No space left on device\n",
            ReadFile(err));
}

// The text of the README from the end of marker on up to the next end, which
// must follow; empty (and a failure) when either is missing.
std::string ReadmeText(const std::string& marker, const std::string& end) {
  const std::string readme = ReadFile(QUASTOR_README);
  const size_t from = readme.find(marker);
  EXPECT_NE(std::string::npos, from) << marker;
  // EXPECT_NE does not leave the function, so the early return keeps the position arithmetic below
  // away from npos.
  if (from == std::string::npos) return "";
  // The search starts behind the marker, so an earlier occurrence of end, or one within the marker
  // itself, is not taken. With a marker of 3 characters at 10 and end at 20, the result is the 7
  // characters from 13 on.
  const size_t to = readme.find(end, from + marker.size());
  EXPECT_NE(std::string::npos, to) << end;
  if (to == std::string::npos) return "";
  return readme.substr(from + marker.size(), to - from - marker.size());
}

// The README's examples of check and print, run on the inputs it shows:
// the same messages, output and status.
TEST(QuastorRib, ReadmeExamples) {
  const std::string faulty =
      WriteTemporary("faulty.rib", ReadmeText("`faulty.rib`:\n\n```\n", "```\n"));
  const ToolRun checked = RunTool("check " + faulty);
  // The README names the file as typed in its directory.
  std::string messages = checked.err;
  for (size_t at; (at = messages.find(faulty)) != std::string::npos;) {
    messages.replace(at, faulty.size(), "faulty.rib");
  }
  EXPECT_EQ(ReadmeText("$ quastor-rib check faulty.rib\n", "$ echo $?\n"), messages);
  EXPECT_EQ("", checked.out);
  EXPECT_EQ(ReadmeText("$ echo $?\n", "\n```"), std::to_string(checked.status));

#ifdef SHADERTEST_PATH
  // The test scene, in a directory without its archive and shaders.
  const std::string bare = TemporaryPath("bare");
  ASSERT_EQ(0, mkdir(bare.c_str(), 0700));
  const std::string scene = std::string("cd '") + bare + "' && '" + SHADERTEST_PATH + "' | '" +
                            QUASTOR_RIB_PATH + "' check";
  const std::string err = TemporaryPath("shadertest.err");
  int status = std::system((scene + " 2>'" + err + "'").c_str());
  EXPECT_EQ(0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(ReadmeText("$ build/shadertest | quastor-rib check\n", "$ build/shadertest"),
            ReadFile(err));
  status = std::system((scene + " --references 2>'" + err + "'").c_str());
  const std::string references = "$ build/shadertest | quastor-rib check --references\n";
  EXPECT_EQ(ReadmeText(references, "$ echo $?\n"), ReadFile(err));
  EXPECT_EQ(ReadmeText(references + ReadFile(err) + "$ echo $?\n", "\n```"),
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  rmdir(bare.c_str());
#endif

  const std::string lit =
      WriteTemporary("lit.rib", ReadmeText("`lit.rib`:\n\n```\n", "```\n"));
  const ToolRun printed = RunTool("print " + lit);
  EXPECT_EQ(ReadmeText("$ quastor-rib print lit.rib\n", "```\n"), printed.out);
  EXPECT_EQ("", printed.err);
  EXPECT_EQ(0, printed.status);
}

// --help and -h: the whole help, with the usage, on standard output.
TEST(QuastorRib, HelpGoesToStandardOutput) {
  const std::string help =
      "quastor-rib: reads RIB (ASCII, binary or both mixed, gzip-compressed or not)\n"
      "and converts, checks, prints, counts, compares or splits it. Without IN, or\n"
      "with -, standard input is read. convert and print read several inputs in\n"
      "order as one stream; check and stats take each input on its own.\n"
      "\n"
      "  convert   writes the inputs as one RIB stream, with one header\n"
      "    --ascii   all values as text (the default)\n"
      "    --binary  floats and float arrays in the binary encoding\n"
      "    --gzip    compress the output with gzip, on every processor\n"
      "    --gzip-level N  compression level, 0 (none) to 9 (smallest); default 1;\n"
      "              implies --gzip\n"
      "    -o OUT    write to OUT instead of standard output: to a new file beside\n"
      "              it, renamed to OUT once complete\n"
      "  check     reports, with file and line, blocks that are not balanced,\n"
      "            requests where they are not allowed (options in a world block,\n"
      "            primitives outside one, motion blocks that do not hold one request\n"
      "            per time), undeclared parameters, parameters whose values are more\n"
      "            or fewer than their class counts take, primitives without\n"
      "            positions, malformed and unknown requests (errors), and light or\n"
      "            object handles given twice (warnings); one line each:\n"
      "            FILE:LINE: error: REQUEST: MESSAGE (or warning:, and FILE: byte N\n"
      "            for a binary request)\n"
      "    --archive     check every input as an archive of world-level content\n"
      "                  (what ReadArchive reads in a world block). Without it, an\n"
      "                  input whose first primitive or shading plugin outside an\n"
      "                  object block comes before any WorldBegin, FrameBegin or\n"
      "                  option request is checked so from there on\n"
      "    --references  also look up every archive (ReadArchive, Procedural\n"
      "                  \"DelayedReadArchive\"), shader and texture the stream names,\n"
      "                  along its Option \"searchpath\" paths and then in its own\n"
      "                  directory; a missing one is an error (the standard shaders,\n"
      "                  such as plastic and pointlight, need no file); archives found\n"
      "                  are checked too, each once, and one that reads itself is an\n"
      "                  error\n"
      "    --searchpath KIND=DIRS  what \"@\" stands for in the stream's search path\n"
      "                  of KIND (archive, texture or shader), and the path before\n"
      "                  the stream sets one\n"
      "    --shader-ext EXT  one more extension of a compiled shader, beside .slo,\n"
      "                  .sdl and .oso\n"
      "    --quiet       print nothing: the status alone tells\n"
      "    --verbose     also say, in a note line, where an input began to be\n"
      "                  checked as an archive\n"
      "    --strict      warnings, too, make the status 1\n"
      "  print     writes ASCII RIB with nested blocks indented\n"
      "    --indent N  spaces per level (default 2), for at most 32 levels\n"
      "              (no --binary: the indentation is for reading, and binary\n"
      "              floats are not text; convert --binary writes them)\n"
      "  convert --output-dir DIR  converts each input on its own into DIR, under\n"
      "            its own base name, with the options above but -o\n"
      "    -j N      run N conversions at once (default 1); each one's messages\n"
      "              come together, and the status is the worst of them\n"
      "  stats     counts, for each input, every request and the bytes each kind\n"
      "            takes (from its start to the next request's, uncompressed),\n"
      "            the primitives and their vertices (the points of P, Pw or Pz),\n"
      "            the frames and the archives read (ReadArchive, Procedural\n"
      "            DelayedReadArchive); heaviest first\n"
      "    --json    the same as one JSON object\n"
      "  diff      compares two RIB streams request by request, whatever their\n"
      "            encodings, and reports the first differing requests with their\n"
      "            lines (byte offsets in binary RIB) in both; comments and\n"
      "            version requests do not count; a value may stand alone or as\n"
      "            an array of one; status 0 when equal, 1 when not, 2 when an\n"
      "            input is unreadable or malformed\n"
      "    --tolerance T  numbers may differ by T relative to the larger\n"
      "              (default 0: exactly equal)\n"
      "    --max N   report at most N requests (default 10), then how many more\n"
      "  split     writes each frame (FrameBegin to FrameEnd) of one input to a\n"
      "            file of its own, a whole RIB stream with its header, headed by\n"
      "            the requests before the frame (before the first frame and\n"
      "            between earlier frames); each file is written under a new name\n"
      "            and renamed when complete\n"
      "    --ascii, --binary  the encoding, as for convert\n"
      "    -o PATTERN  the file names: one %d conversion (flags 0, -, + or space\n"
      "              and a width allowed; %% is a percent sign) for the frame\n"
      "              number; default frame.%04d.rib\n"
      "    --frame N  write only frame N\n"
      "\n"
      "Options that take a value take it as the next argument or after =\n"
      "(--indent=4); -- ends the options, so that a name after it may begin\n"
      "with -. convert -o - writes to standard output.\n"
      "\n"
      "Every command takes --max-request SIZE: the most bytes one request may hold\n"
      "(its values as read, strings and names included), in bytes or with K, M or\n"
      "G for 1024, 1024^2 or 1024^3 bytes, from 1 to 16G; default 1G. A larger\n"
      "request is an error, passed over without being kept.\n"
      "\n"
      "Exit status: 0 success (check: no error found; diff: no difference), 1\n"
      "errors in the input (check: an error, or with --strict a warning; diff: a\n"
      "difference), 2 usage error or unreadable input.\n"
      "\n"
      "usage: quastor-rib convert [--ascii | --binary] [--gzip] [--gzip-level N] [-o OUT] [IN... | -]\n"
      "       quastor-rib check [--archive] [--references] [--searchpath KIND=DIRS]\n"
      "                         [--shader-ext EXT] [--quiet | --verbose] [--strict] [IN... | -]\n"
      "       quastor-rib print [--indent N] [IN... | -]\n"
      "       quastor-rib convert [OPTIONS] --output-dir DIR [-j N] IN...\n"
      "       quastor-rib stats [--json] [IN... | -]\n"
      "       quastor-rib diff [--tolerance T] [--max N] A B\n"
      "       quastor-rib split [--ascii | --binary] [-o PATTERN] [--frame N] [IN | -]\n"
      "       quastor-rib COMMAND --help\n"
      "       quastor-rib --help | --version\n";
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ToolRun run = RunTool(option);
    EXPECT_EQ(help, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
  }
}

}  // namespace
}  // namespace quastor

namespace quastor {
namespace {

std::string GzipOf(const std::string& bytes) {
  z_stream stream = {};
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// What the input holds comes out whole or is named on standard error with
// exit status 1; no input forges a request or a message line, floods the
// messages, or is cut in silence. Each output that converted cleanly
// converts to itself again.
TEST(QuastorRibConvert, InputFaultsAreRowsOfOneTable) {
  const std::string header = ribHeader;
  const std::string longName(300000, 'N');
  const std::string cut = GzipOf("WorldBegin\nTranslate 1 2 3\n").substr(0, 30);
  struct Case {
    std::string input;
    std::string out;  // after the header
    std::string err;
    int status;
  };
  const Case cases[] = {
      // Floats of a request the library has no operation for stay floats.
      {"Frob \"d\" [1.0 2.0] 3.0 [1 2]\n", "Frob \"d\" [1.0 2.0] 3.0 [1 2 ]\n", "", 0},
      // A defined request name holding a line end forges no request.
      {std::string("\xCC\x05\x9A" "a\nWorldEnd\xA6\x05"), "",
       "-: byte 0: request code 5 defined as \"a\\nWorldEnd\", which is no request name\n"
       "-: byte 13: undefined request code 5\n",
       1},
      // A stray token after a whole request is reported on its own.
      {"WorldBegin \xA6\x05 WorldEnd\n", "WorldBegin\nWorldEnd\n",
       "-: byte 11: undefined request code 5\n", 1},
      // A megabyte of zeros, compressed: one message.
      {GzipOf(std::string(1000000, '\0')), "", "-:1: 1000000 bad bytes in a row, the first 0x00\n",
       1},
      {"Sides 0x10\n", "", "-:1: Sides: bad number \"0x10\"\n", 1},
      // A cut stream writes no part of a request.
      {cut, "WorldBegin\n", "-:2: cut short where the input failed\n-:2: gzip data cut short\n",
       1},
      // A name longer than half the reader's window comes through whole.
      {longName + "\n", longName + "\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Legible(c.input.substr(0, 80)));
    const ToolRun run = RunTool("convert", c.input);
    EXPECT_EQ(test::Legible(header + c.out + "\n"), test::Legible(run.out));
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
    if (c.status == 0) {
      EXPECT_EQ(run.out, RunTool("convert", run.out).out);
    }
  }
}

}  // namespace
}  // namespace quastor
