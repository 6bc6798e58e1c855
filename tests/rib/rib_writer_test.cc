#include <dirent.h>  // opendir: the descriptors of this process
#include <fcntl.h>   // fcntl
#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit
#include <sys/stat.h>      // mkdir
#include <unistd.h>        // chdir, close, dup, getcwd, rmdir, unlink, _exit

#include <cerrno>  // errno, ENOENT: TryOpen
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>  // unique_ptr
#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;

std::string Header() { return ribHeader; }

TEST(RibWriter, FileHoldsHeaderStatementsAndFinalNewline) {
  std::string path = TemporaryPath("file.rib");
  RtInt ascii = 0;
  {
    RibWriter writer(path.c_str(), "binary", &ascii, RI_NULL);
    writer.WorldBegin();
  }
  EXPECT_EQ(Header() + "WorldBegin\n\n", ReadFile(path));
}

TEST(RibWriter, FileIsTruncated) {
  std::string path = TemporaryPath("old.rib");
  std::FILE* old = std::fopen(path.c_str(), "w");
  std::fputs("an older and much longer text than the new one\n", old);
  std::fclose(old);
  { RibWriter writer(path.c_str(), RI_NULL); }
  EXPECT_EQ(Header() + "\n", ReadFile(path));
}

TEST(RibWriter, PipeRunsTheCommandAndWaitsForIt) {
  std::string path = TemporaryPath("piped.rib");
  std::string destination = "|cat > '" + path + "'";
  {
    RibWriter writer(destination.c_str(), RI_NULL);
    EXPECT_TRUE(writer.IsPipe());
    EXPECT_EQ(destination.substr(1), writer.Destination());
    writer.WorldBegin();
  }
  // The destructor has waited for cat, so the file is complete.
  EXPECT_EQ(Header() + "WorldBegin\n\n", ReadFile(path));
}

TEST(RibWriter, StandardOutputStaysOpen) {
  testing::internal::CaptureStdout();
  {
    RibWriter writer(nullptr, RI_NULL);
    EXPECT_EQ(stdout, writer.Sink().Stream());
    EXPECT_EQ(nullptr, writer.Destination());
    EXPECT_FALSE(writer.IsPipe());
    writer.FrameEnd();
  }
  std::fputs("still open", stdout);
  EXPECT_EQ(Header() + "FrameEnd\n\nstill open", testing::internal::GetCapturedStdout());
}

// The descriptors this process has open, each with what it refers to (a
// path, or "pipe:[inode]").
std::map<int, std::string> OpenDescriptors() {
  std::map<int, std::string> open;
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) return open;
  while (dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    int fd = std::atoi(entry->d_name);
    if (fd == dirfd(directory)) continue;
    char target[4096];
    ssize_t length =
        readlink(("/proc/self/fd/" + std::string(entry->d_name)).c_str(), target, sizeof target);
    open[fd] = length > 0 ? std::string(target, static_cast<size_t>(length)) : "";
  }
  closedir(directory);
  return open;
}

// What the descriptors of a shell started by system() and by a pipe's
// command refer to: each writes the targets of its own /proc/$$/fd into a
// file, one per line.
std::string ListChildDescriptors(const std::string& list) {
  return "for f in /proc/$$/fd/*; do readlink \"$f\" || :; done > '" + list + "'";
}

// No destination of one context reaches a child process: not the shell of a
// client's system(), not the command of a later pipe. So a command started
// in the background cannot hold a pipe open (and RiEnd wait for it), and no
// command can write into another context's file.
TEST(RibWriter, DestinationsAreClosedOnExec) {
  struct Case {
    const char* name;
    std::string destination;
  };
  const Case cases[] = {
      {"file", TemporaryPath("kept.rib")},
      {"pipe", "|cat > /dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, std::string> before = OpenDescriptors();
    RibWriter writer(c.destination.c_str(), RI_NULL);
    std::vector<std::string> opened;
    for (const auto& [fd, target] : OpenDescriptors()) {
      if (before.count(fd) != 0) continue;
      opened.push_back(target);
      EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
    }
    ASSERT_EQ(1u, opened.size());

    std::string fromSystem = TemporaryPath("system.txt");
    ASSERT_EQ(0, std::system(ListChildDescriptors(fromSystem).c_str()));
    std::string fromPipe = TemporaryPath("pipe.txt");
    {
      RibWriter later(("|" + ListChildDescriptors(fromPipe) + "; cat > /dev/null").c_str(),
                      RI_NULL);
    }
    for (const std::string& list : {fromSystem, fromPipe}) {
      std::string targets = ReadFile(list);
      EXPECT_NE("", targets);
      EXPECT_EQ(std::string::npos, targets.find(opened[0] + "\n")) << targets;
    }
  }
}

// Renderer names are exact: another capitalisation is a file name.
TEST(RibWriter, RendererNamesAreCaseSensitive) {
  std::string directory = TemporaryPath("dir");
  char here[4096];
  ASSERT_NE(nullptr, getcwd(here, sizeof here));
  ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
  ASSERT_EQ(0, chdir(directory.c_str()));
  {
    RibWriter writer("Prman", RI_NULL);
    EXPECT_FALSE(writer.IsPipe());
  }
  EXPECT_EQ(Header() + "\n", ReadFile("Prman"));
  unlink("Prman");
  ASSERT_EQ(0, chdir(here));
  rmdir(directory.c_str());
}

TEST(RibWriterDeathTest, UnopenableFileEndsWithStatusOne) {
  EXPECT_EXIT(RibWriter("/nonexistent-directory/scene.rib", RI_NULL), testing::ExitedWithCode(1),
              testing::Eq("Error making RIB file: bad filename: No such file or directory\n"));
}

// Leaves exactly one file descriptor free: too few for a pipe, enough for
// the sanitizers' own work at exit.
void LeaveOneDescriptor() {
  int highest = 2;
  for (int fd = 0; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) highest = fd;
  }
  rlimit limit{static_cast<rlim_t>(highest + 2), static_cast<rlim_t>(highest + 2)};
  setrlimit(RLIMIT_NOFILE, &limit);
  for (;;) {
    int fd = dup(0);
    if (fd < 0) break;
    if (fd == highest + 1) {
      close(fd);
      break;
    }
  }
}

