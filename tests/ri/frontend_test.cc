/*
 * Runs Ri calls and compares the file they write, byte for byte, with an expected string. Where
 * one context is enough, CaptureRib takes the calls as a lambda and returns the text written;
 * tests that need two contexts, or options set before RiBegin, begin and end contexts on temporary
 * paths and read the files back. The current context and the "rib" format are state that outlives
 * a single call, so a test must end what it begins and set the format it depends on. Calls
 * expected to end the program run in death tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "ri/context.h"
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

// A std::string, so that the tests can append literals with +.
std::string Header() { return ribHeader; }

TEST(RiBegin, WritesHeaderAndRiEndTheFinalNewline) {
  // The last newline comes from RiEnd, not from a statement, so the expected files here end with
  // one newline more than their last statement has.
  EXPECT_EQ(Header() + "\n", CaptureRib([] {}));
}

TEST(RiGetContext, NullWithoutContext) { EXPECT_EQ(nullptr, RiGetContext()); }

TEST(RiBegin, SecondContextIsCurrentAndRiContextSwitchesBack) {
  std::string first = TemporaryPath("first.rib"), second = TemporaryPath("second.rib");
  RiBegin(first.c_str());
  RtContextHandle firstHandle = RiGetContext();
  EXPECT_EQ(CurrentContext(), firstHandle);
  // Beginning a second context leaves the first one open, to be resumed through its handle.
  RiBegin(second.c_str());
  EXPECT_NE(firstHandle, RiGetContext());
  RiWorldBegin();
  // Ending with the world block still open adds no WorldEnd to the file.
  RiEnd();
  // RiEnd does not fall back to the first context: none is current until RiContext selects one.
  EXPECT_EQ(nullptr, RiGetContext());
  RiContext(firstHandle);
  RiFrameBegin(1);
  RiEnd();
  EXPECT_EQ(Header() + "WorldBegin\n\n", ReadFile(second));
  EXPECT_EQ(Header() + "FrameBegin 1\n\n", ReadFile(first));
}

// The "rib" options work before RiBegin, write nothing, and affect only
// contexts begun afterwards.
TEST(RiOption, RibFormatSelectsTheEncodingOfLaterContexts) {
  // The keyword stays text; each number becomes A4 and the four bytes of the float, highest first,
  // so 1 is A4 3F 80 00 00.
  const std::string translateBinary =
      "Translate " + FromHex("A4 3F 80 00 00 A4 00 00 00 00 A4 00 00 00 00") + "\n";
  EXPECT_EQ(Legible(Header() + translateBinary + "\n"),
            Legible(CaptureRib([] { RiTranslate(1, 0, 0); }, Encoding::binary)));
  EXPECT_EQ(Header() + "Translate 1 0 0 \n\n", CaptureRib([] { RiTranslate(1, 0, 0); }));

  // Given inside a context, the option changes nothing there.
  EXPECT_EQ(Header() + "Translate 1 0 0 \n\n", CaptureRib([] {
              // The lambda runs with the context already begun, so its Translate is still text,
              // and no Option statement appears.
              RtString binary = "binary";
              RiOption("rib", "format", &binary, RI_NULL);
              RiTranslate(1, 0, 0);
            }));
}

TEST(RiOption, RibPairsInOrder) {
  struct Case {
    const char* name;
    void (*set)();
    bool binary;
  };
  // Static, because the lambdas below must capture nothing to convert to plain function pointers.
  static RtInt one = 1;
  static RtString binary = "binary", other = "Binary";
  // Pairs apply from left to right and the last one wins: "binary" 1 followed by "format" "Binary"
  // ends as text, since the value's capital B does not match. An unknown token is skipped with its
  // null value, and the pair after it still counts.
  const Case cases[] = {
      {"format binary", [] { RiOption("rib", "format", &binary, RI_NULL); }, true},
      {"format other", [] { RiOption("rib", "format", &other, RI_NULL); }, false},
      {"RIB binary 1", [] { RiOption("RIB", "binary", &one, RI_NULL); }, true},
      {"binary 1 then format other",
       [] { RiOption("rib", "binary", &one, "format", &other, RI_NULL); }, false},
      {"unknown token ignored", [] { RiOption("rib", "gzip", nullptr, "binary", &one, RI_NULL); },
       true},
      {"V form", [] {
         RtToken tokens[] = {"format"};
         RtPointer values[] = {&binary};
         RiOptionV("rib", 1, tokens, values);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtString ascii = "ascii";
    // The setting outlives contexts, so every case starts from text.
    RiOption("rib", "format", &ascii, RI_NULL);
    c.set();
    std::string path = TemporaryPath("option.rib");
    RiBegin(path.c_str());
    // Too late for the context just begun, which keeps the case's format; it puts later contexts
    // back to text.
    RiOption("rib", "format", &ascii, RI_NULL);
    // Scale is expected as text in both encodings, so Translate is the statement that tells them
    // apart.
    RiScale(1, 1, 1);
    RiTranslate(0.5f, 0, 0);
    RiEnd();
    std::string translate = c.binary
                                ? "Translate " + FromHex("A4 3F 00 00 00 A4 00 00 00 00 A4 00 00 00 00") + "\n"
                                : "Translate 0.5 0 0 \n";
    EXPECT_EQ(Legible(Header() + "Scale 1 1 1\n" + translate + "\n"), Legible(ReadFile(path)));
  }
}

// Only "rib" and "RIB" are the front end's; "Rib" is an ordinary option.
TEST(RiOption, OtherCapitalisationIsForwarded) {
  RtInt one = 1;
  // Being an ordinary option, this one needs a context, unlike the "rib" options.
  EXPECT_EQ(Header() + "Option \"Rib\" \"binary\" [1 ]\n\n",
            CaptureRib([&] { RiOption("Rib", "binary", &one, RI_NULL); }));
}

TEST(RiSurface, VarargAndVFormsWriteTheSame) {
  RtFloat ka = 0.4f, kd = 0.6f;
  RtToken tokens[] = {"Ka", "Kd"};
  RtPointer values[] = {&ka, &kd};
  std::string expected = Header() + "Surface \"plastic\" \"Ka\" [0.4] \"Kd\" [0.6]\n\n";
  EXPECT_EQ(expected, CaptureRib([&] { RiSurface("plastic", "Ka", &ka, "Kd", &kd, RI_NULL); }));
  EXPECT_EQ(expected, CaptureRib([&] { RiSurfaceV("plastic", 2, tokens, values); }));
  EXPECT_EQ(Header() + "Surface \"plastic\"\n\n", CaptureRib([] { RiSurface("plastic", RI_NULL); }));
}

TEST(RiSurface, ReadsAtMost512Pairs) {
  RtFloat value = 1;
  // Static, so that the lambda below can set it without a capture.
  static RtInt received = -1;
  std::string path = TemporaryPath("pairs.rib");
  RiBegin(path.c_str());
  // Collect through the same helper the binding uses, from 600 pairs.
  auto collect = [](RtToken first, ...) {
    // The arrays have room for maxParamPairs pairs and no more, so reading on to the terminator of
    // a longer list would write past their ends.
    RtToken tokens[maxParamPairs];
    RtPointer values[maxParamPairs];
    va_list args;
    // va_start needs a named parameter before the ellipsis; first serves just for that, and the
    // calls pass nullptr.
    va_start(args, first);
    received = CollectParamList(args, tokens, values);
    va_end(args);
  };
// Ten pairs, hence twenty arguments; P100 repeats them ten times.
#define P10 "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, \
            "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value, "Ka", &value
#define P100 P10, P10, P10, P10, P10, P10, P10, P10, P10, P10
  collect(nullptr, P100, P100, P100, P100, P100, P100, RI_NULL);
  EXPECT_EQ(512, received);
  // 5 * 100 + 10 + 2 = 512 pairs, exactly the limit, here with a terminator.
  collect(nullptr, P100, P100, P100, P100, P100, P10, "Ka", &value, "Ka", &value, RI_NULL);
  EXPECT_EQ(512, received);
  // Exactly 512 pairs with nothing after them: the terminator is never read.
  collect(nullptr, P100, P100, P100, P100, P100, P10, "Ka", &value, "Ka", &value);
  EXPECT_EQ(512, received);
  // The same limit through the public call: of 600 pairs the first 512 are written and the other
  // 88 dropped.
  RiSurface("s", P100, P100, P100, P100, P100, P100, RI_NULL);
  RiEnd();
  std::string expected = Header() + "Surface \"s\"";
  for (int i = 0; i < 512; ++i) expected += " \"Ka\" [1]";
  EXPECT_EQ(expected + "\n\n", ReadFile(path));
#undef P100
#undef P10
}

TEST(RiMotionBegin, VarargAndVFormsWriteTheSame) {
  RtFloat times[] = {0, 1};
  // The times must be written as doubles: a float passed through an ellipsis is promoted to
  // double, and an int would be misread.
  EXPECT_EQ(Header() + "MotionBegin [0 1]\n\n", CaptureRib([] { RiMotionBegin(2, 0.0, 1.0); }));
  EXPECT_EQ(Header() + "MotionBegin [0 1]\n\n", CaptureRib([&] { RiMotionBeginV(2, times); }));
}

TEST(RiLightSource, ReturnsTheHandleWritten) {
  RtLightHandle first = nullptr, second = nullptr;
  EXPECT_EQ(Header() + "LightSource \"a\" 1\nAreaLightSource \"b\" 2\n\n", CaptureRib([&] {
              first = RiLightSource("a", RI_NULL);
              second = RiAreaLightSourceV("b", 0, nullptr, nullptr);
            }));
  // Both kinds of light share one numbering from 1, and the handle is that number held in a
  // pointer, so null stays free to mean failure.
  EXPECT_EQ(reinterpret_cast<RtLightHandle>(1), first);
  EXPECT_EQ(reinterpret_cast<RtLightHandle>(2), second);
}

TEST(RiTransformPoints, ReturnsNull) {
  RtPoint point = {1, 2, 3};
  EXPECT_EQ(Header() + "\n", CaptureRib([&] {
              EXPECT_EQ(nullptr, RiTransformPoints("object", "world", 1, &point));
            }));
}

TEST(RiDeclare, ReturnsTheInternedName) {
  RtToken token = nullptr;
  EXPECT_EQ(Header() + "Declare \"frontendDeclared\" \"uniform float\"\n\n",
            CaptureRib([&] { token = RiDeclare("frontendDeclared", "uniform float"); }));
  std::string copy = "frontendDeclared";
  // Read after the capture has ended its context, so the name must outlive it.
  EXPECT_STREQ("frontendDeclared", token);
  EXPECT_NE(copy.c_str(), token);
}

TEST(RiArchiveRecord, PassesItsArguments) {
  EXPECT_EQ(Header() + "# frame 3 of 10\n\n",
            CaptureRib([] { RiArchiveRecord("comment", "frame %d of %s", 3, "10"); }));
}

// Without a context every call is a severe error naming the function; the
// light, declaration and point calls give no detail line.
TEST(FrontEndDeathTest, CallWithoutContextEndsTheProgram) {
  // The exit status -1 is seen as 255, as only its low eight bits are kept.
  const std::string noContext = "SEVERE ERROR: RiBegin not called\n";
  EXPECT_EXIT(RiWorldBegin(), ExitedWithCode(255), Eq(noContext + "    --> RiWorldBegin\n"));
  EXPECT_EXIT(RiSurfaceV("s", 0, nullptr, nullptr), ExitedWithCode(255),
              Eq(noContext + "    --> RiSurfaceV\n"));
  EXPECT_EXIT(RiMotionBegin(2, 0.0, 1.0), ExitedWithCode(255),
              Eq(noContext + "    --> RiMotionBegin\n"));
  EXPECT_EXIT(RiOption("Rib", RI_NULL), ExitedWithCode(255), Eq(noContext + "    --> RiOption\n"));
  EXPECT_EXIT(RiLightSource("pointlight", RI_NULL), ExitedWithCode(255), Eq(noContext));
  EXPECT_EXIT(RiDeclare("x", "float"), ExitedWithCode(255), Eq(noContext));
  EXPECT_EXIT(RiTransformPoints("a", "b", 0, nullptr), ExitedWithCode(255), Eq(noContext));
}

TEST(FrontEndDeathTest, RiEndTwice) {
  // With no context left, the second RiEnd reports a nesting error, not the missing RiBegin that
  // other calls report.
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
// nothing more and a handle-returning call gives 0.
TEST(FrontEndDeathTest, CountedRepeatReturnsZero) {
  // The warning prints without ending the child. The two calls then report the same code, also
  // without a detail, so they count as repeats and return; statuses 3 and 4 would tell which one
  // gave a non-null result.
  EXPECT_EXIT(
      {
        RiErrorPrint(RIE_NOTSTARTED, RIE_WARNING, nullptr);
        if (RiLightSource("pointlight", RI_NULL) != nullptr) std::exit(3);
        if (RiDeclare("x", "float") != nullptr) std::exit(4);
        std::exit(0);
      },
      ExitedWithCode(0), Eq("WARNING: RiBegin not called\n"));
}

}  // namespace
}  // namespace quastor
