/*
 * Calls the primitive, solid, object and texture functions and compares the RIB statement each one
 * writes. The tests are table driven: a row holds lambdas without captures, and the loop runs each
 * in a context of its own through CaptureRib, or in a child process when the call is expected to
 * end the program. Because such lambdas can use only static data or their own locals, the
 * arguments the first table shares are variables at namespace scope. The test of the basis steps
 * instead keeps its arrays local and exactly sized, so that reading too many values goes past
 * their end.
 */
#include <gtest/gtest.h>

#include <string>

#include "ri/context.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::ribHeader;
using testing::Eq;
using testing::ExitedWithCode;

// The values every row draws from. "Ka" is a uniform float, "P" a vertex
// point: one value per uniform, three per vertex.
RtFloat ka = 0.5f;
// With kaValues this is the V form of the pair "Ka", &ka, so both forms of a call must give the
// same text.
RtToken kaTokens[] = {"Ka"};
RtPointer kaValues[] = {&ka};
// Three points are nine floats, the nine numbers in triangleP below; the two must be changed
// together.
RtPoint triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// The points run row by row, not around the outline, as a 2 x 2 patch takes them: the second row
// starts with the third point.
RtPoint quad[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
RtToken pTokens[] = {"P"};
RtPointer triangleValues[] = {triangle};
RtPointer quadValues[] = {quad};
RtPointer segmentValues[] = {quad};  // its first two points
// The calls take counts as arrays, one element per polygon or curve, so even a single count needs
// an array.
RtInt three[] = {3}, four[] = {4}, two[] = {2}, one[] = {1};
RtInt triangleIndices[] = {0, 1, 2}, quadIndices[] = {0, 1, 2, 3};
// Four knots serve two control points of order 2, as 2 + 2 = 4. zeroTo does several jobs in the
// TrimCurve row: its first element is the minimum, its second the maximum, and the whole array
// gives both the u and the v coordinates.
RtFloat knots[] = {0, 0, 1, 1}, zeroTo[] = {0, 1}, ones[] = {1, 1};
RtPoint hyperboloidFrom = {1, 0, 0}, hyperboloidTo = {1, 1, 1};
// RiBlobby is told the length of each array separately: 2 codes, 1 float and 0 strings. The
// strings may then be a null pointer and are written as [].
RtInt constantBlob[] = {1000, 0};
RtFloat blobFloats[] = {0.5f};
// The data argument of RiProcedural: for RiProcDelayedReadArchive it is an array of strings,
// written in brackets before the bound.
RtString archive[] = {"teapot.rib"};
// The order is minimum and maximum for x, then y, then z.
RtBound cube = {-1, 1, -1, 1, -1, 1};

// The leading blank belongs to the pair. Statements whose own text already ends in a blank, such
// as "Polygon" lists with counts, therefore show two blanks before "P".
const char triangleP[] = " \"P\" [0 0 0 1 0 0 0 1 0]";
const char quadP[] = " \"P\" [0 0 0 1 0 0 0 1 0 1 1 0]";

// Each function reaches its operation with its arguments and its pairs: the
// vararg form and the V form, each called once in a context of its own, both
// write exactly the statement.
TEST(PrimitiveCalls, EachFunctionWritesItsStatement) {
  // A row pairs the two forms of one function with the single statement they must both write.
  struct Case {
    const char* name;
    void (*vararg)();
    void (*vector)();  // null when the call has no parameter list
    // A std::string and not a pointer, because several rows join a literal with triangleP or quadP
    // when the table is built.
    std::string statement;
  };
  // The texts fix layouts that differ between statements: NuPatch writes its ranges with six
  // decimals, and Blobby puts its parameters on a line of their own and adds an empty line. The
  // Curves and Points rows pass quad but declare two vertices, so only six floats are written.
  // SolidEnd, ObjectEnd and ObjectInstance are written even though nothing was begun before them.
  const Case cases[] = {
      {"Cone", [] { RiCone(2, 1, 360, "Ka", &ka, RI_NULL); },
       [] { RiConeV(2, 1, 360, 1, kaTokens, kaValues); }, "Cone 2 1 360 \"Ka\" [0.5]\n"},
      {"Cylinder", [] { RiCylinder(1, -1, 1, 360, "Ka", &ka, RI_NULL); },
       [] { RiCylinderV(1, -1, 1, 360, 1, kaTokens, kaValues); },
       "Cylinder 1 -1 1 360 \"Ka\" [0.5]\n"},
      {"Disk", [] { RiDisk(0, 1, 360, "Ka", &ka, RI_NULL); },
       [] { RiDiskV(0, 1, 360, 1, kaTokens, kaValues); }, "Disk 0 1 360 \"Ka\" [0.5]\n"},
      {"Hyperboloid",
       [] { RiHyperboloid(hyperboloidFrom, hyperboloidTo, 360, "Ka", &ka, RI_NULL); },
       [] { RiHyperboloidV(hyperboloidFrom, hyperboloidTo, 360, 1, kaTokens, kaValues); },
       "Hyperboloid 1 0 0 1 1 1 360 \"Ka\" [0.5]\n"},
      {"Paraboloid", [] { RiParaboloid(1, 0, 2, 360, "Ka", &ka, RI_NULL); },
       [] { RiParaboloidV(1, 0, 2, 360, 1, kaTokens, kaValues); },
       "Paraboloid 1 0 2 360 \"Ka\" [0.5]\n"},
      {"Sphere", [] { RiSphere(1, -1, 1, 360, "Ka", &ka, RI_NULL); },
       [] { RiSphereV(1, -1, 1, 360, 1, kaTokens, kaValues); }, "Sphere 1 -1 1 360 \"Ka\" [0.5]\n"},
      {"Torus", [] { RiTorus(1, 0.25f, 0, 360, 360, "Ka", &ka, RI_NULL); },
       [] { RiTorusV(1, 0.25f, 0, 360, 360, 1, kaTokens, kaValues); },
       "Torus 1 0.25 0 360 360 \"Ka\" [0.5]\n"},
      {"Polygon", [] { RiPolygon(3, "P", triangle, RI_NULL); },
       [] { RiPolygonV(3, 1, pTokens, triangleValues); },
       std::string("Polygon") + triangleP + "\n"},
      {"GeneralPolygon", [] { RiGeneralPolygon(1, three, "P", triangle, RI_NULL); },
       [] { RiGeneralPolygonV(1, three, 1, pTokens, triangleValues); },
       std::string("GeneralPolygon[3 ] ") + triangleP + "\n"},
      {"PointsPolygons",
       [] { RiPointsPolygons(1, three, triangleIndices, "P", triangle, RI_NULL); },
       [] { RiPointsPolygonsV(1, three, triangleIndices, 1, pTokens, triangleValues); },
       std::string("PointsPolygons[3 ] [0 1 2 ] ") + triangleP + "\n"},
      {"PointsGeneralPolygons",
       [] { RiPointsGeneralPolygons(1, one, three, triangleIndices, "P", triangle, RI_NULL); },
       [] { RiPointsGeneralPolygonsV(1, one, three, triangleIndices, 1, pTokens, triangleValues); },
       std::string("PointsGeneralPolygons[1 ] [3 ] [0 1 2 ] ") + triangleP + "\n"},
      {"Basis", [] { RiBasis(RiBezierBasis, 3, RiBSplineBasis, 1); }, nullptr,
       "Basis \"bezier\" 3 \"b-spline\" 1\n"},
      {"Patch", [] { RiPatch("bilinear", "P", quad, RI_NULL); },
       [] { RiPatchV("bilinear", 1, pTokens, quadValues); },
       std::string("Patch \"bilinear\"") + quadP + "\n"},
      {"PatchMesh",
       [] { RiPatchMesh("bilinear", 2, "nonperiodic", 2, "nonperiodic", "P", quad, RI_NULL); },
       [] { RiPatchMeshV("bilinear", 2, "nonperiodic", 2, "nonperiodic", 1, pTokens, quadValues); },
       std::string("PatchMesh \"bilinear\" 2 \"nonperiodic\" 2 \"nonperiodic\"") + quadP + "\n"},
      {"TrimCurve",
       [] { RiTrimCurve(1, one, two, knots, zeroTo, zeroTo + 1, two, zeroTo, zeroTo, ones); },
       nullptr, "TrimCurve [1 ][2 ][0 0 1 1] [0] [1] [2 ][0 1] [0 1] [1 1]\n"},
      {"NuPatch", [] { RiNuPatch(2, 2, knots, 0, 1, 2, 2, knots, 0, 1, "P", quad, RI_NULL); },
       [] { RiNuPatchV(2, 2, knots, 0, 1, 2, 2, knots, 0, 1, 1, pTokens, quadValues); },
       std::string("NuPatch 2 2 [0 0 1 1] 0.000000 1.000000 2 2 [0 0 1 1] 0.000000 1.000000 ") +
           quadP + "\n"},
      {"Curves", [] { RiCurves("linear", 1, two, "nonperiodic", "P", quad, RI_NULL); },
       [] { RiCurvesV("linear", 1, two, "nonperiodic", 1, pTokens, segmentValues); },
       "Curves \"linear\"[2 ] \"nonperiodic\"  \"P\" [0 0 0 1 0 0]\n"},
      {"Points", [] { RiPoints(2, "P", quad, RI_NULL); },
       [] { RiPointsV(2, 1, pTokens, segmentValues); }, "Points  \"P\" [0 0 0 1 0 0]\n"},
      {"SubdivisionMesh",
       [] {
         // With 0 tags the four tag arrays may be null, and nothing is written for them between
         // the vertex indices and the parameter list.
         RiSubdivisionMesh("catmull-clark", 1, four, quadIndices, 0, nullptr, nullptr, nullptr,
                           nullptr, "P", quad, RI_NULL);
       },
       [] {
         RiSubdivisionMeshV("catmull-clark", 1, four, quadIndices, 0, nullptr, nullptr, nullptr,
                            nullptr, 1, pTokens, quadValues);
       },
       std::string("SubdivisionMesh \"catmull-clark\" [4 ] [0 1 2 3 ] ") + quadP + "\n"},
      {"Blobby",
       [] { RiBlobby(1, 2, constantBlob, 1, blobFloats, 0, nullptr, "Ka", &ka, RI_NULL); },
       [] { RiBlobbyV(1, 2, constantBlob, 1, blobFloats, 0, nullptr, 1, kaTokens, kaValues); },
       "Blobby 1 [1000 0 ] [0.5] []\n \"Ka\" [0.5]\n\n"},
      {"Procedural", [] { RiProcedural(archive, cube, RiProcDelayedReadArchive, nullptr); },
       nullptr, "Procedural \"DelayedReadArchive\" [\"teapot.rib\"] [-1 1 -1 1 -1 1]\n"},
      {"Geometry", [] { RiGeometry("teapot", "Ka", &ka, RI_NULL); },
       [] { RiGeometryV("teapot", 1, kaTokens, kaValues); }, "Geometry \"teapot\" \"Ka\" [0.5]\n"},
      {"SolidBegin", [] { RiSolidBegin("union"); }, nullptr, "SolidBegin \"union\"\n"},
      {"SolidEnd", [] { RiSolidEnd(); }, nullptr, "SolidEnd\n"},
      {"ObjectBegin", [] { RiObjectBegin(); }, nullptr, "ObjectBegin 1\n"},
      {"ObjectEnd", [] { RiObjectEnd(); }, nullptr, "ObjectEnd\n"},
      {"ObjectInstance", [] { RiObjectInstance(reinterpret_cast<RtObjectHandle>(2)); }, nullptr,
       "ObjectInstance 2\n"},
      // The texture statements write their parameter lists as any other.
      {"MakeTexture",
       [] {
         // The filter is passed as a function pointer and written as its name, here "box",
         // followed by its two widths.
         RiMakeTexture("a.tif", "a.tex", "periodic", "clamp", RiBoxFilter, 1, 1, "Ka", &ka,
                       RI_NULL);
       },
       [] {
         // Of the three ones in a row, the first two are the filter widths and the third is the
         // number of pairs.
         RiMakeTextureV("a.tif", "a.tex", "periodic", "clamp", RiBoxFilter, 1, 1, 1, kaTokens,
                        kaValues);
       },
       "MakeTexture \"a.tif\" \"a.tex\" \"periodic\" \"clamp\" \"box\" 1 1 \"Ka\" [0.5]\n"},
      {"MakeLatLongEnvironment",
       [] {
         // Filter and widths differ from the row before, so a call that ignored its arguments
         // would not pass.
         RiMakeLatLongEnvironment("sky.tif", "sky.env", RiGaussianFilter, 2, 2, "Ka", &ka, RI_NULL);
       },
       [] {
         RiMakeLatLongEnvironmentV("sky.tif", "sky.env", RiGaussianFilter, 2, 2, 1, kaTokens,
                                   kaValues);
       },
       "MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"gaussian\" 2 2 \"Ka\" [0.5]\n"},
      {"MakeCubeFaceEnvironment",
       [] {
         // Each face has a name of its own, so two faces passed on in the wrong order would show
         // in the text. The output name and the field of view of 90 come after the six.
         RiMakeCubeFaceEnvironment("px", "nx", "py", "ny", "pz", "nz", "cube.env", 90,
                                   RiTriangleFilter, 1, 1, "Ka", &ka, RI_NULL);
       },
       [] {
         RiMakeCubeFaceEnvironmentV("px", "nx", "py", "ny", "pz", "nz", "cube.env", 90,
                                    RiTriangleFilter, 1, 1, 1, kaTokens, kaValues);
       },
       "MakeCubeFaceEnvironment \"px\" \"nx\" \"py\" \"ny\" \"pz\" \"nz\" \"cube.env\" 90 "
       "\"triangle\" 1 1 \"Ka\" [0.5]\n"},
      {"MakeShadow", [] { RiMakeShadow("depth.z", "shadow.tex", "Ka", &ka, RI_NULL); },
       [] { RiMakeShadowV("depth.z", "shadow.tex", 1, kaTokens, kaValues); },
       "MakeShadow \"depth.z\" \"shadow.tex\" \"Ka\" [0.5]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement carries its own newline; the one added here is written by RiEnd.
    const std::string expected = ribHeader + c.statement + "\n";
    // A context for each call keeps rows independent: ObjectBegin is expected to write 1, whatever
    // objects were numbered in earlier contexts.
    EXPECT_EQ(expected, CaptureRib(c.vararg));
    // Calls without a parameter list, such as RiBasis and RiSolidBegin, have no V form to run.
    if (c.vector != nullptr) {
      EXPECT_EQ(expected, CaptureRib(c.vector));
    }
  }
}

// A client that sets the basis steps inside a block that saves the
// attributes, then passes a primitive's values in arrays of exactly the size
// the restored steps give: the writer reads those values and no more, so
// the address sanitizer sees any read past the arrays in this frame. A
// bicubic mesh of 5 x 4 points has 1 x 1 segments with steps 3 (4 varying
// values), 2 x 1 with steps 1 (6); a cubic curve of 7 points 2 segments
// with a v step of 3 (3 varying values), 4 with 1 (5).
TEST(PrimitiveCalls, BasisStepsEndWithTheirBlock) {
  // The calls are a whole sequence here, and written is the text of all of them together, without
  // header and final newline.
  struct Case {
    const char* name;
    void (*calls)();
    const char* written;
  };
  const Case cases[] = {
      {"PatchMesh after an attribute block",
       [] {
         // One height for each of the 5 x 4 points, since "Pz" has a single float per vertex.
         RtFloat heights[20] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
         // A varying value belongs to each corner of a segment. With steps of 3 there are (5 - 4)
         // / 3 + 1 = 1 segment in u and 1 in v, hence 2 x 2 = 4 values. With the steps of 1 set
         // below, u would have 2 segments and the writer would need 3 x 2 = 6, two more than the
         // array holds.
         RtFloat t[4] = {0.5f, 1.5f, 2.5f, 3.5f};
         RiAttributeBegin();
         // These steps hold only up to RiAttributeEnd, after which the initial 3 and 3 apply
         // again.
         RiBasis(RiBSplineBasis, 1, RiBSplineBasis, 1);
         RiAttributeEnd();
         // The token "varying float t" carries its own declaration, so no RiDeclare is needed
         // before it.
         RiPatchMesh("bicubic", 5, "nonperiodic", 4, "nonperiodic", RI_PZ, heights,
                     "varying float t", t, RI_NULL);
       },
       "AttributeBegin\n"
       "Basis \"b-spline\" 1 \"b-spline\" 1\n"
       "AttributeEnd\n"
       "PatchMesh \"bicubic\" 5 \"nonperiodic\" 4 \"nonperiodic\" \"Pz\" "
       "[0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19] \"varying float t\" [0.5 1.5 2.5 "
       "3.5]\n"},
      {"Curves after a world block in a frame",
       [] {
         RtInt vertices[1] = {7};
         RtPoint points[7] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                              {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
         // One value for each segment end along the curve: a step of 3 gives (7 - 4) / 3 + 1 = 2
         // segments and 3 widths. A leftover step of 1 would give 4 segments and a read of 5
         // widths.
         RtFloat widths[3] = {0.25f, 0.5f, 0.75f};
         RiFrameBegin(1);
         RiWorldBegin();
         // Only the v step departs from the initial 3, and it is the v step that curves go by. If
         // it survived the world block, the widths would be read past their end.
         RiBasis(RiBezierBasis, 3, RiBSplineBasis, 1);
         // The world block saves the attributes by itself; there is no attribute block in this
         // row.
         RiWorldEnd();
         // Placed between WorldEnd and FrameEnd, so that it sees the steps that the world block
         // gave back while the frame is still open.
         RiCurves("cubic", 1, vertices, "nonperiodic", RI_P, points, RI_WIDTH, widths, RI_NULL);
         RiFrameEnd();
       },
       "FrameBegin 1\n"
       "WorldBegin\n"
       "Basis \"bezier\" 3 \"b-spline\" 1\n"
       "WorldEnd\n"
       "Curves \"cubic\"[7 ] \"nonperiodic\"  \"P\" [0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0] "
       "\"width\" [0.25 0.5 0.75]\n"
       "FrameEnd\n"},
      {"PatchMesh after a frame with an attribute block left open",
       [] {
         // The heights are all 0 because only their number matters here; t has distinct values, so
         // the four that are read can be recognised.
         RtFloat heights[20] = {0};
         RtFloat t[4] = {1, 2, 3, 4};
         // The same two pairs as in the first row, passed this time through the V form.
         RtToken tokens[2] = {RI_PZ, "varying float t"};
         RtPointer values[2] = {heights, t};
         RiFrameBegin(2);
         // Left open on purpose. RiFrameEnd has to drop the steps set inside this block as well as
         // its own level, and no AttributeEnd is written for it.
         RiAttributeBegin();
         RiBasis(RiCatmullRomBasis, 1, RiCatmullRomBasis, 1);
         RiFrameEnd();
         // Runs after the frame, outside any block, so the steps must be the initial ones again: 1
         // x 1 segments and the 4 values of t.
         RiPatchMeshV("bicubic", 5, "nonperiodic", 4, "nonperiodic", 2, tokens, values);
       },
       "FrameBegin 2\n"
       "AttributeBegin\n"
       "Basis \"catmull-rom\" 1 \"catmull-rom\" 1\n"
       "FrameEnd\n"
       "PatchMesh \"bicubic\" 5 \"nonperiodic\" 4 \"nonperiodic\" \"Pz\" "
       "[0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0] \"varying float t\" [1 2 3 4]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is made a std::string first, because written is a plain character pointer here.
    EXPECT_EQ(std::string(ribHeader) + c.written + "\n", CaptureRib(c.calls));
  }
}

// Objects are numbered from 1 in the order they are begun, and the handle is that number cast to a
// pointer.
TEST(RiObjectBegin, ReturnsTheHandleWritten) {
  RtObjectHandle first = nullptr, second = nullptr;
  EXPECT_EQ(std::string(ribHeader) + "ObjectBegin 1\nObjectEnd\nObjectBegin 2\nObjectEnd\n" +
                "ObjectInstance 1\n\n",
            CaptureRib([&] {
              first = RiObjectBegin();
              RiObjectEnd();
              second = RiObjectBegin();
              RiObjectEnd();
              // Instances the older of the two objects, so the 1 written shows that the handle
              // decides and not the object defined last.
              RiObjectInstance(first);
            }));
  // Compared after the context has ended: the handle is a plain number and is not dereferenced.
  EXPECT_EQ(reinterpret_cast<RtObjectHandle>(1), first);
  EXPECT_EQ(reinterpret_cast<RtObjectHandle>(2), second);
}

// Without a context every function is a severe error naming itself, and the
// program ends before any argument is read.
TEST(PrimitiveCallsDeathTest, CallWithoutContextNamesTheFunction) {
  // Each form has a row of its own, since the error must name the function that was called:
  // "RiConeV" and not "RiCone".
  struct Case {
    const char* name;
    void (*call)();
  };
  // Null arrays and points do no harm here because the missing context is reported before they are
  // looked at; the same holds for the null data and bound of RiProcedural. The calls need only
  // compile and reach that check.
  const Case cases[] = {
      {"RiCone", [] { RiCone(1, 1, 360, RI_NULL); }},
      {"RiConeV", [] { RiConeV(1, 1, 360, 0, nullptr, nullptr); }},
      {"RiCylinder", [] { RiCylinder(1, -1, 1, 360, RI_NULL); }},
      {"RiCylinderV", [] { RiCylinderV(1, -1, 1, 360, 0, nullptr, nullptr); }},
      {"RiDisk", [] { RiDisk(0, 1, 360, RI_NULL); }},
      {"RiDiskV", [] { RiDiskV(0, 1, 360, 0, nullptr, nullptr); }},
      {"RiHyperboloid", [] { RiHyperboloid(nullptr, nullptr, 360, RI_NULL); }},
      {"RiHyperboloidV", [] { RiHyperboloidV(nullptr, nullptr, 360, 0, nullptr, nullptr); }},
      {"RiParaboloid", [] { RiParaboloid(1, 0, 1, 360, RI_NULL); }},
      {"RiParaboloidV", [] { RiParaboloidV(1, 0, 1, 360, 0, nullptr, nullptr); }},
      {"RiSphere", [] { RiSphere(1, -1, 1, 360, RI_NULL); }},
      {"RiSphereV", [] { RiSphereV(1, -1, 1, 360, 0, nullptr, nullptr); }},
      {"RiTorus", [] { RiTorus(1, 0.25f, 0, 360, 360, RI_NULL); }},
      {"RiTorusV", [] { RiTorusV(1, 0.25f, 0, 360, 360, 0, nullptr, nullptr); }},
      {"RiPolygon", [] { RiPolygon(3, RI_NULL); }},
      {"RiPolygonV", [] { RiPolygonV(3, 0, nullptr, nullptr); }},
      {"RiGeneralPolygon", [] { RiGeneralPolygon(0, nullptr, RI_NULL); }},
      {"RiGeneralPolygonV", [] { RiGeneralPolygonV(0, nullptr, 0, nullptr, nullptr); }},
      {"RiPointsPolygons", [] { RiPointsPolygons(0, nullptr, nullptr, RI_NULL); }},
      {"RiPointsPolygonsV", [] { RiPointsPolygonsV(0, nullptr, nullptr, 0, nullptr, nullptr); }},
      {"RiPointsGeneralPolygons",
       [] { RiPointsGeneralPolygons(0, nullptr, nullptr, nullptr, RI_NULL); }},
      {"RiPointsGeneralPolygonsV",
       [] { RiPointsGeneralPolygonsV(0, nullptr, nullptr, nullptr, 0, nullptr, nullptr); }},
      {"RiBasis", [] { RiBasis(RiBezierBasis, 3, RiBezierBasis, 3); }},
      {"RiPatch", [] { RiPatch("bilinear", RI_NULL); }},
      {"RiPatchV", [] { RiPatchV("bilinear", 0, nullptr, nullptr); }},
      {"RiPatchMesh", [] { RiPatchMesh("bilinear", 2, "periodic", 2, "periodic", RI_NULL); }},
      {"RiPatchMeshV",
       [] { RiPatchMeshV("bilinear", 2, "periodic", 2, "periodic", 0, nullptr, nullptr); }},
      {"RiTrimCurve",
       [] {
         // A loop count of 0 and nine null arrays, one for each array the call takes.
         RiTrimCurve(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
       }},
      {"RiNuPatch", [] { RiNuPatch(0, 0, nullptr, 0, 1, 0, 0, nullptr, 0, 1, RI_NULL); }},
      {"RiNuPatchV",
       [] { RiNuPatchV(0, 0, nullptr, 0, 1, 0, 0, nullptr, 0, 1, 0, nullptr, nullptr); }},
      {"RiCurves", [] { RiCurves("linear", 0, nullptr, "periodic", RI_NULL); }},
      {"RiCurvesV", [] { RiCurvesV("linear", 0, nullptr, "periodic", 0, nullptr, nullptr); }},
      {"RiPoints", [] { RiPoints(0, RI_NULL); }},
      {"RiPointsV", [] { RiPointsV(0, 0, nullptr, nullptr); }},
      {"RiSubdivisionMesh",
       [] {
         // Zero faces and zero tags, with the parameter list ended at once by RI_NULL.
         RiSubdivisionMesh("loop", 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                           RI_NULL);
       }},
      {"RiSubdivisionMeshV",
       [] {
         // The last 0 is the number of pairs; the one before the four null tag arrays is the
         // number of tags.
         RiSubdivisionMeshV("loop", 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0,
                            nullptr, nullptr);
       }},
      {"RiBlobby", [] { RiBlobby(0, 0, nullptr, 0, nullptr, 0, nullptr, RI_NULL); }},
      {"RiBlobbyV", [] { RiBlobbyV(0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr); }},
      {"RiProcedural", [] { RiProcedural(nullptr, nullptr, RiProcRunProgram, nullptr); }},
      {"RiGeometry", [] { RiGeometry("teapot", RI_NULL); }},
      {"RiGeometryV", [] { RiGeometryV("teapot", 0, nullptr, nullptr); }},
      {"RiSolidBegin", [] { RiSolidBegin("union"); }},
      {"RiSolidEnd", [] { RiSolidEnd(); }},
      {"RiObjectBegin", [] { RiObjectBegin(); }},
      {"RiObjectEnd", [] { RiObjectEnd(); }},
      {"RiObjectInstance", [] { RiObjectInstance(nullptr); }},
      {"RiMakeTexture",
       [] { RiMakeTexture("a", "b", "clamp", "clamp", RiBoxFilter, 1, 1, RI_NULL); }},
      {"RiMakeTextureV",
       [] { RiMakeTextureV("a", "b", "clamp", "clamp", RiBoxFilter, 1, 1, 0, nullptr, nullptr); }},
      {"RiMakeLatLongEnvironment",
       [] { RiMakeLatLongEnvironment("a", "b", RiBoxFilter, 1, 1, RI_NULL); }},
      {"RiMakeLatLongEnvironmentV",
       [] { RiMakeLatLongEnvironmentV("a", "b", RiBoxFilter, 1, 1, 0, nullptr, nullptr); }},
      {"RiMakeCubeFaceEnvironment",
       [] {
         // Seven one-letter names stand for the six faces and the output; no file of that name is
         // needed.
         RiMakeCubeFaceEnvironment("a", "b", "c", "d", "e", "f", "g", 90, RiBoxFilter, 1, 1,
                                   RI_NULL);
       }},
      {"RiMakeCubeFaceEnvironmentV",
       [] {
         RiMakeCubeFaceEnvironmentV("a", "b", "c", "d", "e", "f", "g", 90, RiBoxFilter, 1, 1, 0,
                                    nullptr, nullptr);
       }},
      {"RiMakeShadow", [] { RiMakeShadow("a", "b", RI_NULL); }},
      {"RiMakeShadowV", [] { RiMakeShadowV("a", "b", 0, nullptr, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child process must end with status 255 and print exactly these two lines. A call that
    // went on to write or to report anything else would fail the comparison.
    EXPECT_EXIT(c.call(), ExitedWithCode(255),
                Eq(std::string("SEVERE ERROR: RiBegin not called\n    --> ") + c.name + "\n"));
  }
}

}  // namespace
}  // namespace quastor
