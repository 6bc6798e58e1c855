/*
 * Calls the Ri functions of the front end and compares the RIB text they write, or the error they
 * report, character for character. CaptureRib runs a callable inside a context and returns what
 * was written; tests that need two contexts, or options set before one begins, call RiBegin and
 * RiEnd themselves and read a temporary file back. The current context and the "rib" options are
 * state of the whole process, so the order of calls within a test matters. The death tests run
 * their calls in a child process, so an exit or a reported error there leaves this process as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <utility>

#include "ri/context.h"
#include "common/vararg_lists.h"
#include "symtab/tokens.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::Encoding;
using test::FromHex;
using test::Legible;
using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;
using testing::Eq;
using testing::ExitedWithCode;

// Gives a std::string, so that the expected texts can be built by appending literals with +.
std::string Header() { return ribHeader; }

TEST(RiBegin, WritesHeaderAndRiEndTheFinalNewline) {
  // With no calls in between, the header comes from RiBegin and the newline from RiEnd. That
  // newline is why the expected texts below end in two: the last statement's own and this one.
  EXPECT_EQ(Header() + "\n", CaptureRib([] {}));
}

TEST(RiGetContext, NullWithoutContext) { EXPECT_EQ(nullptr, RiGetContext()); }

// RiBegin leaves an already open context open and only makes the new one current.
TEST(RiBegin, SecondContextIsCurrentAndRiContextSwitchesBack) {
  std::string first = TemporaryPath("first.rib"), second = TemporaryPath("second.rib");
  RiBegin(first.c_str());
  // The handle has to be taken before the second RiBegin, after which RiGetContext returns the
  // second context.
  RtContextHandle firstHandle = RiGetContext();
  EXPECT_EQ(CurrentContext(), firstHandle);
  RiBegin(second.c_str());
  EXPECT_NE(firstHandle, RiGetContext());
  RiWorldBegin();
  RiEnd();
  // Ending the second context does not make the first current again, although it is still open;
  // RiContext has to select it.
  EXPECT_EQ(nullptr, RiGetContext());
  RiContext(firstHandle);
  // This statement must land in the first file, and the WorldBegin above in the second. Both
  // blocks are left open on purpose: RiEnd writes no closing statement for them, only its newline.
  RiFrameBegin(1);
  RiEnd();
  EXPECT_EQ(Header() + "WorldBegin\n\n", ReadFile(second));
  EXPECT_EQ(Header() + "FrameBegin 1\n\n", ReadFile(first));
}

// The "rib" options work before RiBegin, write nothing, and affect only
// contexts begun afterwards.
TEST(RiOption, RibFormatSelectsTheEncodingOfLaterContexts) {
  // Each argument takes five bytes: A4, then the float's four IEEE bytes with the high byte first,
  // so 1 gives 3F 80 00 00 and 0 gives zeros. The statement's name and its newline stay text.
  const std::string translateBinary =
      "Translate " + FromHex("A4 3F 80 00 00 A4 00 00 00 00 A4 00 00 00 00") + "\n";
  EXPECT_EQ(Legible(Header() + translateBinary + "\n"),
            Legible(CaptureRib([] { RiTranslate(1, 0, 0); }, Encoding::binary)));
  // Captured right after a binary context, so it also shows that the encoding of one capture does
  // not carry over into the next.
  EXPECT_EQ(Header() + "Translate 1 0 0 \n\n", CaptureRib([] { RiTranslate(1, 0, 0); }));

  // Given inside a context, the option changes nothing there.
  EXPECT_EQ(Header() + "Translate 1 0 0 \n\n", CaptureRib([] {
              // A string value is passed as the address of an RtString, not as the characters
              // themselves, hence &binary in the call.
              RtString binary = "binary";
              RiOption("rib", "format", &binary, RI_NULL);
              RiTranslate(1, 0, 0);
            }));
}

// Each row applies its options to a known starting format, then begins one context whose Translate
// statement shows which encoding was chosen.
TEST(RiOption, RibPairsInOrder) {
  // The setter is a plain function pointer, which a lambda converts to only when it captures
  // nothing.
  struct Case {
    const char* name;
    void (*set)();
    bool binary;
  };
  // Static, so that the lambdas can name these variables without capturing them.
  static RtInt one = 1;
  // The two strings differ only in the first letter: "binary" selects the binary encoding, while
  // the rows that end with "Binary" expect text.
  static RtString binary = "binary", other = "Binary";
  // When pairs contradict each other the later one decides: binary 1 followed by format "Binary"
  // gives text. An unknown token is skipped together with its value, here a null pointer, and the
  // pair after it still takes effect.
  const Case cases[] = {
      {"format binary", [] { RiOption("rib", "format", &binary, RI_NULL); }, true},
      {"format other", [] { RiOption("rib", "format", &other, RI_NULL); }, false},
      {"RIB binary 1", [] { RiOption("RIB", "binary", &one, RI_NULL); }, true},
      {"binary 1 then format other",
       [] { RiOption("rib", "binary", &one, "format", &other, RI_NULL); }, false},
      {"unknown token ignored", [] { RiOption("rib", "gzip", nullptr, "binary", &one, RI_NULL); },
       true},
      {"V form",
       [] {
         RtToken tokens[] = {"format"};
         RtPointer values[] = {&binary};
         RiOptionV("rib", 1, tokens, values);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtString ascii = "ascii";
    // The options outlast a context, so each row starts again from ascii; otherwise the binary
    // setting of one row would decide the next row that is meant to give text.
    RiOption("rib", "format", &ascii, RI_NULL);
    c.set();
    std::string path = TemporaryPath("option.rib");
    RiBegin(path.c_str());
    // Comes after RiBegin and so must not touch the open context: the binary rows still expect
    // binary below. It also leaves ascii set for whatever runs next.
    RiOption("rib", "format", &ascii, RI_NULL);
    // Scale with these values is expected as text in both encodings, so only the Translate after
    // it tells them apart.
    RiScale(1, 1, 1);
    RiTranslate(0.5f, 0, 0);
    RiEnd();
    // The binary form of 0.5 is 3F 00 00 00 behind its A4, followed by two zero arguments.
    std::string translate =
        c.binary ? "Translate " + FromHex("A4 3F 00 00 00 A4 00 00 00 00 A4 00 00 00 00") + "\n"
                 : "Translate 0.5 0 0 \n";
    EXPECT_EQ(Legible(Header() + "Scale 1 1 1\n" + translate + "\n"), Legible(ReadFile(path)));
  }
}

// Only "rib" and "RIB" are the front end's; "Rib" is an ordinary option.
TEST(RiOption, OtherCapitalisationIsForwarded) {
  // In text an integer array has a blank after each number, giving [1 ], whereas a float array has
  // blanks only between numbers, as in [0.4] below.
  RtInt one = 1;
  EXPECT_EQ(Header() + "Option \"Rib\" \"binary\" [1 ]\n\n",
            CaptureRib([&] { RiOption("Rib", "binary", &one, RI_NULL); }));
}

TEST(RiSurface, VarargAndVFormsWriteTheSame) {
  // The values are passed as bare pointers, so their type must be the one the tokens are declared
  // with; here each token takes one float.
  RtFloat ka = 0.4f, kd = 0.6f;
  RtToken tokens[] = {"Ka", "Kd"};
  RtPointer values[] = {&ka, &kd};
  std::string expected = Header() + "Surface \"plastic\" \"Ka\" [0.4] \"Kd\" [0.6]\n\n";
  EXPECT_EQ(expected, CaptureRib([&] { RiSurface("plastic", "Ka", &ka, "Kd", &kd, RI_NULL); }));
  EXPECT_EQ(expected, CaptureRib([&] { RiSurfaceV("plastic", 2, tokens, values); }));
  // An RI_NULL straight after the fixed arguments is an empty list, and nothing follows the shader
  // name, not even a blank.
  EXPECT_EQ(Header() + "Surface \"plastic\"\n\n",
            CaptureRib([] { RiSurface("plastic", RI_NULL); }));
}

// Checks the limit twice: on the collecting helper alone, by its returned count, and through
// RiSurface, by the pairs written.
TEST(RiSurface, ReadsAtMost512Pairs) {
  RtFloat value = 1;
  // Static, so that the lambda below can set it without a capture. The -1 is no possible count, so
  // a collection that never ran would show.
  static RtInt received = -1;
  std::string path = TemporaryPath("pairs.rib");
  RiBegin(path.c_str());
  // Collect through the same helper the binding uses, from 600 pairs.
  auto collect = [](RtToken first, ...) {
    // CollectParamList is not told the size of the arrays; they must hold maxParamPairs entries
    // each, because it may fill that many.
    RtToken tokens[maxParamPairs];
    RtPointer values[maxParamPairs];
    va_list args;
    // The first parameter exists only to give va_start a named argument to start behind. The calls
    // pass nullptr for it, and the pairs follow.
    va_start(args, first);
    received = CollectParamList(args, tokens, values);
    va_end(args);
  };
// Variadic arguments have to be spelled out in the call, so macros multiply them: ten pairs here
// and a hundred in P100. All pairs point to the same value.
#define P10                                                                                 \
  "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, "Ka", \
      &value, "Ka", &value, "Ka", &value, "Ka", &value
#define P100 P10, P10, P10, P10, P10, P10, P10, P10, P10, P10
  // Six times P100 is 600 pairs, of which the last 88 must be left unread.
  collect(nullptr, P100, P100, P100, P100, P100, P100, RI_NULL);
  EXPECT_EQ(512, received);
  // 500 + 10 + 2 pairs make exactly 512, this time with the terminator behind them.
  collect(nullptr, P100, P100, P100, P100, P100, P10, "Ka", &value, "Ka", &value, RI_NULL);
  EXPECT_EQ(512, received);
  // Exactly 512 pairs with nothing after them: the terminator is never read.
  collect(nullptr, P100, P100, P100, P100, P100, P10, "Ka", &value, "Ka", &value);
  EXPECT_EQ(512, received);
  // The same 600 pairs through the public call: 512 are written, and the rest are dropped without
  // an error.
  RiSurface("s", P100, P100, P100, P100, P100, P100, RI_NULL);
  RiEnd();
  std::string expected = Header() + "Surface \"s\"";
  for (int i = 0; i < 512; ++i) expected += " \"Ka\" [1]";
  EXPECT_EQ(expected + "\n\n", ReadFile(path));
#undef P100
#undef P10
}

TEST(RiMotionBegin, VarargAndVFormsWriteTheSame) {
  // The V form takes an RtFloat array, while the vararg form takes doubles, because a float passed
  // through an ellipsis is promoted to double.
  RtFloat times[] = {0, 1};
  EXPECT_EQ(Header() + "MotionBegin [0 1]\n\n", CaptureRib([] { RiMotionBegin(2, 0.0, 1.0); }));
  EXPECT_EQ(Header() + "MotionBegin [0 1]\n\n", CaptureRib([&] { RiMotionBeginV(2, times); }));
  // With n of 0 or less no time is read.
  EXPECT_EQ(Header() + "MotionBegin []\n\n", CaptureRib([] { RiMotionBegin(0); }));
}

// RiMotionBegin(n, 0.0, 1.0, ..., n - 1.0).
template <size_t... I>
void MotionBeginCountingUp(std::index_sequence<I...>) {
  // The pack supplies both the count and the values: with 150 indices, n is 150 and the times run
  // from 0 to 149. The cast to double is needed because variadic arguments are read back as the
  // type expected, not converted to it.
  RiMotionBegin(static_cast<RtInt>(sizeof...(I)), static_cast<double>(I)...);
}

TEST(RiMotionBegin, ReadsEveryTimeGiven) {
  // The first time is placed here so that the loop can put a blank before each of the others.
  std::string expected = Header() + "MotionBegin [0";
  for (int i = 1; i < 150; ++i) expected += " " + std::to_string(i);
  EXPECT_EQ(expected + "]\n\n",
            CaptureRib([] { MotionBeginCountingUp(std::make_index_sequence<150>()); }));
}

TEST(RiLightSource, ReturnsTheHandleWritten) {
  RtLightHandle first = nullptr, second = nullptr;
  // Lights and area lights share one numbering: the area light gets 2 because the light before it
  // took 1.
  EXPECT_EQ(Header() + "LightSource \"a\" 1\nAreaLightSource \"b\" 2\n\n", CaptureRib([&] {
              first = RiLightSource("a", RI_NULL);
              second = RiAreaLightSourceV("b", 0, nullptr, nullptr);
            }));
  // A handle is the written number cast to a pointer, not an address, so it must not be
  // dereferenced.
  EXPECT_EQ(reinterpret_cast<RtLightHandle>(1), first);
  EXPECT_EQ(reinterpret_cast<RtLightHandle>(2), second);
}

TEST(RiTransformPoints, ReturnsNull) {
  RtPoint point = {1, 2, 3};
  // The captured text holds no statement either: the call returns null and leaves the output
  // untouched.
  EXPECT_EQ(Header() + "\n", CaptureRib([&] {
              EXPECT_EQ(nullptr, RiTransformPoints("object", "world", 1, &point));
            }));
}

TEST(RiDeclare, ReturnsTheInternedName) {
  RtToken token = nullptr;
  EXPECT_EQ(Header() + "Declare \"frontendDeclared\" \"uniform float\"\n\n",
            CaptureRib([&] { token = RiDeclare("frontendDeclared", "uniform float"); }));
  // Compares addresses, not characters. InternToken returns the existing copy when there is one,
  // so the two are equal only if RiDeclare returned the interned copy and not the pointer it was
  // given.
  EXPECT_EQ(InternToken("frontendDeclared"), token);
}

TEST(RiArchiveRecord, PassesItsArguments) {
  // The "comment" type puts "# " in front of the formatted text and ends the line. One integer and
  // one string show that arguments of different types arrive in order.
  EXPECT_EQ(Header() + "# frame 3 of 10\n\n",
            CaptureRib([] { RiArchiveRecord("comment", "frame %d of %s", 3, "10"); }));
}

// RiVArchiveRecord as a client's own printf-like function calls it.
void RecordThroughVaList(const char* format, ...) QUASTOR_PRINTF_FORMAT(1, 2);
void RecordThroughVaList(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The callee reads from args, whose value is indeterminate afterwards, so nothing but va_end may
  // follow here.
  RiVArchiveRecord("comment", format, args);
  va_end(args);
}

// Without a context every forwarding function is a severe error whose detail
// line names the function itself.
TEST(FrontEndDeathTest, CallWithoutContextNamesTheFunction) {
  struct Case {
    const char* name;
    void (*call)();
  };
  // Static for the capture-free lambdas of the table.
  static RtColor color = {1, 1, 1};
  static RtBound bound = {0, 1, 0, 1, 0, 1};
  static RtMatrix matrix = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static RtFloat times[] = {0, 1};
  // The RiOption row says "Rib" because "rib" is accepted without a context and would report
  // nothing. The RiVArchiveRecord row goes through the helper, which supplies the va_list, yet the
  // error must name the Ri function.
  const Case cases[] = {
      {"RiFrameBegin", [] { RiFrameBegin(1); }},
      {"RiFrameEnd", [] { RiFrameEnd(); }},
      {"RiWorldBegin", [] { RiWorldBegin(); }},
      {"RiWorldEnd", [] { RiWorldEnd(); }},
      {"RiFormat", [] { RiFormat(640, 480, 1); }},
      {"RiFrameAspectRatio", [] { RiFrameAspectRatio(1); }},
      {"RiScreenWindow", [] { RiScreenWindow(-1, 1, -1, 1); }},
      {"RiCropWindow", [] { RiCropWindow(0, 1, 0, 1); }},
      {"RiProjection", [] { RiProjection("perspective", RI_NULL); }},
      {"RiProjectionV", [] { RiProjectionV("perspective", 0, nullptr, nullptr); }},
      {"RiClipping", [] { RiClipping(0.1f, 100); }},
      {"RiDepthOfField", [] { RiDepthOfField(8, 1, 10); }},
      {"RiShutter", [] { RiShutter(0, 1); }},
      {"RiPixelVariance", [] { RiPixelVariance(0.1f); }},
      {"RiPixelSamples", [] { RiPixelSamples(2, 2); }},
      {"RiPixelFilter", [] { RiPixelFilter(RiBoxFilter, 1, 1); }},
      {"RiExposure", [] { RiExposure(1, 1); }},
      {"RiQuantize", [] { RiQuantize("rgba", 255, 0, 255, 0.5f); }},
      {"RiDisplay", [] { RiDisplay("out.tif", "file", "rgba", RI_NULL); }},
      {"RiDisplayV", [] { RiDisplayV("out.tif", "file", "rgba", 0, nullptr, nullptr); }},
      {"RiHider", [] { RiHider("hidden", RI_NULL); }},
      {"RiHiderV", [] { RiHiderV("hidden", 0, nullptr, nullptr); }},
      {"RiColorSamples", [] { RiColorSamples(3, nullptr, nullptr); }},
      {"RiRelativeDetail", [] { RiRelativeDetail(1); }},
      {"RiOption", [] { RiOption("Rib", RI_NULL); }},
      {"RiOptionV", [] { RiOptionV("searchpath", 0, nullptr, nullptr); }},
      {"RiAttributeBegin", [] { RiAttributeBegin(); }},
      {"RiAttributeEnd", [] { RiAttributeEnd(); }},
      {"RiColor", [] { RiColor(color); }},
      {"RiOpacity", [] { RiOpacity(color); }},
      {"RiTextureCoordinates", [] { RiTextureCoordinates(0, 0, 1, 0, 0, 1, 1, 1); }},
      {"RiShadingRate", [] { RiShadingRate(1); }},
      {"RiShadingInterpolation", [] { RiShadingInterpolation("smooth"); }},
      {"RiMatte", [] { RiMatte(1); }},
      {"RiBound", [] { RiBound(bound); }},
      {"RiDetail", [] { RiDetail(bound); }},
      {"RiDetailRange", [] { RiDetailRange(0, 0, 1, 1); }},
      {"RiGeometricApproximation", [] { RiGeometricApproximation("flatness", 1); }},
      {"RiGeometricRepresentation", [] { RiGeometricRepresentation("points"); }},
      {"RiSides", [] { RiSides(2); }},
      {"RiOrientation", [] { RiOrientation("lh"); }},
      {"RiReverseOrientation", [] { RiReverseOrientation(); }},
      {"RiAttribute", [] { RiAttribute("identifier", RI_NULL); }},
      {"RiAttributeV", [] { RiAttributeV("identifier", 0, nullptr, nullptr); }},
      {"RiIdentity", [] { RiIdentity(); }},
      {"RiConcatTransform", [] { RiConcatTransform(matrix); }},
      {"RiTransform", [] { RiTransform(matrix); }},
      {"RiPerspective", [] { RiPerspective(90); }},
      {"RiTranslate", [] { RiTranslate(1, 0, 0); }},
      {"RiRotate", [] { RiRotate(90, 0, 0, 1); }},
      {"RiScale", [] { RiScale(1, 1, 1); }},
      {"RiSkew", [] { RiSkew(45, 0, 1, 0, 1, 0, 0); }},
      {"RiCoordinateSystem", [] { RiCoordinateSystem("mine"); }},
      {"RiCoordSysTransform", [] { RiCoordSysTransform("mine"); }},
      {"RiTransformBegin", [] { RiTransformBegin(); }},
      {"RiTransformEnd", [] { RiTransformEnd(); }},
      {"RiMotionBegin", [] { RiMotionBegin(2, 0.0, 1.0); }},
      {"RiMotionBeginV", [] { RiMotionBeginV(2, times); }},
      {"RiMotionEnd", [] { RiMotionEnd(); }},
      {"RiSurface", [] { RiSurface("plastic", RI_NULL); }},
      {"RiSurfaceV", [] { RiSurfaceV("plastic", 0, nullptr, nullptr); }},
      {"RiDisplacement", [] { RiDisplacement("bumpy", RI_NULL); }},
      {"RiDisplacementV", [] { RiDisplacementV("bumpy", 0, nullptr, nullptr); }},
      {"RiAtmosphere", [] { RiAtmosphere("fog", RI_NULL); }},
      {"RiAtmosphereV", [] { RiAtmosphereV("fog", 0, nullptr, nullptr); }},
      {"RiInterior", [] { RiInterior("water", RI_NULL); }},
      {"RiInteriorV", [] { RiInteriorV("water", 0, nullptr, nullptr); }},
      {"RiExterior", [] { RiExterior("air", RI_NULL); }},
      {"RiExteriorV", [] { RiExteriorV("air", 0, nullptr, nullptr); }},
      {"RiImager", [] { RiImager("background", RI_NULL); }},
      {"RiImagerV", [] { RiImagerV("background", 0, nullptr, nullptr); }},
      {"RiIlluminate", [] { RiIlluminate(nullptr, 1); }},
      {"RiArchiveRecord", [] { RiArchiveRecord("comment", "frame %d", 1); }},
      {"RiVArchiveRecord", [] { RecordThroughVaList("frame %d", 1); }},
      {"RiReadArchive", [] { RiReadArchive("teapot.rib", nullptr, RI_NULL); }},
      {"RiReadArchiveV", [] { RiReadArchiveV("teapot.rib", nullptr, 0, nullptr, nullptr); }},
      {"RiErrorHandler", [] { RiErrorHandler(RiErrorPrint); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh child process. That matters because a repeated error is only counted:
    // in one process the second row would print nothing. Eq compares the whole of stderr, so extra
    // output fails as well.
    EXPECT_EXIT(c.call(), ExitedWithCode(255),
                Eq(std::string("SEVERE ERROR: RiBegin not called\n    --> ") + c.name + "\n"));
  }
}

// The declaration, point and light calls report a missing context without a
// detail line; should the report return, each gives 0.
struct NoDetailCall {
  // The result type is const void* so that tokens, points and light handles, which have different
  // pointer types, fit one table and one comparison with null.
  const char* name;
  const void* (*call)();
};
// Shared by the two tests below; the order of the rows decides the exit statuses in the second of
// them.
const NoDetailCall noDetailCalls[] = {
    {"RiDeclare", []() -> const void* { return RiDeclare("x", "float"); }},
    {"RiTransformPoints", []() -> const void* { return RiTransformPoints("a", "b", 0, nullptr); }},
    {"RiLightSource", []() -> const void* { return RiLightSource("pointlight", RI_NULL); }},
    {"RiLightSourceV",
     []() -> const void* { return RiLightSourceV("pointlight", 0, nullptr, nullptr); }},
    {"RiAreaLightSource", []() -> const void* { return RiAreaLightSource("arealight", RI_NULL); }},
    {"RiAreaLightSourceV",
     []() -> const void* { return RiAreaLightSourceV("arealight", 0, nullptr, nullptr); }},
};

TEST(FrontEndDeathTest, SixCallsReportWithoutDetail) {
  for (const NoDetailCall& c : noDetailCalls) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(c.call(), ExitedWithCode(255), Eq("SEVERE ERROR: RiBegin not called\n"));
  }
}

TEST(FrontEndDeathTest, RiEndTwice) {
  // RiBegin runs inside the child, so this process never has the context. A second RiEnd counts as
  // a nesting error, not as a missing RiBegin.
  EXPECT_EXIT(
      {
        RiBegin(TemporaryPath("twice.rib").c_str());
        RiEnd();
        RiEnd();
      },
      ExitedWithCode(255),
      Eq("SEVERE ERROR: Nesting error\n    --> RiEnd called at inappropriate level\n"));
}

// Should the report return (a repeat is only counted), the call does
// nothing more and a handle-returning call gives 0: the child's exit status
// names the first call that did not.
TEST(FrontEndDeathTest, CountedRepeatReturnsZero) {
  // The direct RiErrorPrint call reports the error once as a warning, which does not end the
  // program, so the six calls after it are repeats and print nothing. Exactly one warning line
  // must therefore reach stderr.
  EXPECT_EXIT(
      {
        RiErrorPrint(RIE_NOTSTARTED, RIE_WARNING, nullptr);
        int status = 3;
        for (const NoDetailCall& c : noDetailCalls) {
          // A failed expectation inside the child would not reach the parent, so the exit status
          // carries the result: 3 stands for RiDeclare, 4 for RiTransformPoints, and so on up to 8
          // for RiAreaLightSourceV.
          if (c.call() != nullptr) std::exit(status);
          ++status;
        }
        std::exit(0);
      },
      ExitedWithCode(0), Eq("WARNING: RiBegin not called\n"));
}

}  // namespace
}  // namespace quastor
