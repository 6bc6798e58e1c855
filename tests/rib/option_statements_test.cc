/*
 * Checks the text and bytes the writer produces for option requests, from image format and filters
 * to ColorSamples and Option itself. The tests are mostly tables: a row holds a function that
 * makes calls on a writer and the output expected of it, and a loop runs the rows through
 * CaptureWriter, which returns what was written. Rows with raw floats are compared through
 * Legible, so that a failure can be read. The later tests cover calls that write no statement of
 * their own, either because they switch the encoding or because their arguments are refused, and
 * those that leave part of a statement out.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::Encoding;
using test::FromHex;
using test::Legible;

// A filter of the client's own: the same weights as the Gaussian, another
// address.
RtFloat OwnGaussian(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
  // The writer knows a filter by its address and not by its results, so PixelFilter gives this one
  // an empty name where RiGaussianFilter itself becomes "gaussian".
  return RiGaussianFilter(x, y, xwidth, ywidth);
}

// One call each, in both encodings. Every number these statements format
// themselves stays text; only float values in parameter lists follow the
// encoding.
TEST(OptionStatements, EachStatementInBothEncodings) {
  // The call is a plain function pointer, so the lambdas cannot capture and must build their
  // arguments inside. The expected outputs are std::string because binary floats contain zero
  // bytes, at which a C string would end.
  struct Case {
    const char* name;
    void (*call)(RibWriter&);
    std::string ascii;
    std::string binary;
  };
  const Case cases[] = {
      {"Format", [](RibWriter& w) { w.Format(640, 480, 1); }, "Format 640 480 1\n",
       "Format 640 480 1\n"},
      {"FrameAspectRatio", [](RibWriter& w) { w.FrameAspectRatio(1.5f); }, "FrameAspectRatio 1.5\n",
       "FrameAspectRatio 1.5\n"},
      {"ScreenWindow", [](RibWriter& w) { w.ScreenWindow(-1, 1, -0.75f, 0.75f); },
       "ScreenWindow -1 1 -0.75 0.75\n", "ScreenWindow -1 1 -0.75 0.75\n"},
      {"CropWindow", [](RibWriter& w) { w.CropWindow(0, 0.5f, 0.25f, 1); },
       "CropWindow 0 0.5 0.25 1\n", "CropWindow 0 0.5 0.25 1\n"},
      {"Projection without parameters", [](RibWriter& w) { w.Projection("orthographic", RI_NULL); },
       "Projection \"orthographic\"\n", "Projection \"orthographic\"\n"},
      {"Projection with fov",
       [](RibWriter& w) {
         // Parameter values are passed by address, also in the vararg form, and RI_NULL must close
         // the list. In binary the value becomes C8, the count 01 and the four bytes of 45, which
         // are 42 34 00 00.
         RtFloat fov = 45;
         w.Projection("perspective", "fov", &fov, RI_NULL);
       },
       "Projection \"perspective\" \"fov\" [45]\n",
       "Projection \"perspective\" \"fov\" " + FromHex("C8 01 42 34 00 00") + "\n"},
      {"ProjectionV with fov",
       [](RibWriter& w) {
         // The same statement through the array form, where a count takes the place of the closing
         // RI_NULL; its expected output equals that of the row above.
         RtFloat fov = 45;
         RtToken tokens[] = {"fov"};
         RtPointer values[] = {&fov};
         w.ProjectionV("perspective", 1, tokens, values);
       },
       "Projection \"perspective\" \"fov\" [45]\n",
       "Projection \"perspective\" \"fov\" " + FromHex("C8 01 42 34 00 00") + "\n"},
      {"Clipping", [](RibWriter& w) { w.Clipping(0.1f, 1000); }, "Clipping 0.1 1000\n",
       "Clipping 0.1 1000\n"},
      {"DepthOfField", [](RibWriter& w) { w.DepthOfField(8, 0.05f, 10); },
       "DepthOfField 8 0.05 10\n", "DepthOfField 8 0.05 10\n"},
      {"Shutter", [](RibWriter& w) { w.Shutter(0, 0.5f); }, "Shutter 0 0.5\n", "Shutter 0 0.5\n"},
      {"PixelVariance", [](RibWriter& w) { w.PixelVariance(0.01f); }, "PixelVariance 0.01\n",
       "PixelVariance 0.01\n"},
      {"PixelSamples", [](RibWriter& w) { w.PixelSamples(2, 3); }, "PixelSamples 2 3\n",
       "PixelSamples 2 3\n"},
      {"PixelFilter gaussian", [](RibWriter& w) { w.PixelFilter(RiGaussianFilter, 2, 2); },
       "PixelFilter \"gaussian\" 2 2\n", "PixelFilter \"gaussian\" 2 2\n"},
      {"PixelFilter box", [](RibWriter& w) { w.PixelFilter(RiBoxFilter, 1, 1); },
       "PixelFilter \"box\" 1 1\n", "PixelFilter \"box\" 1 1\n"},
      {"PixelFilter triangle", [](RibWriter& w) { w.PixelFilter(RiTriangleFilter, 2, 1.5f); },
       "PixelFilter \"triangle\" 2 1.5\n", "PixelFilter \"triangle\" 2 1.5\n"},
      {"PixelFilter catmull-rom", [](RibWriter& w) { w.PixelFilter(RiCatmullRomFilter, 3, 3); },
       "PixelFilter \"catmull-rom\" 3 3\n", "PixelFilter \"catmull-rom\" 3 3\n"},
      {"PixelFilter sinc", [](RibWriter& w) { w.PixelFilter(RiSincFilter, 4, 4); },
       "PixelFilter \"sinc\" 4 4\n", "PixelFilter \"sinc\" 4 4\n"},
      {"PixelFilter own filter", [](RibWriter& w) { w.PixelFilter(OwnGaussian, 2, 2); },
       "PixelFilter \"\" 2 2\n", "PixelFilter \"\" 2 2\n"},
      {"PixelFilter null", [](RibWriter& w) { w.PixelFilter(nullptr, 2, 2); },
       "PixelFilter \"\" 2 2\n", "PixelFilter \"\" 2 2\n"},
      {"Exposure", [](RibWriter& w) { w.Exposure(1, 2.2f); }, "Exposure 1 2.2\n",
       "Exposure 1 2.2\n"},
      {"Quantize", [](RibWriter& w) { w.Quantize("rgba", 255, 0, 255, 0.5f); },
       "Quantize \"rgba\" 255 0 255 0.5\n", "Quantize \"rgba\" 255 0 255 0.5\n"},
      {"Quantize escapes its type", [](RibWriter& w) { w.Quantize("z\"\\", -1, 0, 65535, 0); },
       "Quantize \"z\\\"\\\\\" -1 0 65535 0\n", "Quantize \"z\\\"\\\\\" -1 0 65535 0\n"},
      {"Display without parameters",
       [](RibWriter& w) { w.DisplayV("out.tif", "file", "rgba", 0, nullptr, nullptr); },
       "Display \"out.tif\" \"file\" \"rgba\"\n", "Display \"out.tif\" \"file\" \"rgba\"\n"},
      {"Display with parameters",
       [](RibWriter& w) {
         // "origin" is known to the writer as two integers, so it needs no type here, while gain
         // declares itself in its token. In the binary column the integers stay text and gain
         // alone turns into bytes.
         RtInt origin[] = {10, 20};
         RtFloat gain = 0.5f;
         w.Display("window", "framebuffer", "rgb", "origin", origin, "uniform float gain", &gain,
                   RI_NULL);
       },
       "Display \"window\" \"framebuffer\" \"rgb\" \"origin\" [10 20 ] \"uniform float gain\" "
       "[0.5]\n",
       "Display \"window\" \"framebuffer\" \"rgb\" \"origin\" [10 20 ] \"uniform float gain\" " +
           FromHex("C8 01 3F 00 00 00") + "\n"},
      {"Hider without parameters", [](RibWriter& w) { w.Hider("hidden", RI_NULL); },
       "Hider \"hidden\"\n", "Hider \"hidden\"\n"},
      {"HiderV with a parameter",
       [](RibWriter& w) {
         // "jitter" is likewise known without a declaration, as a single integer; passing a
         // float's address here would have its bits read as an integer.
         RtInt jitter = 1;
         RtToken tokens[] = {"jitter"};
         RtPointer values[] = {&jitter};
         w.HiderV("hidden", 1, tokens, values);
       },
       "Hider \"hidden\" \"jitter\" [1 ]\n", "Hider \"hidden\" \"jitter\" [1 ]\n"},
      {"ColorSamples",
       [](RibWriter& w) {
         // Each matrix holds 3n floats, so one sample gives arrays of three: the count byte is 03
         // and twelve bytes follow. 0.3 has no exact float, and the bytes 3E 99 99 9A are the
         // nearest one.
         RtFloat toRgb[] = {1, 1, 1}, fromRgb[] = {0.3f, 0.3f, 0.3f};
         w.ColorSamples(1, toRgb, fromRgb);
       },
       "ColorSamples [1 1 1] [0.3 0.3 0.3]\n",
       "ColorSamples " + FromHex("C8 03 3F 80 00 00 3F 80 00 00 3F 80 00 00") + " " +
           FromHex("C8 03 3E 99 99 9A 3E 99 99 9A 3E 99 99 9A") + "\n"},
      {"ColorSamples of two samples",
       [](RibWriter& w) {
         // With n = 2 both arrays grow to six floats, count byte 06. The two matrices differ, so
         // writing them in the wrong order or writing one twice would show.
         RtFloat toRgb[] = {1, 0, 0, 0, 1, 0}, fromRgb[] = {0.5f, 0.25f, 0, 0, 0.5f, 2};
         w.ColorSamples(2, toRgb, fromRgb);
       },
       "ColorSamples [1 0 0 0 1 0] [0.5 0.25 0 0 0.5 2]\n",
       "ColorSamples " +
           FromHex(
               "C8 06 3F 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00") +
           " " +
           FromHex(
               "C8 06 3F 00 00 00 3E 80 00 00 00 00 00 00 00 00 00 00 3F 00 00 00 40 00 00 00") +
           "\n"},
      {"RelativeDetail", [](RibWriter& w) { w.RelativeDetail(0.5f); }, "RelativeDetail 0.5\n",
       "RelativeDetail 0.5\n"},
      {"Option",
       [](RibWriter& w) {
         RtInt bucket[] = {16, 32};
         w.Option("limits", "bucketsize", bucket, RI_NULL);
       },
       "Option \"limits\" \"bucketsize\" [16 32 ]\n",
       "Option \"limits\" \"bucketsize\" [16 32 ]\n"},
      {"Option with a float",
       [](RibWriter& w) {
         // An inline declaration makes a token usable without RiDeclare. Unlike the integers of
         // the row above, this value differs between the encodings.
         RtFloat gain = 1;
         RtToken tokens[] = {"uniform float gain"};
         RtPointer values[] = {&gain};
         w.OptionV("render", 1, tokens, values);
       },
       "Option \"render\" \"uniform float gain\" [1]\n",
       "Option \"render\" \"uniform float gain\" " + FromHex("C8 01 3F 80 00 00") + "\n"},
  };
  // The rows are run twice, once for each encoding, so a call must not depend on anything an
  // earlier run left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ascii, CaptureWriter(c.call));
    EXPECT_EQ(Legible(c.binary), Legible(CaptureWriter(c.call, Encoding::binary)));
  }
}

// "rib" and "RIB" change the encoding of what follows and write nothing;
// only "binary" is read. Any other spelling is an ordinary option.
TEST(OptionStatements, RibOptionSwitchesTheEncoding) {
  // Static, so that the lambdas below can use them without a capture and still convert to function
  // pointers.
  static RtInt on = 1, off = 0;
  static RtString binaryFormat = "binary";
  // Translate serves as the probe because its own numbers follow the encoding, unlike those of the
  // statements above. In binary its three floats are single values with an A4 before each, not one
  // array, and the blank before the line end is gone.
  const std::string translateAscii = "Translate 1 0 0 \n";
  const std::string translateBinary =
      "Translate " + FromHex("A4 3F 80 00 00 A4 00 00 00 00 A4 00 00 00 00") + "\n";
  // In the rows that switch, start is the opposite of the encoding expected afterwards; otherwise
  // an option that was ignored would pass.
  struct Case {
    const char* name;
    Encoding start;
    void (*call)(RibWriter&);
    std::string written;
  };
  const Case cases[] = {
      {"rib binary 1", Encoding::ascii,
       [](RibWriter& w) {
         RtToken tokens[] = {"binary"};
         RtPointer values[] = {&on};
         w.OptionV("rib", 1, tokens, values);
       },
       translateBinary},
      {"RIB binary 0", Encoding::binary,
       [](RibWriter& w) {
         // The way back: the writer starts in binary, and a 0 returns it to text.
         RtToken tokens[] = {"binary"};
         RtPointer values[] = {&off};
         w.OptionV("RIB", 1, tokens, values);
       },
       translateAscii},
      {"vararg rib binary 1", Encoding::ascii,
       [](RibWriter& w) { w.Option("rib", "binary", &on, RI_NULL); }, translateBinary},
      {"the last binary wins", Encoding::ascii,
       [](RibWriter& w) {
         // The first "binary" asks for text and the last for binary, so the result tells which one
         // counted. "compression" between them is passed over and does not stop the reading.
         RtToken tokens[] = {"binary", "compression", "binary"};
         RtPointer values[] = {&off, &on, &on};
         w.OptionV("rib", 3, tokens, values);
       },
       translateBinary},
      {"RIB format is not read", Encoding::ascii,
       [](RibWriter& w) {
         // The value is the string "binary", but under the token "format", so the following
         // Translate is still text and no Option line appears.
         RtToken tokens[] = {"format"};
         RtPointer values[] = {&binaryFormat};
         w.OptionV("RIB", 1, tokens, values);
       },
       translateAscii},
      {"Rib is an ordinary option", Encoding::ascii,
       [](RibWriter& w) {
         // The name is matched by case: "Rib" is written out like any other option, with its
         // integer value, and the encoding stays as it was.
         RtToken tokens[] = {"binary"};
         RtPointer values[] = {&on};
         w.OptionV("Rib", 1, tokens, values);
       },
       "Option \"Rib\" \"binary\" [1 ]\n" + translateAscii},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Legible(c.written), Legible(CaptureWriter(
                                      [&](RibWriter& w) {
                                        // Both calls must go to the same writer, since the switch
                                        // shows only in what is written after it.
                                        c.call(w);
                                        w.Translate(1, 0, 0);
                                      },
                                      c.start)));
  }
}

// ColorSamples without samples or without a matrix has nothing a renderer
// could read, and matrices longer than one array holds cannot be written
// (RIE_LIMIT): each is reported and nothing is written.
TEST(OptionStatements, ColorSamplesWithoutMatricesIsReported) {
  // Three floats are enough for one sample. The row with 800000000 samples passes the same array,
  // so the size must be refused before any value is read.
  static RtFloat matrix[3] = {1, 1, 1};
  // lastError tells the kinds of refusal apart: too many samples sets RIE_LIMIT, while zero
  // samples or a null matrix print a message and leave RiLastError at 0. The limit row needs 3 *
  // 800000000 = 2400000000 values, beyond the 2147483647 of a 32-bit signed integer, and the
  // message must show that product without wrapping.
  struct Case {
    const char* name;
    void (*call)(RibWriter&);
    const char* messages;
    RtInt lastError;
  };
  const Case cases[] = {
      {"no samples", [](RibWriter& w) { w.ColorSamples(0, matrix, matrix); },
       "libquastor error: ColorSamples needs 1 or more samples, not 0: not written\n", 0},
      {"null matrix", [](RibWriter& w) { w.ColorSamples(1, matrix, nullptr); },
       "libquastor error: ColorSamples needs two matrices of 3n floats, not a null one: not "
       "written\n",
       0},
      {"more samples than an array holds",
       [](RibWriter& w) { w.ColorSamples(800000000, matrix, matrix); },
       "libquastor error: ColorSamples of 800000000 samples needs 2400000000 values a matrix, "
       "more than an array holds: not written\n",
       RIE_LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RiLastError is global and keeps its value, so a code left by an earlier row or test could
    // otherwise pass for this row's result.
    RiLastError = 0;
    // A capture runs until GetCapturedStderr ends it, and a second one cannot start before that,
    // so the two calls stay paired within one pass of the loop.
    testing::internal::CaptureStderr();
    EXPECT_EQ("", CaptureWriter(c.call));
    EXPECT_EQ(c.messages, testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.lastError, RiLastError);
  }
}

// An unknown token costs its own pair and not the statement: the option is still written with the
// parameters that are known.
TEST(OptionStatements, UndeclaredOptionTokenIsReportedAndLeftOut) {
  RtInt bucket[] = {16, 16};
  RtFloat width = 2;
  testing::internal::CaptureStderr();
  std::string written = CaptureWriter([&](RibWriter& w) {
    // With no declaration the writer cannot tell how many values width has or of what type. It can
    // still step over the pointer, as the list goes in pairs of token and address, and so reaches
    // the closing RI_NULL.
    w.Option("limits", "bucketsize", bucket, "notdeclared", &width, RI_NULL);
  });
  EXPECT_EQ("libquastor error: undeclared parameter \"notdeclared\"\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ("Option \"limits\" \"bucketsize\" [16 16 ]\n", written);
}

}  // namespace
}  // namespace quastor
