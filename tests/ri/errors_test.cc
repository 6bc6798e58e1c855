// The error reporter keeps its memory for the whole process, so every
// sequence runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ri/ri.h"

namespace {

using testing::Eq;
using testing::ExitedWithCode;

// Runs calls in a child that then exits normally, and expects exactly
// `printed` on its standard error.
#define EXPECT_REPORTS(calls, printed) \
  EXPECT_EXIT(                         \
      {                                \
        calls;                         \
        std::exit(0);                  \
      },                               \
      ExitedWithCode(0), Eq(printed))

TEST(RiErrorPrintDeathTest, SevereErrorPrintsAndEndsWithMinusOne) {
  EXPECT_EXIT(RiErrorPrint(RIE_NOTSTARTED, RIE_SEVERE, "RiWorldBegin"), ExitedWithCode(255),
              Eq("SEVERE ERROR: RiBegin not called\n    --> RiWorldBegin\n"));
  EXPECT_EXIT(RiErrorPrint(RIE_NESTING, RIE_SEVERE, "RiEnd called at inappropriate level"),
              ExitedWithCode(255),
              Eq("SEVERE ERROR: Nesting error\n    --> RiEnd called at inappropriate level\n"));
}

TEST(RiErrorPrintDeathTest, MessageForms) {
  EXPECT_REPORTS(RiErrorPrint(RIE_MATH, RIE_INFO, nullptr), "INFO: Math error\n");
  EXPECT_REPORTS(RiErrorPrint(99, RIE_WARNING, "x"), "WARNING: code 99\n    --> x\n");
  EXPECT_REPORTS(RiErrorPrint(RIE_BUG, RIE_ERROR, ""),
                 "ERROR: Probable bug in renderer\n    --> \n");
}

// Every code with a text, one after the other: none repeats the one before.
// Codes without a text are printed by number.
TEST(RiErrorPrintDeathTest, EveryCodeText) {
  struct Case {
    RtInt code;
    RtInt number;
    const char* text;
  };
  static const Case cases[] = {
      {RIE_NOMEM, 1, "Memory allocation error"},
      {RIE_SYSTEM, 2, "System error"},
      {RIE_NOFILE, 3, "File not found"},
      {RIE_BADFILE, 4, "Bad file"},
      {RIE_INCAPABLE, 11, "Optional RI feature not implemented"},
      {RIE_UNIMPLEMENT, 12, "Unimplemented feature"},
      {RIE_LIMIT, 13, "Program limit"},
      {RIE_BUG, 14, "Probable bug in renderer"},
      {RIE_NOTSTARTED, 23, "RiBegin not called"},
      {RIE_NESTING, 24, "Nesting error"},
      {RIE_NOTOPTIONS, 25, "Invalid state for declaring options"},
      {RIE_NOTATTRIBS, 26, "Invalid state for declaring attributes"},
      {RIE_NOTPRIMS, 27, "Invalid state for declaring primitives"},
      {RIE_ILLSTATE, 28, "Invalid state"},
      {RIE_BADMOTION, 29, "Bad Motion block"},
      {RIE_BADSOLID, 30, "Bad Solid block"},
      {RIE_BADTOKEN, 41, "Invalid token"},
      {RIE_RANGE, 42, "Parameter out of range"},
      {RIE_CONSISTENCY, 43, "Parameters inconsistent"},
      {RIE_BADHANDLE, 44, "Bad handle"},
      {RIE_NOSHADER, 45, "Cannot load requested shader"},
      {RIE_MISSINGDATA, 46, "Required parameters not provided"},
      {RIE_SYNTAX, 47, "Syntax error"},
      {RIE_MATH, 61, "Math error"},
  };
  static const RtInt untitled[] = {5, 10, 15, 22, 31, 40, 48, 60, 62};
  std::string printed;
  for (const Case& c : cases) {
    EXPECT_EQ(c.number, c.code) << c.text;
    printed += std::string("ERROR: ") + c.text + "\n";
  }
  for (RtInt code : untitled) printed += "ERROR: code " + std::to_string(code) + "\n";
  EXPECT_REPORTS(
      {
        for (const Case& c : cases) RiErrorPrint(c.code, RIE_ERROR, nullptr);
        for (RtInt code : untitled) RiErrorPrint(code, RIE_ERROR, nullptr);
      },
      printed);
}

TEST(RiErrorPrintDeathTest, RepeatsAreCountedAndReportedBeforeTheNextMessage) {
  EXPECT_REPORTS(
      {
        for (int i = 0; i < 3; ++i) RiErrorPrint(RIE_CONSISTENCY, RIE_WARNING, "x");
        RiErrorPrint(RIE_CONSISTENCY, RIE_WARNING, "y");
      },
      "WARNING: Parameters inconsistent\n    --> x\n"
      "    (last message repeated 2 times)\n"
      "WARNING: Parameters inconsistent\n    --> y\n");
}

// A repeat is only counted: it ends nothing, whatever its severity.
TEST(RiErrorPrintDeathTest, SevereRepeatReturns) {
  EXPECT_EXIT(
      {
        RiErrorPrint(RIE_CONSISTENCY, RIE_WARNING, "x");
        RiErrorPrint(RIE_CONSISTENCY, RIE_SEVERE, "x");
        std::exit(7);
      },
      ExitedWithCode(7), Eq("WARNING: Parameters inconsistent\n    --> x\n"));
}

// The same message twice. An invalid token with a detail, code 0 and a
// detail too long to remember are printed again; 1022 characters of detail
// are remembered, and an invalid token without a detail repeats like any
// other message.
TEST(RiErrorPrintDeathTest, SameMessageTwice) {
  const std::string longDetail(1023, 'd'), kept(1022, 'k');
  struct Case {
    const char* name;
    RtInt code;
    RtInt severity;
    const char* detail;
    std::string printed;  // by the first call
    bool repeats;         // the second call is only counted
  };
  const Case cases[] = {
      {"invalid token with a detail", RIE_BADTOKEN, RIE_WARNING, "Kx",
       "WARNING: Invalid token\n    --> Kx\n", false},
      {"code 0", 0, RIE_WARNING, "z", "WARNING: \n    --> z\n", false},
      {"1023 characters of detail", RIE_MATH, RIE_INFO, longDetail.c_str(),
       "INFO: Math error\n    --> " + longDetail + "\n", false},
      {"1022 characters of detail", RIE_MATH, RIE_INFO, kept.c_str(),
       "INFO: Math error\n    --> " + kept + "\n", true},
      {"invalid token without a detail", RIE_BADTOKEN, RIE_WARNING, nullptr,
       "WARNING: Invalid token\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_REPORTS(
        {
          RiErrorPrint(c.code, c.severity, c.detail);
          RiErrorPrint(c.code, c.severity, c.detail);
        },
        c.repeats ? c.printed : c.printed + c.printed);
  }
}

// The repeat test compares the code with RiLastError, which RiErrorIgnore
// also sets.
TEST(RiErrorPrintDeathTest, IgnoredCodeMakesTheNextMessageARepeat) {
  EXPECT_REPORTS(
      {
        RiErrorPrint(RIE_RANGE, RIE_WARNING, "d");
        RiErrorIgnore(RIE_CONSISTENCY, RIE_WARNING, "other");
        RiErrorPrint(RIE_CONSISTENCY, RIE_WARNING, "d");
        if (RiLastError != RIE_CONSISTENCY) std::exit(3);
      },
      "WARNING: Parameter out of range\n    --> d\n");
}

TEST(RiErrorPrintDeathTest, FirstMessageIsNeverARepeat) {
  EXPECT_REPORTS(
      {
        RiErrorIgnore(RIE_RANGE, RIE_WARNING, nullptr);
        RiErrorPrint(RIE_RANGE, RIE_WARNING, nullptr);
      },
      "WARNING: Parameter out of range\n");
}

TEST(RiErrorAbortDeathTest, EndsFromSeverityTwo) {
  EXPECT_EXIT(RiErrorAbort(RIE_RANGE, RIE_ERROR, "d"), ExitedWithCode(255),
              Eq("ERROR: Parameter out of range\n    --> d\n"));
  EXPECT_REPORTS(RiErrorAbort(RIE_RANGE, RIE_WARNING, "d"),
                 "WARNING: Parameter out of range\n    --> d\n");
  // Ends even when the message was only counted.
  EXPECT_EXIT(
      {
        RiErrorPrint(RIE_RANGE, RIE_WARNING, "d");
        RiErrorAbort(RIE_RANGE, RIE_ERROR, "d");
      },
      ExitedWithCode(255), Eq("WARNING: Parameter out of range\n    --> d\n"));
}

TEST(RiErrorIgnore, SetsLastErrorAndPrintsNothing) {
  testing::internal::CaptureStderr();
  RiErrorIgnore(RIE_NOSHADER, RIE_SEVERE, "anything");
  EXPECT_EQ(RIE_NOSHADER, RiLastError);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

}  // namespace