TEST(RibWriterDeathTest, UnopenablePipeEndsWithStatusOne) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the leak checker needs descriptors of its own at exit";
#endif
  for (const char* destination : {"|korvel -x", "korvel"}) {
    std::string command = destination[0] == '|' ? destination + 1 : destination;
    EXPECT_EXIT(
        {
          LeaveOneDescriptor();
          RibWriter writer(destination, RI_NULL);
        },
        testing::ExitedWithCode(1),
        testing::Eq("Error opening pipe to " + command + ": Too many open files\n"));
  }
}

// TryOpen reports a destination it cannot open to its caller alone: a
// null writer and errno, nothing on standard error, and the process goes on.
TEST(RibWriter, TryOpenGivesNullForAnUnopenableFile) {
  testing::internal::CaptureStderr();
  errno = 0;
  std::unique_ptr<RibWriter> writer =
      RibWriter::TryOpen("/nonexistent-directory/scene.rib", 0, nullptr, nullptr);
  int error = errno;
  EXPECT_EQ(nullptr, writer);
  EXPECT_EQ(ENOENT, error);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(RibWriterDeathTest, TryOpenGivesNullForAnUnopenablePipe) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the leak checker needs descriptors of its own at exit";
#endif
  EXPECT_EXIT(
      {
        LeaveOneDescriptor();
        std::unique_ptr<RibWriter> writer = RibWriter::TryOpen("|cat", 0, nullptr, nullptr);
        _exit(writer == nullptr && errno != 0 ? 0 : 2);  // no exit handlers: the test files stay
      },
      testing::ExitedWithCode(0), testing::Eq(""));
}

// An opened writer is the constructor's: options, header, statements.
TEST(RibWriter, TryOpenWritesAsTheConstructorDoes) {
  std::string path = TemporaryPath("tried.rib");
  RtToken tokens[] = {"binary"};
  RtInt one = 1;
  RtPointer values[] = {&one};
  {
    std::unique_ptr<RibWriter> writer = RibWriter::TryOpen(path.c_str(), 1, tokens, values);
    ASSERT_NE(nullptr, writer);
    RtColor red = {1, 0, 0};
    writer->Color(red);
  }
  EXPECT_EQ(
      Header() + "Color " + std::string("\xC8\x03\x3F\x80", 4) + std::string(10, '\0') + "\n\n",
      ReadFile(path));
}

// Options apply in order; a later one overrides an earlier one. A pair
// whose value is null is passed over, and so is one whose token is null
// (possible in the array form only).
TEST(RibWriter, EncodingOptionsInOrder) {
  RtInt one = 1, zero = 0;
  RtString binary = "binary", ascii = "ascii";
  std::string path = TemporaryPath("options.rib");
  struct Case {
    const char* name;
    RtToken first;
    RtPointer firstValue;
    RtToken second;
    RtPointer secondValue;
    bool expected;
  };
  const Case cases[] = {
      {"ascii then binary 1", "format", &ascii, "binary", &one, true},
      {"binary 1 then ascii", "binary", &one, "format", &ascii, false},
      {"format binary", "format", &binary, "compression", &binary, true},
      {"binary 0", "gzip", &one, "binary", &zero, false},
      {"binary 1 then a null binary", "binary", &one, "binary", nullptr, true},
      {"format binary then a null format", "format", &binary, "format", nullptr, true},
      {"null token then binary 1", nullptr, &zero, "binary", &one, true},
      {"format binary then a null token", "format", &binary, nullptr, &zero, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtToken tokens[] = {c.first, c.second};
    RtPointer values[] = {c.firstValue, c.secondValue};
    RibWriter writer(path.c_str(), 2, tokens, values);
    EXPECT_EQ(c.expected, writer.binaryEncoding);
  }
  // The vararg form reads the same pairs.
  RibWriter writer(path.c_str(), "binary", &one, "binary", nullptr, "format", nullptr, RI_NULL);
  EXPECT_TRUE(writer.binaryEncoding);
}

}  // namespace
}  // namespace quastor
