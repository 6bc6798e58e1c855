/*
 * Checks the text RibWriter produces for MakeTexture, MakeLatLongEnvironment,
 * MakeCubeFaceEnvironment and MakeShadow, each in its vararg form and in the V form that takes a
 * count and two arrays. A table case holds a call; CaptureWriter runs it on a writer and returns
 * what was written, which must equal a literal head followed by the expected parameter list. The
 * first test covers filter names, quoting, undeclared tokens and both encodings, the second the
 * number of pairs a vararg call passes on. Both take their list values from fov, so its 45 is
 * built into the expected strings.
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
using test::FromHex;
using test::Legible;

// Not one of the Ri filters, so the writer has no name for it: the statement is expected to carry
// "" where the filter name goes.
RtFloat OwnFilter(RtFloat, RtFloat, RtFloat, RtFloat) { return 1; }

// Three pairs: one declared token and two that are not, which are reported
// and left out as in any other list.
RtFloat fov = 45;
// Paired only with undeclared tokens, so its value reaches no expected text.
RtInt count = 2;
// Runs parallel to threeValues: token i takes value i, and both must keep the three entries that
// the V calls pass as their count.
RtToken threeTokens[] = {"fov", "undeclaredone", "undeclaredtwo"};
RtPointer threeValues[] = {&fov, &count, &fov};

// The messages come in list order, so this must follow the order of threeTokens.
const char twoUndeclared[] =
    "libquastor error: undeclared parameter \"undeclaredone\"\n"
    "libquastor error: undeclared parameter \"undeclaredtwo\"\n";

// Each statement, V form and vararg form, in both encodings: the fixed
// arguments are the same text in both, and the parameter list follows them,
// its floats in the encoding.
TEST(TextureStatements, FixedArgumentsThenTheParameterList) {
  // Both begin with the space that separates the list from the head. The last four bytes are 45 as
  // a big-endian IEEE single, 2^5 * 1.40625.
  const std::string fovAscii = " \"fov\" [45]\n",
                    fovBinary = " \"fov\" " + FromHex("C8 01 42 34 00 00") + "\n";
  struct Case {
    const char* name;
    // A plain function pointer, which only lambdas without captures convert to. That is why fov,
    // count and the arrays live at namespace scope.
    void (*call)(RibWriter&);
    // Ends without a space or newline; the list supplies both.
    const char* head;  // what precedes the list
    bool withFov;      // the list holds "fov"
    // The whole of standard error for one call, the same in either encoding; "" means that nothing
    // may be reported.
    const char* messages;
  };
  const Case cases[] = {
      {"MakeTextureV box",
       [](RibWriter& w) {
         w.MakeTextureV("grid.tif", "grid.tex", "periodic", "clamp", RiBoxFilter, 1, 1, 3,
                        threeTokens, threeValues);
       },
       "MakeTexture \"grid.tif\" \"grid.tex\" \"periodic\" \"clamp\" \"box\" 1 1", true,
       twoUndeclared},
      {"MakeTexture gaussian",
       [](RibWriter& w) {
         w.MakeTexture("a.tif", "a.tex", "black", "periodic", RiGaussianFilter, 2, 2.5f, "fov",
                       &fov, "undeclaredone", &count, RI_NULL);
       },
       "MakeTexture \"a.tif\" \"a.tex\" \"black\" \"periodic\" \"gaussian\" 2 2.5", true,
       "libquastor error: undeclared parameter \"undeclaredone\"\n"},
      {"MakeLatLongEnvironmentV own filter",
       [](RibWriter& w) {
         w.MakeLatLongEnvironmentV("sky.tif", "sky.env", OwnFilter, 1.5f, 1.5f, 3, threeTokens,
                                   threeValues);
       },
       "MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"\" 1.5 1.5", true, twoUndeclared},
      {"MakeLatLongEnvironment catmull-rom",
       [](RibWriter& w) {
         w.MakeLatLongEnvironment("sky.tif", "sky.env", RiCatmullRomFilter, 4, 4, "fov", &fov,
                                  RI_NULL);
       },
       "MakeLatLongEnvironment \"sky.tif\" \"sky.env\" \"catmull-rom\" 4 4", true, ""},
      {"MakeCubeFaceEnvironmentV sinc",
       [](RibWriter& w) {
         w.MakeCubeFaceEnvironmentV("px.tif", "nx.tif", "py.tif", "ny.tif", "pz.tif", "nz.tif",
                                    "cube.env", 90, RiSincFilter, 2, 2, 3, threeTokens,
                                    threeValues);
       },
       "MakeCubeFaceEnvironment \"px.tif\" \"nx.tif\" \"py.tif\" \"ny.tif\" \"pz.tif\" "
       "\"nz.tif\" \"cube.env\" 90 \"sinc\" 2 2",
       true, twoUndeclared},
      {"MakeCubeFaceEnvironment triangle",
       [](RibWriter& w) {
         // The only pair is undeclared, so the list comes out empty and the newline follows the
         // last fixed argument directly.
         w.MakeCubeFaceEnvironment("1", "2", "3", "4", "5", "6", "c.env", 95.5f, RiTriangleFilter,
                                   1, 0.5f, "undeclaredtwo", &fov, RI_NULL);
       },
       "MakeCubeFaceEnvironment \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"c.env\" 95.5 \"triangle\" 1 "
       "0.5",
       false, "libquastor error: undeclared parameter \"undeclaredtwo\"\n"},
      {"MakeCubeFaceEnvironment null filter",
       [](RibWriter& w) {
         // A null filter gives the same "" as a function without a known name.
         w.MakeCubeFaceEnvironment("1", "2", "3", "4", "5", "6", "c.env", 90, nullptr, 1, 1,
                                   RI_NULL);
       },
       "MakeCubeFaceEnvironment \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"c.env\" 90 \"\" 1 1", false,
       ""},
      {"MakeShadowV",
       [](RibWriter& w) { w.MakeShadowV("depth.z", "shadow.tex", 3, threeTokens, threeValues); },
       "MakeShadow \"depth.z\" \"shadow.tex\"", true, twoUndeclared},
      {"MakeShadow escapes its names",
       [](RibWriter& w) { w.MakeShadow("c:\\maps\\d.z", "say \"cheese\"", "fov", &fov, RI_NULL); },
       "MakeShadow \"c:\\\\maps\\\\d.z\" \"say \\\"cheese\\\"\"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
      // Without "fov" nothing depends on the encoding: even 95.5 and 0.5 among the fixed arguments
      // stay text in a binary stream.
      const std::string list = !c.withFov                    ? "\n"
                               : encoding == Encoding::ascii ? fovAscii
                                                             : fovBinary;
      testing::internal::CaptureStderr();
      std::string written = CaptureWriter(c.call, encoding);
      EXPECT_EQ(c.messages, testing::internal::GetCapturedStderr());
      EXPECT_EQ(Legible(c.head + list), Legible(written));
    }
  }
}

// 600 pairs of a declared token: each vararg form hands its V form the
// first 512 and writes those; the V form given all 600 writes all 600.
TEST(TextureStatements, SixHundredPairsWriteTheSameAsTheVForm) {
  // A constant expression, since it sizes the arrays and is part of the type of the index
  // sequence.
  constexpr int pairs = 600;
  RtToken tokens[pairs];
  RtPointer values[pairs];
  for (int i = 0; i < pairs; ++i) {
    tokens[i] = "fov";
    values[i] = &fov;
  }
  // One index per vararg argument, not per pair: 600 tokens and 600 values make 1200.
  const auto sequence = std::make_index_sequence<2 * pairs>();
  std::string maxPairs, allPairs;
  // Pairs 0 to 511 go to maxPairs and the other 88 to allPairs; the next line puts the 512 in
  // front, which makes allPairs the full 600.
  for (int i = 0; i < pairs; ++i) (i < 512 ? maxPairs : allPairs) += " \"fov\" [45]";
  allPairs = maxPairs + allPairs;
  struct Case {
    const char* name;
    // std::function rather than a pointer, because these lambdas capture the local arrays and the
    // sequence by reference. They must not outlive this test body.
    std::function<void(RibWriter&)> vararg;
    std::function<void(RibWriter&)> v;
    const char* head;
  };
  const Case cases[] = {
      {"MakeTexture",
       [&](RibWriter& w) {
         CallWithPairs(
             [&](auto... a) {
               // The pack expands to all 1200 arguments, and RI_NULL after it ends the list.
               w.MakeTexture("p", "t", "clamp", "black", RiBoxFilter, 1, 1, a..., RI_NULL);
             },
             tokens, values, sequence);
       },
       [&](RibWriter& w) {
         w.MakeTextureV("p", "t", "clamp", "black", RiBoxFilter, 1, 1, pairs, tokens, values);
       },
       "MakeTexture \"p\" \"t\" \"clamp\" \"black\" \"box\" 1 1"},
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
       "MakeLatLongEnvironment \"p\" \"t\" \"sinc\" 3 2"},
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
       "MakeCubeFaceEnvironment \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"t\" 90 \"gaussian\" 2 2"},
      {"MakeShadow",
       [&](RibWriter& w) {
         CallWithPairs([&](auto... a) { w.MakeShadow("p", "t", a..., RI_NULL); }, tokens, values,
                       sequence);
       },
       [&](RibWriter& w) { w.MakeShadowV("p", "t", pairs, tokens, values); },
       "MakeShadow \"p\" \"t\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    std::string vararg = CaptureWriter(c.vararg);
    std::string v = CaptureWriter(c.v);
    // Silence is part of the contract here: the 88 pairs a vararg form does not pass on raise no
    // message.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.head + maxPairs + "\n", vararg);
    EXPECT_EQ(c.head + allPairs + "\n", v);
  }
}

}  // namespace
}  // namespace quastor
