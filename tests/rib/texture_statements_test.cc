/*
 * Pins the text of the texture-making statements, which consists of their fixed arguments alone.
 * The first test runs a table of calls in both encodings against literal text; the second passes
 * 600 parameter pairs to the vararg and V forms and compares both with one literal. Both tests
 * also capture standard error, because a parameter that was looked up without being declared would
 * show there even when the written text is right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "tests/support/rib_capture.h"
#include "tests/support/vararg_pairs.h"

namespace quastor {
namespace {

using test::CallWithPairs;
using test::CaptureWriter;
using test::Encoding;

// A filter the writer has no name for. Its result plays no part in the expected text, where the
// filter's name is an empty string, the same as for a null filter.
RtFloat OwnFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 1; }

// Three pairs that are never written: one declared token and two that are
// not, which would be reported had they been looked up.
RtFloat fov = 45;
RtInt count = 2;
RtToken threeTokens[] = {"fov", "undeclaredone", "undeclaredtwo"};
RtPointer threeValues[] = {&fov, &count, &fov};

// Each statement, V form and vararg form, in both encodings: the text is the
// same, the parameters are never written and never reported.
TEST(TextureStatements, FixedArgumentsOnly) {
  struct Case {
    const char* name;
    // A plain function pointer is enough here: lambdas without captures convert to it.
    void (*call)(RibWriter&);
    const char* written;
  };
  const Case cases[] = {
      {"MakeTextureV box",
       [](RibWriter& w) {
         w.MakeTextureV("grid.tif", "grid.tex", "periodic", "clamp", RiBoxFilter, 1, 1, 3,
                        threeTokens, threeValues);
       },
       "MakeTexture \"grid.tif\" \"grid.tex\" \"periodic\" \"clamp\" \"box\" 1 1\n"},
      {"MakeTexture gaussian",
       [](RibWriter& w) {
         // The vararg list mixes a declared and an undeclared token, so leaving out the undeclared
         // one alone would still fail the comparison.
         w.MakeTexture("a.tif", "a.tex", "black", "periodic", RiGaussianFilter, 2, 2.5f, "fov",
                       &fov, "undeclaredone", &count, RI_NULL);
       },
       "MakeTexture \"a.tif\" \"a.tex\" \"black\" \"periodic\" \"gaussian\" 2 2.5\n"},
      {"MakeLatLongEnvironmentV own filter",
       [](RibWriter& w) {
         w.MakeLatLongEnvironmentV("sky.tif", "sky.env", OwnFilter, 1.5f, 1.5f, 3, threeTokens,
                                   threeValues);
       },
       "MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"\" 1.5 1.5\n"},
      {"MakeLatLongEnvironment catmull-rom",
       [](RibWriter& w) {
         w.MakeLatLongEnvironment("sky.tif", "sky.env", RiCatmullRomFilter, 4, 4, "fov", &fov,
                                  RI_NULL);
       },
       "MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"catmull-rom\" 4 4\n"},
      {"MakeCubeFaceEnvironmentV sinc",
       [](RibWriter& w) {
         w.MakeCubeFaceEnvironmentV("px.tif", "nx.tif", "py.tif", "ny.tif", "pz.tif", "nz.tif",
                                    "cube.env", 90, RiSincFilter, 2, 2, 3, threeTokens,
                                    threeValues);
       },
       "MakeCubeFaceEnvironment \"px.tif\" \"nx.tif\" \"py.tif\" \"ny.tif\" \"pz.tif\" "
       "\"nz.tif\" \"cube.env\" 90 \"sinc\" 2 2\n"},
      {"MakeCubeFaceEnvironment triangle",
       [](RibWriter& w) {
         w.MakeCubeFaceEnvironment("1", "2", "3", "4", "5", "6", "c.env", 95.5f, RiTriangleFilter,
                                   1, 0.5f, "undeclaredtwo", &fov, RI_NULL);
       },
       "MakeCubeFaceEnvironment \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"c.env\" 95.5 \"triangle\" 1 "
       "0.5\n"},
      {"MakeCubeFaceEnvironment null filter",
       [](RibWriter& w) {
         // A null filter still takes its place as an empty string, so the two widths after it keep
         // their positions.
         w.MakeCubeFaceEnvironment("1", "2", "3", "4", "5", "6", "c.env", 90, nullptr, 1, 1,
                                   RI_NULL);
       },
       "MakeCubeFaceEnvironment \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"c.env\" 90 \"\" 1 1\n"},
      {"MakeShadowV",
       [](RibWriter& w) { w.MakeShadowV("depth.z", "shadow.tex", 3, threeTokens, threeValues); },
       "MakeShadow \"depth.z\" \"shadow.tex\"\n"},
      {"MakeShadow escapes its names",
       [](RibWriter& w) { w.MakeShadow("c:\\maps\\d.z", "say \"cheese\"", "fov", &fov, RI_NULL); },
       "MakeShadow \"c:\\\\maps\\\\d.z\" \"say \\\"cheese\\\"\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both encodings are held to the same text: even in binary, the angle and the filter widths of
    // these statements stay readable numbers.
    for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
      // The capture starts and ends inside the loop, so a message is charged to one call in one
      // encoding. Google Test allows one capture of standard error at a time, so it must be
      // fetched before the next begins.
      testing::internal::CaptureStderr();
      std::string written = CaptureWriter(c.call, encoding);
      EXPECT_EQ("", testing::internal::GetCapturedStderr());
      EXPECT_EQ(c.written, written);
    }
  }
}

// 600 pairs of undeclared tokens: each vararg form writes what its V form
// writes, and nothing is reported.
TEST(TextureStatements, SixHundredPairsWriteTheSameAsTheVForm) {
  // A constant expression, since it sizes the arrays and the index sequence. 600 pairs become 1200
  // separate arguments, followed by the closing RI_NULL.
  constexpr int pairs = 600;
  RtToken tokens[pairs];
  RtPointer values[pairs];
  for (int i = 0; i < pairs; ++i) {
    tokens[i] = "undeclaredpair";
    values[i] = &fov;
  }
  // Indices 0 to 1199, two for each pair: one for the token and one for its value.
  const auto sequence = std::make_index_sequence<2 * pairs>();
  struct Case {
    const char* name;
    // These lambdas capture the local arrays and the sequence by reference, so they cannot become
    // function pointers as in the test above. The captured objects outlive the calls made at the
    // end of this test.
    std::function<void(RibWriter&)> vararg;
    std::function<void(RibWriter&)> v;
    const char* written;
  };
  const Case cases[] = {
      {"MakeTexture",
       [&](RibWriter& w) {
         CallWithPairs(
             [&](auto... a) {
               // The expanded pairs carry no end mark of their own; RI_NULL after the pack tells
               // the callee where to stop reading.
               w.MakeTexture("p", "t", "clamp", "black", RiBoxFilter, 1, 1, a..., RI_NULL);
             },
             tokens, values, sequence);
       },
       [&](RibWriter& w) {
         w.MakeTextureV("p", "t", "clamp", "black", RiBoxFilter, 1, 1, pairs, tokens, values);
       },
       "MakeTexture \"p\" \"t\" \"clamp\" \"black\" \"box\" 1 1\n"},
      {"MakeLatLongEnvironment",
       [&](RibWriter& w) {
         CallWithPairs(
             [&](auto... a) {
               w.MakeLatLongEnvironment("p", "t", RiSincFilter, 3, 2, a..., RI_NULL);
             },
             tokens, values, sequence);
       },
       [&](RibWriter& w) {
         w.MakeLatLongEnvironmentV("p", "t", RiSincFilter, 3, 2, pairs, tokens, values);
       },
       "MakeLatLongEnvironment \"p\" \"t\" \"sinc\" 3 2\n"},
      {"MakeCubeFaceEnvironment",
       [&](RibWriter& w) {
         CallWithPairs(
             [&](auto... a) {
               w.MakeCubeFaceEnvironment("a", "b", "c", "d", "e", "f", "t", 90, RiGaussianFilter, 2,
                                         2, a..., RI_NULL);
             },
             tokens, values, sequence);
       },
       [&](RibWriter& w) {
         w.MakeCubeFaceEnvironmentV("a", "b", "c", "d", "e", "f", "t", 90, RiGaussianFilter, 2, 2,
                                    pairs, tokens, values);
       },
       "MakeCubeFaceEnvironment \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"t\" 90 \"gaussian\" 2 2\n"},
      {"MakeShadow",
       [&](RibWriter& w) {
         CallWithPairs([&](auto... a) { w.MakeShadow("p", "t", a..., RI_NULL); }, tokens, values,
                       sequence);
       },
       [&](RibWriter& w) { w.MakeShadowV("p", "t", pairs, tokens, values); },
       "MakeShadow \"p\" \"t\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // One capture covers both forms. Each result is compared with the literal, not just with the
    // other, so a mistake common to both forms is noticed too.
    std::string vararg = CaptureWriter(c.vararg);
    std::string v = CaptureWriter(c.v);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.written, vararg);
    EXPECT_EQ(c.written, v);
  }
}

}  // namespace
}  // namespace quastor
