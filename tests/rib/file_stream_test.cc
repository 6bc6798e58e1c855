// Regular files are written by a thread of their own: every byte reaches the
// file, in order, whatever happens to the process.
#include <gtest/gtest.h>
#include <signal.h>        // signal, SIGXFSZ
#include <sys/resource.h>  // setrlimit: a file size limit in a child
#include <sys/stat.h>      // fstat
#include <sys/wait.h>      // waitpid
#include <unistd.h>        // fork, _exit, alarm

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ri/ri.h"
#include "rib/output_buffer.h"  // WriterFlush
#include "rib/rib_writer.h"
#include "tests/support/rib_capture.h"

namespace {

using quastor::test::ReadFile;
using quastor::test::TemporaryPath;

// Statements whose numbers all differ, so that a buffer lost, doubled or
// written out of order shows in the bytes: about 26 bytes a statement.
void Statements(int count) {
  for (int i = 0; i < count; ++i) RiTranslate(static_cast<RtFloat>(i), 0.5f, static_cast<RtFloat>(-i));
}

// The same calls through a pipe into cat, which the writer writes in the
// caller's thread: every byte the file should hold, the final newline
// included.
std::string ThroughPipe(int count) {
  const std::string path = TemporaryPath("piped.rib");
  RiBegin(("|cat >" + path).c_str());
  Statements(count);
  RiEnd();
  return ReadFile(path);
}

// From no buffer handed to the thread (the file written whole at close) to
// hundreds of them, and the sizes around the first hand-over.
TEST(FileStream, EveryByteReachesTheFileInOrder) {
  for (int count : {0, 100, 2400, 2600, 12000, 200000}) {
    SCOPED_TRACE(count);
    const std::string path = TemporaryPath("file.rib");
    RiBegin(path.c_str());
    Statements(count);
    RiEnd();
    EXPECT_EQ(0, RiLastError);
    const std::string expected = ThroughPipe(count);
    EXPECT_EQ(expected, ReadFile(path));
  }
}

// WorldEnd waits for the thread: the file then holds the whole world, and
// ftell sees every byte, while the context is still open.
TEST(FileStream, WorldEndLeavesTheWholeWorldInTheFile) {
  const std::string path = TemporaryPath("world.rib");
  RiBegin(path.c_str());
  RiWorldBegin();
  Statements(100000);
  RiWorldEnd();
  const std::string written = ReadFile(path);
  quastor::RibWriter* writer = static_cast<quastor::RibWriter*>(RiGetContext());
  const long position = std::ftell(writer->stream);
  RiEnd();

  const std::string all = ReadFile(path);
  ASSERT_EQ('\n', all.back());
  EXPECT_EQ(all.substr(0, all.size() - 1), written);
  EXPECT_EQ(static_cast<long>(written.size()), position);
  EXPECT_EQ(std::string(quastor::test::ribHeader) + "WorldBegin\n", all.substr(0, 54));
  EXPECT_EQ("WorldEnd\n\n", all.substr(all.size() - 10));
}

// A client's fflush returns once the bytes are in the file, as for any
// file's stream, and fileno gives the file.
TEST(FileStream, ClientFlushLeavesEveryByteInTheFile) {
  const std::string path = TemporaryPath("flushed.rib");
  RiBegin(path.c_str());
  Statements(100000);
  FILE* stream = static_cast<quastor::RibWriter*>(RiGetContext())->stream;
  ASSERT_EQ(0, std::fflush(stream));
  const std::string flushed = ReadFile(path);
  struct stat status;
  ASSERT_EQ(0, fstat(fileno(stream), &status));
  RiEnd();
  const std::string all = ReadFile(path);
  EXPECT_EQ(all.substr(0, all.size() - 1), flushed);
  EXPECT_EQ(static_cast<off_t>(flushed.size()), status.st_size);
}

// Runs body in a child with standard error in a file; returns the child's
// exit status (-1: it did not exit) and its standard error.
int RunInChild(void (*body)(const std::string&), const std::string& path, std::string* errors) {
  const std::string errorsPath = TemporaryPath("child.err");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);  // a child that hangs ends
    if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr) _exit(12);
    body(path);
    _exit(13);  // body exits itself
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  *errors = ReadFile(errorsPath);
  return WEXITSTATUS(status);
}

// A program that ends without RiEnd: the bytes the thread holds and the
// stream's own are written at exit, as the stream's alone were before;
// also when the writer's own hand-over of a full buffer came last, so that
// the stream is empty and the bytes wait for the thread.
TEST(FileStream, ExitWithoutEndLosesNothing) {
  void (*const bodies[])(const std::string&) = {
      [](const std::string& file) {
        RiBegin(file.c_str());
        Statements(100000);
        std::exit(0);
      },
      [](const std::string& file) {
        RiBegin(file.c_str());
        Statements(100000);
        quastor::WriterFlush flush;
        std::fflush(static_cast<quastor::RibWriter*>(RiGetContext())->stream);
        std::exit(0);
      },
  };
  const std::string expected = ThroughPipe(100000);
  for (auto body : bodies) {
    const std::string path = TemporaryPath("exit.rib");
    std::string errors;
    ASSERT_EQ(0, RunInChild(body, path, &errors));
    EXPECT_EQ("", errors);
    EXPECT_EQ(expected.substr(0, expected.size() - 1), ReadFile(path));
  }
}

// A child forked while the parent's thread writes has no thread of its own:
// it writes in its own thread, and neither it nor the parent hangs.
TEST(FileStream, ChildAfterForkWritesAndEnds) {
  const std::string path = TemporaryPath("fork.rib");
  RiBegin(path.c_str());
  Statements(100000);
  std::string errors;
  const int status = RunInChild(
      [](const std::string&) {
        Statements(100000);
        RiEnd();
        _exit(RiLastError == RIE_NOERROR ? 0 : 3);
      },
      path, &errors);
  EXPECT_EQ(0, status);
  EXPECT_EQ("", errors);
  Statements(10);
  RiEnd();
  EXPECT_EQ(RIE_NOERROR, RiLastError);
}

// The file may grow to 300000 bytes: the write that crosses the limit is
// reported once, as a file's failure always was, and the file holds exactly
// the bytes up to the limit.
TEST(FileStream, FailedWriteIsReportedOnce) {
  const std::string path = TemporaryPath("limited.rib");
  std::string errors;
  const int status = RunInChild(
      [](const std::string& file) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300000, 300000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(14);
        RiBegin(file.c_str());
        Statements(100000);
        RiEnd();
        _exit(RiLastError == RIE_SYSTEM ? 0 : 3);
      },
      path, &errors);
  EXPECT_EQ(0, status);
  EXPECT_EQ("libquastor error: writing \"" + path + "\" failed: File too large\n", errors);
  EXPECT_EQ(ThroughPipe(100000).substr(0, 300000), ReadFile(path));
}

}  // namespace
