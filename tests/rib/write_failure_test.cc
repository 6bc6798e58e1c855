#include <fcntl.h>  // open
#include <gtest/gtest.h>
#include <unistd.h>  // dup2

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

TEST(WriteFailureDeathTest, StandardOutputIsNamed) {
  EXPECT_EXIT(
      {
        dup2(open("/dev/full", O_WRONLY), 1);
        RiBegin(RI_NULL);
        WriteWorld(false);
        RiEnd();
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      testing::Eq("libquastor error: writing standard output failed: No space left on device\n"));
}

}  // namespace
