/*
 * Checks the text and bytes that RibWriter's attribute statements produce, comparing captured
 * output with literals or with strings built beside the arguments. A table runs single statements
 * in ASCII and in binary, while the later tests concentrate on Attribute's parameter list: a token
 * that is not declared, a list past the limit, and lengths at which storage changes. Where
 * messages matter, stderr is captured before the writer runs and read back afterwards, so both the
 * output and the silence or complaint are checked.
 */
#include <gtest/gtest.h>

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

// One call each, in both encodings: Color, Opacity, Bound and Detail follow
// the encoding; every number a statement formats itself stays text.
TEST(AttributeStatements, EachStatementInBothEncodings) {
  // One row of the table. The call is a plain function pointer, so its lambda can capture nothing
  // and has to build its own arguments. Both expected strings cover the whole statement, including
  // the newline that ends it.
  struct Case {
    const char* name;
    void (*call)(RibWriter&);
    std::string ascii;
    std::string binary;
  };
  const Case cases[] = {
      {"Color",
       [](RibWriter& w) {
         // In binary the array becomes C8, a one-byte count of 03, then three big-endian floats:
         // 3F 80 00 00 is 1, 3F 00 00 00 is 0.5 and four zero bytes are 0. The brackets disappear,
         // but the statement name and the newline stay text.
         RtColor color = {1, 0.5f, 0};
         w.Color(color);
       },
       "Color [1 0.5 0]\n", "Color " + FromHex("C8 03 3F 80 00 00 3F 00 00 00 00 00 00 00") + "\n"},
      {"Opacity",
       [](RibWriter& w) {
         // The 2 lies above the usual opacity range and must come out unchanged, as 40 00 00 00:
         // the writer does not clamp.
         RtColor opacity = {0.5f, 0.5f, 2};
         w.Opacity(opacity);
       },
       "Opacity [0.5 0.5 2]\n",
       "Opacity " + FromHex("C8 03 3F 00 00 00 3F 00 00 00 40 00 00 00") + "\n"},
      {"TextureCoordinates", [](RibWriter& w) { w.TextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1); },
       "TextureCoordinates [ 0 0 1 0 0 1 1 1 ]\n", "TextureCoordinates [ 0 0 1 0 0 1 1 1 ]\n"},
      {"ShadingRate", [](RibWriter& w) { w.ShadingRate(0.25f); }, "ShadingRate 0.25\n",
       "ShadingRate 0.25\n"},
      {"ShadingInterpolation", [](RibWriter& w) { w.ShadingInterpolation("smooth"); },
       "ShadingInterpolation \"smooth\"\n", "ShadingInterpolation \"smooth\"\n"},
      {"Matte on", [](RibWriter& w) { w.Matte(1); }, "Matte 1\n", "Matte 1\n"},
      {"Matte off", [](RibWriter& w) { w.Matte(0); }, "Matte 0\n", "Matte 0\n"},
      {"Matte negative", [](RibWriter& w) { w.Matte(-2); }, "Matte -2\n", "Matte -2\n"},
      {"Bound",
       [](RibWriter& w) {
         // Six floats give a count byte of 06 and 24 bytes of values. The sign is the top bit, so
         // -1 is BF 80 00 00 where 1 is 3F 80 00 00.
         RtBound bound = {-1, 1, -1, 1, 0, 2};
         w.Bound(bound);
       },
       "Bound [-1 1 -1 1 0 2]\n",
       "Bound " +
           FromHex(
               "C8 06 BF 80 00 00 3F 80 00 00 BF 80 00 00 3F 80 00 00 00 00 00 00 40 00 00 00") +
           "\n"},
      {"Detail",
       [](RibWriter& w) {
         RtBound bound = {0, 0.5f, 1, 2, -2, -0.5f};
         w.Detail(bound);
       },
       "Detail [0 0.5 1 2 -2 -0.5]\n",
       "Detail " +
           FromHex(
               "C8 06 00 00 00 00 3F 00 00 00 3F 80 00 00 40 00 00 00 C0 00 00 00 BF 00 00 00") +
           "\n"},
      {"DetailRange", [](RibWriter& w) { w.DetailRange(0, 0.5f, 10, 20); },
       "DetailRange 0 0.5 10 20\n", "DetailRange 0 0.5 10 20\n"},
      {"GeometricApproximation", [](RibWriter& w) { w.GeometricApproximation("flatness", 0.5f); },
       "GeometricApproximation \"flatness\" 0.5\n", "GeometricApproximation \"flatness\" 0.5\n"},
      {"GeometricRepresentation", [](RibWriter& w) { w.GeometricRepresentation("points"); },
       "GeometricRepresentation \"points\"\n", "GeometricRepresentation \"points\"\n"},
      {"Sides", [](RibWriter& w) { w.Sides(2); }, "Sides 2\n", "Sides 2\n"},
      {"Sides beyond 16 bits", [](RibWriter& w) { w.Sides(70000); }, "Sides 70000\n",
       "Sides 70000\n"},
      {"Orientation", [](RibWriter& w) { w.Orientation("inside"); }, "Orientation \"inside\"\n",
       "Orientation \"inside\"\n"},
      {"Orientation escapes its name", [](RibWriter& w) { w.Orientation("in\nside"); },
       "Orientation \"in\\nside\"\n", "Orientation \"in\\nside\"\n"},
      {"ReverseOrientation", [](RibWriter& w) { w.ReverseOrientation(); }, "ReverseOrientation\n",
       "ReverseOrientation\n"},
      {"AttributeV",
       [](RibWriter& w) {
         // Values are passed by address even when there is just one, and a single float is still
         // written as an array: [0.5] in ASCII, count 01 in binary.
         RtFloat sphere = 0.5f;
         RtToken tokens[] = {"sphere"};
         RtPointer values[] = {&sphere};
         w.AttributeV("displacementbound", 1, tokens, values);
       },
       "Attribute \"displacementbound\" \"sphere\" [0.5]\n",
       "Attribute \"displacementbound\" \"sphere\" " + FromHex("C8 01 3F 00 00 00") + "\n"},
      {"Attribute",
       [](RibWriter& w) {
         RtFloat sphere = 0.5f;
         w.Attribute("displacementbound", "sphere", &sphere, RI_NULL);
       },
       "Attribute \"displacementbound\" \"sphere\" [0.5]\n",
       "Attribute \"displacementbound\" \"sphere\" " + FromHex("C8 01 3F 00 00 00") + "\n"},
      {"Attribute with a string",
       [](RibWriter& w) {
         // Mixes two types in one list. In binary the float turns into bytes while the string
         // stays quoted text in brackets. A string value is passed as the address of the RtString,
         // not as the characters themselves.
         RtFloat sphere = 2;
         RtString space = "shader";
         w.Attribute("displacementbound", "sphere", &sphere, "coordinatesystem", &space, RI_NULL);
       },
       "Attribute \"displacementbound\" \"sphere\" [2] \"coordinatesystem\" [\"shader\"]\n",
       "Attribute \"displacementbound\" \"sphere\" " + FromHex("C8 01 40 00 00 00") +
           " \"coordinatesystem\" [\"shader\"]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ascii, CaptureWriter(c.call));
    EXPECT_EQ(Legible(c.binary), Legible(CaptureWriter(c.call, Encoding::binary)));
  }
}

