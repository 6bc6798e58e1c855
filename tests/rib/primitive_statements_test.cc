/*
 * Checks the exact RIB text or bytes that RibWriter produces for curves, points, subdivision
 * meshes, blobbies, procedurals, geometry, solids and objects, and the messages it sends to
 * stderr. Most tests run writer calls inside CaptureWriter and compare the returned string with a
 * literal head plus ClassProbe::Expected, whose three numbers are the vertex, varying and uniform
 * value counts the writer must derive from the statement's arguments. Tests of messages start
 * capturing stderr before the writer runs and fetch it afterwards. Binary output is compared
 * through Legible on both sides.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/class_probe.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::ClassProbe;
using test::Encoding;
using test::FromHex;
using test::Legible;

// Checks how many values of each class the writer takes from the curve type, the wrap mode, the
// vertex counts and the v step.
TEST(CurvesStatement, CountsByTypeWrapAndStep) {
  struct Case {
    RtToken type;
    std::vector<RtInt> vertices;
    RtToken wrap;
    RtInt vStep;
    int vertex, varying, uniform;
  };
  // Vertex values are the sum of the vertex counts and uniform values one per curve. A nonperiodic
  // cubic curve has (n - 4) / step + 1 segments and one varying value more than that: 7 vertices
  // at step 3 give 2 segments and 3 values, at step 1 they give 4 and 5. A periodic one has n /
  // step segments and as many varying values, rounded down for each curve: 4, 10 and 7 vertices at
  // step 2 give 2 + 5 + 3 = 10. Linear curves take one varying value per vertex in either wrap
  // mode.
  const Case cases[] = {
      {"cubic", {4}, "nonperiodic", 3, 4, 2, 1},
      {"cubic", {7}, "nonperiodic", 3, 7, 3, 1},
      {"cubic", {7}, "nonperiodic", 1, 7, 5, 1},
      {"cubic", {6}, "periodic", 3, 6, 2, 1},
      {"cubic", {6}, "periodic", 1, 6, 6, 1},
      {"cubic", {4, 7}, "nonperiodic", 3, 11, 5, 2},
      {"linear", {3, 5}, "nonperiodic", 3, 8, 8, 2},
      {"linear", {3, 5}, "periodic", 3, 8, 8, 2},
      {"linear", {2}, "nonperiodic", 3, 2, 2, 1},
      {"cubic", {4, 10, 7}, "periodic", 2, 21, 10, 3},
      // Only the exact words count: this is linear and nonperiodic.
      {"Cubic", {4}, "Periodic", 3, 4, 4, 1},
      // Linear curves never divide by the step.
      {"linear", {4}, "nonperiodic", 0, 4, 4, 1},
  };
  for (const Case& c : cases) {
    std::string counts = "[";
    // The writer puts a space after every integer, the last included, hence "[4 7 ]".
    for (RtInt count : c.vertices) counts += std::to_string(count) + " ";
    std::string head = "Curves \"" + std::string(c.type) + "\"" + counts + "] \"" + c.wrap + "\" ";
    SCOPED_TRACE(head + "step " + std::to_string(c.vStep));
    ClassProbe probe;
    std::vector<RtInt> vertices = c.vertices;
    EXPECT_EQ(head + ClassProbe::Expected(c.vertex, c.varying, c.uniform),
              CaptureWriter([&](RibWriter& w) {
                // Setting the steps directly writes no Basis line, so the captured text is the
                // Curves statement alone.
                w.basisSteps.Set(BasisSteps::defaultStep, c.vStep);
                w.CurvesV(c.type, static_cast<RtInt>(vertices.size()), vertices.data(), c.wrap,
                          probe.n, probe.tokens, probe.values);
              }));
  }
}

// Cubic curves divide by the v step of the current Basis; the u step plays no
// part.
TEST(CurvesStatement, CubicCurvesUseTheVStepOfBasis) {
  // With 7 vertices the two steps give different varying counts, which shows the one in use: v
  // step 1 makes 4 segments and 5 values, while the u step of 3 would make 2 segments and 3
  // values.
  RtInt vertices[] = {7};
  ClassProbe probe;
  EXPECT_EQ(
      "Basis \"bezier\" 3 \"b-spline\" 1\n"
      "Curves \"cubic\"[7 ] \"nonperiodic\" " +
          ClassProbe::Expected(7, 5, 1),
      CaptureWriter([&](RibWriter& w) {
        w.Basis(RiBezierBasis, 3, RiBSplineBasis, 1);
        w.CurvesV("cubic", 1, vertices, "nonperiodic", probe.n, probe.tokens, probe.values);
      }));
  EXPECT_EQ(
      "Basis \"bezier\" 0 \"bezier\" 3\n"
      "Curves \"cubic\"[7 ] \"nonperiodic\" " +
          ClassProbe::Expected(7, 3, 1),
      CaptureWriter([&](RibWriter& w) {
        // A u step of 0 does not matter to the curves; v step 3 gives (7 - 3 - 1) / 3 + 1 = 2
        // segments, so 3 varying values.
        w.Basis(RiBezierBasis, 0, RiBezierBasis, 3);
        w.CurvesV("cubic", 1, vertices, "nonperiodic", probe.n, probe.tokens, probe.values);
      }));
}

// Uniform values are one per curve, however many segments each has: two
// cubic curves of 7 vertices take two colours, read from a heap block of
// exactly six floats so the address sanitizer sees any read past it.
TEST(CurvesStatement, UniformValuesAreOnePerCurve) {
  // At step 3 each of these curves has 2 segments, so a count per segment would ask for 4 colours,
  // or 12 floats, where only 2 colours are there.
  std::vector<RtInt> vertices = {7, 7};
  std::vector<RtFloat> colours = {1, 0, 0, 0, 0.5f, 1};
  RtToken tokens[] = {"uniform color Cs"};
  RtPointer values[] = {colours.data()};
  auto call = [&](RibWriter& w) {
    w.CurvesV("cubic", 2, vertices.data(), "nonperiodic", 1, tokens, values);
  };
  const std::string zero = "00 00 00 00 ";
  EXPECT_EQ("Curves \"cubic\"[7 7 ] \"nonperiodic\"  \"uniform color Cs\" [1 0 0 0 0.5 1]\n",
            CaptureWriter(call));
  // In binary only the float array changes form; counts and names stay text. The second byte is
  // the number of floats, 06 for two colours of three, and each float follows as four bytes,
  // highest first: 3F 80 00 00 is 1 and 3F 00 00 00 is 0.5.
  EXPECT_EQ(Legible("Curves \"cubic\"[7 7 ] \"nonperiodic\"  \"uniform color Cs\" " +
                    FromHex("C8 06 3F 80 00 00 " + zero + zero + zero + "3F 00 00 00 3F 80 00 00") +
                    "\n"),
            Legible(CaptureWriter(call, Encoding::binary)));
}

// The segment count of a cubic curve divides by the v step, so a step of 0 or below is reported
// and the whole Curves statement is dropped. Linear curves accept such a step, as the step 0 case
// in CountsByTypeWrapAndStep shows.
TEST(CurvesStatement, CubicCurvesWithoutUsableStepWriteNothing) {
  struct Case {
    RtInt vStep;
    const char* message;
  };
  const Case cases[] = {{0, "libquastor error: Curves needs a v step above 0, not 0\n"},
                        {-3, "libquastor error: Curves needs a v step above 0, not -3\n"}};
  RtInt vertices[] = {4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ClassProbe probe;
    testing::internal::CaptureStderr();
    std::string written = CaptureWriter([&](RibWriter& w) {
      // The step is set through Basis itself, which accepts 0 and negative values and writes them;
      // the complaint comes only when cubic curves need the step.
      w.Basis(RiBezierBasis, 3, RiBezierBasis, c.vStep);
      w.CurvesV("cubic", 1, vertices, "periodic", probe.n, probe.tokens, probe.values);
    });
    EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
    // The Basis line remains, with no trace of the refused Curves, not even the start of its head.
    EXPECT_EQ("Basis \"bezier\" 3 \"bezier\" " + std::to_string(c.vStep) + "\n", written);
  }
}

// The number of points is both the vertex and the varying count; the uniform count is 1 for the
// whole statement, not one per point.
TEST(PointsStatement, EveryPointIsAVertex) {
  ClassProbe probe;
  EXPECT_EQ("Points " + ClassProbe::Expected(100, 100, 1), CaptureWriter([&](RibWriter& w) {
              w.PointsV(100, probe.n, probe.tokens, probe.values);
            }));
}

// Varying and vertex counts are the highest vertex index plus one, not the number of indices, and
// the uniform count is the number of faces. The tag, argument count, integer and float arrays are
// written only when there is something to put in them.
TEST(SubdivisionMeshStatement, TagsAndCounts) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; each gets its writer
    // and probe as arguments.
    void (*call)(RibWriter&, ClassProbe&);
    std::string expected;
  };
  const Case cases[] = {
      {"no tags",
       [](RibWriter& w, ClassProbe& p) {
         RtInt counts[] = {4}, indices[] = {0, 1, 2, 3};
         w.SubdivisionMeshV("catmull-clark", 1, counts, indices, 0, nullptr, nullptr, nullptr,
                            nullptr, p.n, p.tokens, p.values);
       },
       "SubdivisionMesh \"catmull-clark\" [4 ] [0 1 2 3 ] " + ClassProbe::Expected(4, 4, 1)},
      {"a tag without arguments",
       [](RibWriter& w, ClassProbe& p) {
         // Each tag has two entries in nargs, its integer count and then its float count. Both are
         // 0 here, so the null argument arrays are not read and no brackets for them appear.
         RtInt counts[] = {4}, indices[] = {0, 1, 2, 3}, nargs[] = {0, 0};
         RtToken tags[] = {"interpolateboundary"};
         w.SubdivisionMeshV("catmull-clark", 1, counts, indices, 1, tags, nargs, nullptr, nullptr,
                            p.n, p.tokens, p.values);
       },
       "SubdivisionMesh \"catmull-clark\" [4 ] [0 1 2 3 ] [\"interpolateboundary\" ][0 0 ]" +
           ClassProbe::Expected(4, 4, 1)},
      {"tags with integer and float arguments",
       [](RibWriter& w, ClassProbe& p) {
         // Six indices whose highest is 5 give 6 vertices. The lengths of the argument arrays are
         // sums over the tags: "crease" has 2 integers and 1 float, "corner" 1 and 1, so 3
         // integers and 2 floats are written.
         RtInt counts[] = {3, 3}, indices[] = {0, 1, 2, 2, 1, 5}, nargs[] = {2, 1, 1, 1};
         RtInt intargs[] = {0, 1, 2};
         RtFloat floatargs[] = {2.5f, 3};
         RtToken tags[] = {"crease", "corner"};
         w.SubdivisionMeshV("loop", 2, counts, indices, 2, tags, nargs, intargs, floatargs, p.n,
                            p.tokens, p.values);
       },
       "SubdivisionMesh \"loop\" [3 3 ] [0 1 2 2 1 5 ] [\"crease\" \"corner\" ][2 1 1 1 ][0 1 2 ]"
       "[2.5 3]" +
           ClassProbe::Expected(6, 6, 2)},
      {"a tag with float arguments only",
       [](RibWriter& w, ClassProbe& p) {
         // The indices are written as given, but negative ones never lower the count: the highest
         // index starts from 0, so the mesh still has 1 vertex. With 0 integers and 2 floats, the
         // integer brackets are left out and the float array follows nargs directly.
         RtInt counts[] = {3}, indices[] = {-2, -1, -4}, nargs[] = {0, 2};
         RtFloat floatargs[] = {0.5f, 1};
         RtToken tags[] = {"creasemethod"};
         w.SubdivisionMeshV("loop", 1, counts, indices, 1, tags, nargs, nullptr, floatargs, p.n,
                            p.tokens, p.values);
       },
       "SubdivisionMesh \"loop\" [3 ] [-2 -1 -4 ] [\"creasemethod\" ][0 2 ][0.5 1]" +
           ClassProbe::Expected(1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh probe, so no call can affect the values of the next.
    ClassProbe probe;
    EXPECT_EQ(c.expected, CaptureWriter([&](RibWriter& w) { c.call(w, probe); }));
  }
}

TEST(SubdivisionMeshStatement, FloatArgumentsFollowTheEncoding) {
  // The integer argument stays text, "[7 ]", while the single float becomes a binary array with a
  // count byte of 01.
  RtInt counts[] = {3}, indices[] = {0, 1, 2}, nargs[] = {1, 1}, intargs[] = {7};
  RtFloat floatargs[] = {1};
  RtToken tags[] = {"corner"};
  EXPECT_EQ(Legible("SubdivisionMesh \"loop\" [3 ] [0 1 2 ] [\"corner\" ][1 1 ][7 ]" +
                    FromHex("C8 01 3F 80 00 00") + "\n"),
            Legible(CaptureWriter(
                [&](RibWriter& w) {
                  w.SubdivisionMeshV("loop", 1, counts, indices, 1, tags, nargs, intargs, floatargs,
                                     0, nullptr, nullptr);
                },
                Encoding::binary)));
}

TEST(BlobbyStatement, MatchingCountsWriteOneLine) {
  // One ellipsoid, code 1001 with its operand 0: 1 leaf and 16 floats, the same as the arguments
  // below, so nothing goes to stderr. The empty string array is still written as "[]".
  RtInt code[] = {1001, 0};
  RtFloat floats[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  testing::internal::CaptureStderr();
  std::string written = CaptureWriter(
      [&](RibWriter& w) { w.BlobbyV(1, 2, code, 16, floats, 0, nullptr, 0, nullptr, nullptr); });
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ("Blobby 1 [1001 0 ] [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1] []\n", written);
}

// Each mismatch is one message, in the order leaves, floats, strings, each
// beginning with a newline; the statement still uses the arguments.
TEST(BlobbyStatement, MismatchedCountsAreReportedAndWritten) {
  struct Case {
    std::vector<RtInt> code;
    RtInt nleaf, nflt, nstr;
    const char* messages;
    const char* statement;
  };
  // The needed counts come from walking the code. In the first case two ellipsoids need 2 * 16 =
  // 32 floats, and "0 2 0 1" is a list operation with two operands that adds none; nstr is 0 as
  // needed, so it causes no message. In the second, 1003 takes two operands and needs 4 floats and
  // 1 string. In the third, 1000 needs 1 float and 1002 needs 23, together 24; 4 passes over two
  // operands, 6 over one, and the unknown -9 and 8 over none.
  const Case cases[] = {
      {{1001, 0, 1001, 16, 0, 2, 0, 1},
       3,
       0,
       0,
       "\nlibquastor error: RiBlobby nleaf [3] !=  leaf count [2]"
       "\nlibquastor error: RiBlobby nflt [0] != float count [32]",
       "Blobby 3 [1001 0 1001 16 0 2 0 1 ] [] []\n"},
      {{1003, 0, 0},
       0,
       0,
       0,
       "\nlibquastor error: RiBlobby nleaf [0] !=  leaf count [1]"
       "\nlibquastor error: RiBlobby nflt [0] != float count [4]"
       "\nlibquastor error: RiBlobby nstr [0] != string count [1]",
       "Blobby 0 [1003 0 0 ] [] []\n"},
      {{1000, 0, 1002, 1, 4, 0, 1, 6, 2, -9, 8},
       0,
       0,
       0,
       "\nlibquastor error: RiBlobby nleaf [0] !=  leaf count [2]"
       "\nlibquastor error: RiBlobby nflt [0] != float count [24]",
       "Blobby 0 [1000 0 1002 1 4 0 1 6 2 -9 8 ] [] []\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::vector<RtInt> code = c.code;
    testing::internal::CaptureStderr();
    std::string written = CaptureWriter([&](RibWriter& w) {
      // The float and string pointers are null although the code calls for values: the arrays are
      // written by the argument counts, 0 here, not by the counts found in the walk.
      w.BlobbyV(c.nleaf, static_cast<RtInt>(code.size()), code.data(), c.nflt, nullptr, c.nstr,
                nullptr, 0, nullptr, nullptr);
    });
    EXPECT_EQ(c.messages, testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.statement, written);
  }
}

// The walk reads an operand count only inside the code, moves forward past
// any count, and never reads beyond the last code. The code is a heap block
// of exactly its size, so the address sanitizer sees any read past it.
TEST(BlobbyStatement, CodeWalkStaysInsideTheCode) {
  struct Case {
    const char* name;
    std::vector<RtInt> code;
    int leaves, floats;
  };
  // Operations 0 to 3 carry their own operand count in the next entry. If that entry lies beyond
  // the end, the walk stops. A count of 5 with two entries left ends it too, so the 1001 inside is
  // not a leaf; a negative count is taken as no operands, so the 1001 after it is one. INT32_MAX
  // must end the walk without overflowing the position. In the last case the operands 1001 and
  // 1000 are passed over and only "1000 0" counts: 1 leaf, 1 float.
  const Case cases[] = {
      {"list operation last", {1001, 0, 0}, 1, 16},
      {"list operation last after an ellipsoid", {1001, 0, 1}, 1, 16},
      {"operands past the end", {0, 5, 1001, 0}, 0, 0},
      {"negative operand count", {0, -2, 1001, 0}, 1, 16},
      {"huge operand count", {3, INT32_MAX, 1001, 0}, 0, 0},
      {"operands skipped", {0, 2, 1001, 1000, 1000, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy gives the writer a mutable block holding just these entries.
    std::vector<RtInt> code = c.code;
    testing::internal::CaptureStderr();
    CaptureWriter([&](RibWriter& w) {
      // No case has 99 leaves, so the leaf message appears each time and shows the count found.
      w.BlobbyV(99, static_cast<RtInt>(code.size()), code.data(), 0, nullptr, 0, nullptr, 0,
                nullptr, nullptr);
    });
    std::string expected =
        "\nlibquastor error: RiBlobby nleaf [99] !=  leaf count [" + std::to_string(c.leaves) + "]";
    // The float count passed is 0, so its message appears only when the walk found leaves that
    // need floats.
    if (c.floats != 0) {
      expected +=
          "\nlibquastor error: RiBlobby nflt [0] != float count [" + std::to_string(c.floats) + "]";
    }
    EXPECT_EQ(expected, testing::internal::GetCapturedStderr());
  }
}

// Every operation code, each followed by entries that the walk must pass
// over (segments, 23 floats each, if it lands on them) and then one
// ellipsoid (16 floats) that it must land on. Codes 8 and 1004 to 1007 are
// no operations the walk knows and take one entry. The counts show in the
// messages, since no argument count (-1) ever matches.
TEST(BlobbyStatement, CodeWalkOverEveryOperation) {
  struct Case {
    std::vector<RtInt> code;
    int leaves, floats, strings;
  };
  // A walk that advances by the wrong amount shows in the totals. For {4, 1002, 1002, 1001, 0},
  // passing over one operand instead of two would land on the second 1002, take 1001 as its
  // operand and finish on 0: 1 leaf with 23 floats instead of 16. Floats are summed per leaf
  // whatever the operand says, so {1000, 1002, 1001, 0} needs 1 + 16 = 17 and the offset 1002 adds
  // nothing.
  const Case cases[] = {
      {{0, 2, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{1, 2, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{2, 2, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{3, 2, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{4, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{5, 1002, 1002, 1001, 0}, 1, 16, 0},
      {{6, 1002, 1001, 0}, 1, 16, 0},
      {{7, 1002, 1001, 0}, 1, 16, 0},
      {{8, 1001, 0}, 1, 16, 0},
      {{1000, 1002, 1001, 0}, 2, 17, 0},
      {{1001, 1002, 1001, 0}, 2, 32, 0},
      {{1002, 1002, 1001, 0}, 2, 39, 0},
      {{1003, 1002, 1002, 1001, 0}, 2, 20, 1},
      {{1004, 1001, 0}, 1, 16, 0},
      {{1005, 1001, 0}, 1, 16, 0},
      {{1006, 1001, 0}, 1, 16, 0},
      {{1007, 1001, 0}, 1, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code[0]));
    std::vector<RtInt> code = c.code;
    testing::internal::CaptureStderr();
    CaptureWriter([&](RibWriter& w) {
      w.BlobbyV(-1, static_cast<RtInt>(code.size()), code.data(), -1, nullptr, -1, nullptr, 0,
                nullptr, nullptr);
    });
    EXPECT_EQ(
        "\nlibquastor error: RiBlobby nleaf [-1] !=  leaf count [" + std::to_string(c.leaves) +
            "]\nlibquastor error: RiBlobby nflt [-1] != float count [" + std::to_string(c.floats) +
            "]\nlibquastor error: RiBlobby nstr [-1] != string count [" +
            std::to_string(c.strings) + "]",
        testing::internal::GetCapturedStderr());
  }
}

// With parameters: the head line, the parameter line, an empty line; every
// class count is the leaf count argument.
TEST(BlobbyStatement, ParametersOnASecondLine) {
  // Two constants, one float each, match nleaf 2 and nflt 2. No operation here uses a string, so
  // the one passed is reported and still written.
  RtInt code[] = {1000, 0, 1000, 1};
  RtFloat floats[] = {0.5f, 0.25f};
  RtToken strings[] = {"field"};
  ClassProbe probe;
  testing::internal::CaptureStderr();
  std::string written = CaptureWriter([&](RibWriter& w) {
    w.BlobbyV(2, 4, code, 2, floats, 1, strings, probe.n, probe.tokens, probe.values);
  });
  EXPECT_EQ("\nlibquastor error: RiBlobby nstr [1] != string count [0]",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(
      "Blobby 2 [1000 0 1000 1 ] [0.5 0.25] [\"field\" ]\n" + ClassProbe::Expected(2, 2, 2) + "\n",
      written);
  // Without parameters the statement ends after its head line, with no empty line. The code and
  // strings stay text while the floats turn binary.
  EXPECT_EQ(
      Legible("Blobby 2 [1000 0 1000 1 ] " + FromHex("C8 02 3F 00 00 00 3E 80 00 00") +
              " [\"field\" ]\n"),
      Legible(CaptureWriter(
          [&](RibWriter& w) { w.BlobbyV(2, 4, code, 2, floats, 1, strings, 0, nullptr, nullptr); },
          Encoding::binary)));
}

// Only the address of this function matters: it differs from the three standard procedurals, so
// the writer has no name for it.
RtVoid ClientSubdivide(RtPointer, RtFloat) {}

TEST(ProceduralStatement, StandardFunctionsByName) {
  RtBound bound = {-1, 1, -1, 1, -1, 1};
  // Neither the arrays nor the call gives a length, so the function decides how many strings are
  // read: one for DelayedReadArchive, two for RunProgram and DynamicLoad.
  RtString archive[] = {"teapot.rib"};
  RtString program[] = {"makegrass", "blades 30"};
  RtString library[] = {"fur.so", "density 2"};
  struct Case {
    RtProcSubdivFunc function;
    RtString* data;
    const char* head;
  };
  const Case cases[] = {
      {RiProcDelayedReadArchive, archive, "Procedural \"DelayedReadArchive\" [\"teapot.rib\"] "},
      {RiProcRunProgram, program, "Procedural \"RunProgram\" [\"makegrass\" \"blades 30\"] "},
      {RiProcDynamicLoad, library, "Procedural \"DynamicLoad\" [\"fur.so\" \"density 2\"] "},
  };
  const std::string minusOne = "BF 80 00 00 ", one = "3F 80 00 00 ";
  // The bound is a float array of six, so it follows the encoding, while the function name and its
  // strings stay text.
  const std::string boundBytes =
      FromHex("C8 06 " + minusOne + one + minusOne + one + minusOne + one);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    auto call = [&](RibWriter& w) { w.Procedural(c.data, bound, c.function, nullptr); };
    EXPECT_EQ(std::string(c.head) + "[-1 1 -1 1 -1 1]\n", CaptureWriter(call));
    EXPECT_EQ(Legible(c.head + boundBytes + "\n"), Legible(CaptureWriter(call, Encoding::binary)));
  }
}

// Null data reads no strings: each is written empty.
TEST(ProceduralStatement, NullDataWritesEmptyStrings) {
  RtBound bound = {-1, 1, -1, 1, -1, 1};
  EXPECT_EQ(
      "Procedural \"DelayedReadArchive\" [\"\"] [-1 1 -1 1 -1 1]\n"
      "Procedural \"RunProgram\" [\"\" \"\"] [-1 1 -1 1 -1 1]\n",
      CaptureWriter([&](RibWriter& w) {
        // The number of empty strings still follows the function: one here, two for RunProgram.
        w.Procedural(nullptr, bound, RiProcDelayedReadArchive, nullptr);
        w.Procedural(nullptr, bound, RiProcRunProgram, nullptr);
      }));
}

TEST(ProceduralStatement, ClientFunctionIsReportedAndNotWritten) {
  // The data and bound are valid, so the function alone causes the message, and nothing at all is
  // written, not even the name of the statement.
  RtBound bound = {-1, 1, -1, 1, -1, 1};
  RtString data[] = {"teapot.rib"};
  testing::internal::CaptureStderr();
  std::string written =
      CaptureWriter([&](RibWriter& w) { w.Procedural(data, bound, ClientSubdivide, nullptr); });
  EXPECT_EQ("libquastor error: procedural type\n", testing::internal::GetCapturedStderr());
  EXPECT_EQ("", written);
}

// Each parameter gets its declared number of values, whatever its class.
TEST(GeometryStatement, ParametersTakeTheirDeclaredLength) {
  // Each array holds one value more than its parameter takes, or two for the single float a, so a
  // count that is too high would show in the text: a writes 1 of 3, e writes 2 of 3 and P, a
  // point, writes 3 of 4.
  RtFloat a[] = {1, 2, 3}, e[] = {4, 5, 6};
  RtFloat points[] = {7, 8, 9, 10};
  RtToken tokens[] = {"vertex float a", "uniform float[2] e", "P"};
  RtPointer values[] = {a, e, points};
  const char* expected =
      "Geometry \"teapot\" \"vertex float a\" [1] \"uniform float[2] e\" [4 5] \"P\" [7 8 9]\n";
  EXPECT_EQ(expected,
            CaptureWriter([&](RibWriter& w) { w.GeometryV("teapot", 3, tokens, values); }));
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) {
              w.Geometry("teapot", "vertex float a", a, "uniform float[2] e", e, "P", points,
                         RI_NULL);
            }));
}

// Each vararg form must write the same text as its V form given the same parameters. The list of
// token and value pairs has no count, so RI_NULL has to end it.
TEST(PrimitiveStatements, VarargFormsMatchV) {
  // Sized for the largest user, Points with 100 points of three floats each; the other statements
  // read only the start of it.
  RtFloat points[300];
  for (int i = 0; i < 300; ++i) points[i] = static_cast<RtFloat>(i);
  RtToken tokens[] = {"P"};
  RtPointer values[] = {points};
  RtInt vertices[] = {4, 4}, counts[] = {4}, indices[] = {0, 1, 2, 3}, code[] = {1000, 0};
  // One constant leaf needs one float, so the Blobby counts match and neither form has anything to
  // report.
  RtFloat constant[] = {1};
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) {
              w.CurvesV("cubic", 2, vertices, "nonperiodic", 1, tokens, values);
            }),
            CaptureWriter([&](RibWriter& w) {
              w.Curves("cubic", 2, vertices, "nonperiodic", "P", points, RI_NULL);
            }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) { w.PointsV(100, 1, tokens, values); }),
            CaptureWriter([&](RibWriter& w) { w.Points(100, "P", points, RI_NULL); }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) {
              w.SubdivisionMeshV("loop", 1, counts, indices, 0, nullptr, nullptr, nullptr, nullptr,
                                 1, tokens, values);
            }),
            CaptureWriter([&](RibWriter& w) {
              w.SubdivisionMesh("loop", 1, counts, indices, 0, nullptr, nullptr, nullptr, nullptr,
                                "P", points, RI_NULL);
            }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) {
              w.BlobbyV(1, 2, code, 1, constant, 0, nullptr, 1, tokens, values);
            }),
            CaptureWriter([&](RibWriter& w) {
              w.Blobby(1, 2, code, 1, constant, 0, nullptr, "P", points, RI_NULL);
            }));
}

TEST(SolidAndObjectStatements, Text) {
  EXPECT_EQ("SolidBegin \"difference\"\nSolidEnd\n", CaptureWriter([](RibWriter& w) {
              w.SolidBegin("difference");
              w.SolidEnd();
            }));
}

// Handles count from 1; the handle written is the handle returned, and any
// handle is instanced by its number.
TEST(SolidAndObjectStatements, ObjectHandlesCountFromOne) {
  EXPECT_EQ(
      "ObjectBegin 1\nObjectEnd\nObjectBegin 2\nObjectEnd\nObjectInstance 2\n"
      "ObjectInstance 1\nObjectInstance 7\n",
      CaptureWriter([](RibWriter& w) {
        // Both objects are closed before either is instanced, and the second is instanced first,
        // so the numbers written must come from the handles and not from the order of the calls.
        RtObjectHandle first = w.ObjectBegin();
        w.ObjectEnd();
        RtObjectHandle second = w.ObjectBegin();
        w.ObjectEnd();
        EXPECT_EQ(1, reinterpret_cast<intptr_t>(first));
        EXPECT_EQ(2, reinterpret_cast<intptr_t>(second));
        // The counter holds the number for the next ObjectBegin, so after two objects it stands at
        // 3; instancing does not use it.
        EXPECT_EQ(3, w.nextObjectHandle);
        w.ObjectInstance(second);
        w.ObjectInstance(first);
        // No object 7 was ever begun: the writer takes the number straight from the handle and
        // does not check it against those it gave out.
        w.ObjectInstance(reinterpret_cast<RtObjectHandle>(static_cast<intptr_t>(7)));
      }));
}

}  // namespace
}  // namespace quastor
