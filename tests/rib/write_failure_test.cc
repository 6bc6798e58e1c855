#include <fcntl.h>  // open
#include <gtest/gtest.h>
#include <unistd.h>  // dup2

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ri/ri.h"
#include "tests/support/rib_capture.h"

namespace {

using quastor::test::TemporaryPath;

// Enough text to fill a pipe's buffer twice over: the stream must hand it to
// the destination long before WorldEnd.
constexpr int bulkCount = 32000;

void WriteWorld(bool bulk) {
  RiWorldBegin();
  if (bulk) {
    static std::vector<RtFloat> values(bulkCount, 1.5f);
    RiDeclare("bulk", ("float[" + std::to_string(bulkCount) + "]").c_str());
    RiSurface("plain", "bulk", values.data(), RI_NULL);
  }
  RiWorldEnd();
}

// The whole of standard error for a context on the destination: a failure
// is reported once, the program goes on.
TEST(WriteFailure, ReportedOnceOnStandardError) {
  struct Case {
    const char* name;
    std::string destination;
    bool bulk;
    std::string errors;
  };
  const Case cases[] = {
      {"full device, buffer overflowing", "/dev/full", true,
       "libquastor error: writing \"/dev/full\" failed: No space left on device\n"},
      {"full device, output held until WorldEnd", "/dev/full", false,
       "libquastor error: writing \"/dev/full\" failed: No space left on device\n"},
      {"command failing", "|exit 3", false,
       "libquastor error: command \"exit 3\" ended with exit status 3\n"},
      {"command killed", "|kill -9 $$", false,
       "libquastor error: command \"kill -9 $$\" ended by signal 9\n"},
      // The command never reads: once the pipe is full the write waits for it
      // to end, then fails, and the client is not killed by SIGPIPE.
      {"command not reading", "|exit 0", true,
       "libquastor error: writing to command \"exit 0\" failed: Broken pipe\n"},
      {"command reading", "|cat >/dev/null", true, ""},
      {"file", TemporaryPath("written.rib"), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    RiBegin(c.destination.c_str());
    WriteWorld(c.bulk);
    RiEnd();
    EXPECT_EQ(c.errors, testing::internal::GetCapturedStderr());
  }
}

// WorldEnd finds the failure; the end of the context says nothing more.
TEST(WriteFailure, WorldEndReportsWhatTheEndDoesNotRepeat) {
  testing::internal::CaptureStderr();
  RiBegin("/dev/full");
  WriteWorld(true);
  EXPECT_EQ("libquastor error: writing \"/dev/full\" failed: No space left on device\n",
            testing::internal::GetCapturedStderr());
  testing::internal::CaptureStderr();
  RiWorldBegin();
  RiWorldEnd();
  RiEnd();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// A record written straight into a failing stream is not reported a second
// time as a record: the one message is the stream's.
TEST(WriteFailure, LongRecordsAddNoMessage) {
  std::string text(30000, 'x');
  for (const char* type : {"verbatim", "comment"}) {
    SCOPED_TRACE(type);
    testing::internal::CaptureStderr();
    RiBegin("/dev/full");
    RiArchiveRecord(type, "%s", text.c_str());
    RiWorldBegin();
    RiWorldEnd();
    RiEnd();
    EXPECT_EQ("libquastor error: writing \"/dev/full\" failed: No space left on device\n",
              testing::internal::GetCapturedStderr());
  }
  RiLastError = 0;
}

// Each context reports its own first failure.
TEST(WriteFailure, OncePerContext) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    RiBegin("/dev/full");
    WriteWorld(true);
    RiEnd();
  }
  EXPECT_EQ(
      "libquastor error: writing \"/dev/full\" failed: No space left on device\n"
      "libquastor error: writing \"/dev/full\" failed: No space left on device\n",
      testing::internal::GetCapturedStderr());
}

// A failure sets RiLastError to RIE_SYSTEM where it is noticed, in
// WorldEnd or in RiEnd, and again at every later check, so a client that
// clears it after one check finds it set by the next.
TEST(WriteFailure, SetsLastErrorWhereNoticed) {
  // afterWorldEnd -1: a command that ends by itself may or may not have
  // ended when WorldEnd flushes a short world, so that check is left out.
  struct Case {
    const char* name;
    std::string destination;
    bool bulk;
    RtInt afterWorldEnd;
    RtInt afterEnd;
  };
  const Case cases[] = {
      {"full device, buffer overflowing", "/dev/full", true, RIE_SYSTEM, RIE_SYSTEM},
      {"full device, output held until WorldEnd", "/dev/full", false, RIE_SYSTEM, RIE_SYSTEM},
      {"command failing", "|exit 3", false, -1, RIE_SYSTEM},
      {"command failing, pipe overflowing", "|exit 3", true, RIE_SYSTEM, RIE_SYSTEM},
      {"command not reading", "|exit 0", true, RIE_SYSTEM, RIE_SYSTEM},
      {"command reading", "|cat >/dev/null", true, 0, 0},
      {"file", TemporaryPath("written.rib"), true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    RiLastError = 0;
    RiBegin(c.destination.c_str());
    WriteWorld(c.bulk);
    if (c.afterWorldEnd >= 0) {
      EXPECT_EQ(c.afterWorldEnd, RiLastError);
    }
    RiLastError = 0;
    RiEnd();
    EXPECT_EQ(c.afterEnd, RiLastError);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.afterEnd == 0 ? 0 : 1, std::count(errors.begin(), errors.end(), '\n')) << errors;
  }
  RiLastError = 0;
}

// Without WorldEnd, RiEnd alone finds the failure.
TEST(WriteFailure, EndAloneSetsLastError) {
  for (const char* destination : {"/dev/full", "|exit 3"}) {
    SCOPED_TRACE(destination);
    testing::internal::CaptureStderr();
    RiLastError = 0;
    RiBegin(destination);
    RiWorldBegin();
    EXPECT_EQ(0, RiLastError);
    RiEnd();
    EXPECT_EQ(RIE_SYSTEM, RiLastError);
    EXPECT_NE("", testing::internal::GetCapturedStderr());
  }
  RiLastError = 0;
}

TEST(WriteFailureDeathTest, StandardOutputIsNamed) {
  EXPECT_EXIT(
      {
        dup2(open("/dev/full", O_WRONLY), 1);
        RiBegin(RI_NULL);
        WriteWorld(false);
        RiEnd();
        std::exit(RiLastError == RIE_SYSTEM ? 0 : 4);
      },
      testing::ExitedWithCode(0),
      testing::Eq("libquastor error: writing standard output failed: No space left on device\n"));
}

}  // namespace