// Dropping the only pair must still leave a complete statement, with its name and newline, and
// exactly one message.
TEST(AttributeStatements, UndeclaredTokenIsReportedAndLeftOut) {
  RtFloat value = 1;
  testing::internal::CaptureStderr();
  std::string written = CaptureWriter(
      [&](RibWriter& w) { w.Attribute("custom", "undeclaredthing", &value, RI_NULL); });
  EXPECT_EQ("libquastor error: undeclared parameter \"undeclaredthing\"\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ("Attribute \"custom\"\n", written);
}

// The vararg form reads 512 pairs and no more: the pairs after them carry
// undeclared tokens, which would be reported had they been read.
TEST(AttributeStatements, VarargFormReadsAtMost512Pairs) {
  // 88 pairs more than the limit of 512, so reading on would show both in the output and on
  // stderr.
  constexpr int pairs = 600;
  RtToken tokens[pairs];
  RtPointer values[pairs];
  RtFloat spheres[pairs];
  std::string expected = "Attribute \"displacementbound\"";
  for (int i = 0; i < pairs; ++i) {
    // Each value equals its index, so a skipped, repeated or swapped pair changes the text. The
    // last one expected is [511].
    spheres[i] = static_cast<RtFloat>(i);
    tokens[i] = i < 512 ? "sphere" : "beyond";
    values[i] = &spheres[i];
    if (i < 512) expected += " \"sphere\" [" + std::to_string(i) + "]";
  }
  expected += "\n";
  testing::internal::CaptureStderr();
  std::string written = CaptureWriter([&](RibWriter& w) {
    // Each pair takes two arguments, a token and a value, so 600 pairs expand to 1200 before the
    // closing RI_NULL.
    CallWithPairs(
        [&](auto... arguments) { w.Attribute("displacementbound", arguments..., RI_NULL); }, tokens,
        values, std::make_index_sequence<2 * pairs>());
  });
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(expected, written);
}

// A vararg Attribute of `pairs` pairs, each a value of its own, writes every
// pair in order, and what AttributeV writes with the same arrays.
template <size_t pairs>
void ExpectEveryPairWritten() {
  RtToken tokens[pairs];
  RtPointer values[pairs];
  RtFloat spheres[pairs];
  std::string expected = "Attribute \"displacementbound\"";
  for (size_t i = 0; i < pairs; ++i) {
    // Halves are exact in binary floating point, so the text is predictable: index 39 gives 39.5.
    spheres[i] = static_cast<RtFloat>(i) + 0.5f;
    tokens[i] = "sphere";
    values[i] = &spheres[i];
    expected += " \"sphere\" [" + std::to_string(i) + ".5]";
  }
  expected += "\n";
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) {
              CallWithPairs(
                  [&](auto... arguments) { w.Attribute("displacementbound", arguments..., RI_NULL); },
                  tokens, values, std::make_index_sequence<2 * pairs>());
            }))
      << pairs << " pairs";
  // The array form gets its length as a number and needs no RI_NULL. Holding it to the same
  // expected string ties the two forms together.
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) {
              w.AttributeV("displacementbound", static_cast<RtInt>(pairs), tokens, values);
            }))
      << pairs << " pairs";
}

// The vararg forms keep short lists in their own frame and take longer
// ones elsewhere: the lengths around the change, and well past it.
TEST(AttributeStatements, VarargFormOfEveryListLengthAroundTheShortOnes) {
  // The number of arguments in a vararg call is fixed at compile time, so each length needs its
  // own instantiation instead of a loop.
  ExpectEveryPairWritten<1>();
  ExpectEveryPairWritten<15>();
  ExpectEveryPairWritten<16>();
  ExpectEveryPairWritten<17>();
  ExpectEveryPairWritten<18>();
  ExpectEveryPairWritten<40>();
}

}  // namespace
}  // namespace quastor
