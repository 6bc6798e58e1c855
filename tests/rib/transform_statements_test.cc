/*
 * Checks the text and bytes written for transform and motion statements. A table runs single calls
 * in ASCII and binary, with the binary side built from hexadecimal bytes; further tests compare
 * the vararg and V forms of MotionBegin, up to 150 times. All calls go to a RibWriter inside
 * CaptureWriter, so the expected strings hold the bare statement.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::Encoding;
using test::FromHex;
using test::Legible;

RtMatrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// One call each, in both encodings: only Translate and Rotate arguments,
// matrices and motion times follow the binary encoding.
TEST(TransformStatements, EachStatementInBothEncodings) {
  // A single float is the byte A4 followed by its four IEEE bytes, highest first: 3F 80 00 00 is
  // 1. The 42 B4 00 00 used for Rotate below is 90.
  const std::string one = FromHex("A4 3F 80 00 00"), zero = FromHex("A4 00 00 00 00");
  // An array of floats is C8, a count byte and the values without separators. Hexadecimal 10 is 16
  // values, so 64 bytes follow the first two.
  const std::string identityBinary = FromHex(
      "C8 10 3F 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00"
      " 00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 3F 80 00 00");
  struct Case {
    const char* name;
    void (*call)(RibWriter&);
    std::string ascii;
    // A std::string, since the encoded floats contain zero bytes, which would cut a C string
    // short.
    std::string binary;
  };
  // In ASCII, Translate and Rotate leave a space after each number, also before the newline; in
  // binary the encoded floats follow one another with no space. The three spaces inside Skew are
  // part of its text in both encodings.
  const Case cases[] = {
      {"Identity", [](RibWriter& w) { w.Identity(); }, "Identity\n", "Identity\n"},
      {"ConcatTransform", [](RibWriter& w) { w.ConcatTransform(identity); },
       "ConcatTransform [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1]\n",
       "ConcatTransform " + identityBinary + "\n"},
      {"Transform", [](RibWriter& w) { w.Transform(identity); },
       "Transform [1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1]\n", "Transform " + identityBinary + "\n"},
      {"Perspective", [](RibWriter& w) { w.Perspective(45); }, "Perspective 45\n",
       "Perspective 45\n"},
      {"Translate", [](RibWriter& w) { w.Translate(1, 0, 0); }, "Translate 1 0 0 \n",
       "Translate " + one + zero + zero + "\n"},
      {"Rotate", [](RibWriter& w) { w.Rotate(90, 0, 1, 0); }, "Rotate 90 0 1 0 \n",
       "Rotate " + FromHex("A4 42 B4 00 00") + zero + one + zero + "\n"},
      {"Scale", [](RibWriter& w) { w.Scale(0.15f, 0.15f, 0.15f); }, "Scale 0.15 0.15 0.15\n",
       "Scale 0.15 0.15 0.15\n"},
      {"Skew", [](RibWriter& w) { w.Skew(45, 0, 1, 0, 1, 0, 0); }, "Skew 45   0 1 0   1 0 0\n",
       "Skew 45   0 1 0   1 0 0\n"},
      {"CoordinateSystem", [](RibWriter& w) { w.CoordinateSystem("lamp"); },
       "CoordinateSystem \"lamp\"\n", "CoordinateSystem \"lamp\"\n"},
      {"CoordSysTransform", [](RibWriter& w) { w.CoordSysTransform("never declared"); },
       "CoordSysTransform \"never declared\"\n", "CoordSysTransform \"never declared\"\n"},
      {"TransformBegin", [](RibWriter& w) { w.TransformBegin(); }, "TransformBegin\n",
       "TransformBegin\n"},
      {"TransformEnd", [](RibWriter& w) { w.TransformEnd(); }, "TransformEnd\n", "TransformEnd\n"},
      {"MotionBeginV",
       [](RibWriter& w) {
         RtFloat times[] = {0, 1};
         w.MotionBeginV(2, times);
       },
       "MotionBegin [0 1]\n", "MotionBegin " + FromHex("C8 02 00 00 00 00 3F 80 00 00") + "\n"},
      {"MotionBeginV empty", [](RibWriter& w) { w.MotionBeginV(0, nullptr); }, "MotionBegin []\n",
       "MotionBegin " + FromHex("C8 00") + "\n"},
      {"MotionEnd", [](RibWriter& w) { w.MotionEnd(); }, "MotionEnd\n", "MotionEnd\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ascii, CaptureWriter(c.call));
    EXPECT_EQ(Legible(c.binary), Legible(CaptureWriter(c.call, Encoding::binary)));
  }
}

TEST(TransformStatements, TransformPointsWritesNothingAndReturnsNull) {
  // Real points and a count of 2 are given, so the null result is not merely the answer to empty
  // input.
  RtPoint points[2] = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ("", CaptureWriter([&](RibWriter& w) {
              EXPECT_EQ(nullptr, w.TransformPoints("object", "world", 2, points));
            }));
}

TEST(TransformStatements, VarargMotionBeginMatchesV) {
  RtFloat times[] = {0, 1};
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) { w.MotionBeginV(2, times); }),
            CaptureWriter([](RibWriter& w) { w.MotionBegin(2, 0.0, 1.0); }));
}

// w.MotionBegin(n, 0.0, 1.0, ..., n - 1.0).
template <size_t... I>
void MotionBeginCountingUp(RibWriter& w, std::index_sequence<I...>) {
  // The count and the times come from the same pack, so they cannot disagree. The cast matters:
  // the indices are size_t, which must not be passed where a double is read.
  w.MotionBegin(static_cast<RtInt>(sizeof...(I)), static_cast<double>(I)...);
}

// Every time given is read and written, however many there are.
TEST(TransformStatements, MotionBeginTakesMoreThanAHundredTimes) {
  // The first time is written before the loop, so that a space stands between values and none
  // after the bracket. Whole floats print without a decimal point, which is why std::to_string of
  // an int matches them.
  std::string expected = "MotionBegin [0";
  for (int i = 1; i < 150; ++i) expected += " " + std::to_string(i);
  expected += "]\n";
  RtFloat times[150];
  for (int i = 0; i < 150; ++i) times[i] = static_cast<RtFloat>(i);
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) { w.MotionBeginV(150, times); }));
  EXPECT_EQ(expected, CaptureWriter([](RibWriter& w) {
              MotionBeginCountingUp(w, std::make_index_sequence<150>());
            }));
}

}  // namespace
}  // namespace quastor
