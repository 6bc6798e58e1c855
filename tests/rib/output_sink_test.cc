// The writer's sinks: every byte reaches the destination once and in order,
// whatever the process does meanwhile (fork, exit, signals, a client's own
// stdio, a file size limit, a library unloaded).
#include <dlfcn.h>  // dlopen: the library loaded and unloaded
#include <fcntl.h>  // open
#include <gtest/gtest.h>
#include <pthread.h>       // a second thread of the client
#include <signal.h>        // sigaction, SIGXFSZ, SIGALRM
#include <sys/resource.h>  // setrlimit: file size and descriptor limits in a child
#include <sys/stat.h>      // stat, mkfifo
#include <sys/time.h>      // setitimer
#include <sys/wait.h>      // waitpid
#include <unistd.h>        // fork, _exit, alarm, pipe, dup2

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ri/ri.h"
#include "rib/rib_writer.h"
#include "tests/support/rib_capture.h"

namespace {

using quastor::test::ReadFile;
using quastor::test::TemporaryPath;

// Statements whose numbers all differ, so that a buffer lost, doubled or
// written out of order shows in the bytes: about 26 bytes a statement.
void Statements(int count, int first = 0) {
  for (int i = first; i < first + count; ++i) {
    RiTranslate(static_cast<RtFloat>(i), 0.5f, static_cast<RtFloat>(-i));
  }
}

// The same calls through a pipe into cat, which the writer writes in the
// caller's thread: every byte the file should hold, the final newline
// included.
std::string ThroughPipe(const std::function<void()>& calls) {
  const std::string path = TemporaryPath("piped.rib");
  RiBegin(("|cat >" + path).c_str());
  calls();
  RiEnd();
  return ReadFile(path);
}
std::string ThroughPipe(int count) {
  return ThroughPipe([count] { Statements(count); });
}
// What a context left open at exit leaves: all but the final newline.
std::string WithoutEnd(const std::string& whole) { return whole.substr(0, whole.size() - 1); }

quastor::RibWriter& Writer() { return *static_cast<quastor::RibWriter*>(RiGetContext()); }

// From no buffer handed to the thread (the file written whole at close) to
// hundreds of them, the sizes around the first hand-over, and around the
// ring's filling (four buffers of about 5000 statements each).
TEST(OutputSink, EveryByteReachesTheFileInOrder) {
  for (int count : {0, 100, 2400, 2600, 4900, 5200, 10000, 11000, 19500, 21000, 200000}) {
    SCOPED_TRACE(count);
    const std::string path = TemporaryPath("file.rib");
    RiBegin(path.c_str());
    Statements(count);
    RiEnd();
    EXPECT_EQ(0, RiLastError);
    EXPECT_EQ(ThroughPipe(count), ReadFile(path));
  }
}

// WorldEnd waits for the thread: the file then holds the whole world, and
// the position counts every byte, while the context is still open.
TEST(OutputSink, WorldEndLeavesTheWholeWorldInTheFile) {
  const std::string path = TemporaryPath("world.rib");
  RiBegin(path.c_str());
  RiWorldBegin();
  Statements(100000);
  RiWorldEnd();
  const std::string written = ReadFile(path);
  const long long position = Writer().Position();
  RiEnd();

  const std::string all = ReadFile(path);
  ASSERT_EQ('\n', all.back());
  EXPECT_EQ(WithoutEnd(all), written);
  EXPECT_EQ(static_cast<long long>(written.size()), position);
  EXPECT_EQ(ThroughPipe([] {
              RiWorldBegin();
              Statements(100000);
              RiWorldEnd();
            }),
            all);
}

// The position waits for what the thread and the buffer still hold, in the
// middle of a world, and so does a flush: the file then holds every byte
// written so far.
TEST(OutputSink, PositionAndFlushWaitForPendingWrites) {
  const std::string expected = WithoutEnd(ThroughPipe(100000));
  const std::string path = TemporaryPath("position.rib");
  RiBegin(path.c_str());
  Statements(100000);
  const long long position = Writer().Position();
  const std::string atPosition = ReadFile(path);
  Statements(10, 100000);
  ASSERT_EQ(0, Writer().FlushStream());
  const std::string flushed = ReadFile(path);
  struct stat status;
  ASSERT_EQ(0, stat(path.c_str(), &status));
  RiEnd();
  EXPECT_EQ(static_cast<long long>(expected.size()), position);
  EXPECT_EQ(expected, atPosition);
  EXPECT_EQ(WithoutEnd(ReadFile(path)), flushed);
  EXPECT_EQ(static_cast<off_t>(flushed.size()), status.st_size);
}

// Runs body in a child with standard error in a file; returns the child's
// wait status and its standard error.
int RunInChild(const std::function<void()>& body, std::string* errors) {
  const std::string errorsPath = TemporaryPath("child.err");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);  // a child that hangs ends
    if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr) _exit(12);
    body();
    _exit(13);  // body exits itself
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  *errors = ReadFile(errorsPath);
  return status;
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Standard error without the leak checker's note that a process forked from
// one with threads exits with threads it cannot suspend.
std::string WithoutSanitizerNotes(const std::string& errors) {
  std::string kept;
  for (size_t at = 0; at < errors.size();) {
    size_t end = errors.find('\n', at);
    end = end == std::string::npos ? errors.size() : end + 1;
    const std::string line = errors.substr(at, end - at);
    if (!(line.compare(0, 2, "==") == 0 && line.find("was not suspended") != std::string::npos)) {
      kept += line;
    }
    at = end;
  }
  return kept;
}

// A program that ends without RiEnd: the bytes the thread holds and the
// writer's buffer are written at exit; also when a hand-over of a full
// buffer came last, so that the bytes wait for the thread, and when exit is
// called by a thread of the client that makes no Ri call.
TEST(OutputSink, ExitWithoutEndLosesNothing) {
  struct Case {
    const char* name;
    void (*exit)();
  };
  const Case cases[] = {
      {"exit", [] { std::exit(0); }},
      {"after a hand-over",
       [] {
         Writer().Sink().Hand();
         std::exit(0);
       }},
      {"exit from another thread",
       [] {
         pthread_t thread;
         pthread_create(
             &thread, nullptr, [](void*) -> void* { std::exit(0); }, nullptr);
         pthread_join(thread, nullptr);
       }},
  };
  const std::string expected = WithoutEnd(ThroughPipe(100000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TemporaryPath("exit.rib");
    std::string errors;
    EXPECT_EQ(0, ExitStatus(RunInChild(
                     [&] {
                       RiBegin(path.c_str());
                       Statements(100000);
                       c.exit();
                     },
                     &errors)));
    EXPECT_EQ("", errors);
    EXPECT_EQ(expected, ReadFile(path));
  }
}

// Waits until path exists, for a process the test cannot wait for.
bool AppearsWithin60Seconds(const std::string& path) {
  for (int i = 0; i < 6000; ++i) {
    if (access(path.c_str(), F_OK) == 0) return true;
    usleep(10000);
  }
  return false;
}

// The bytes written before a fork reach the file once, whichever process
// goes on with the context: a child that goes on and ends it while the
// parent leaves it with _exit, a parent that goes on after a child ended it
// at once (its final newline then stands between the two), or a child that
// goes on after the parent is gone. Each also exits without hanging on a
// thread it does not have.
TEST(OutputSink, BytesBeforeAForkAreWrittenOnce) {
  enum Who { child, parent, orphan };
  struct Case {
    const char* name;
    Who goesOn;
  };
  const Case cases[] = {{"the child ends it", child},
                        {"the parent ends it", parent},
                        {"the child ends it after the parent exited", orphan}};
  const std::string continued = ThroughPipe([] {
    Statements(100000);
    Statements(10, 100000);
  });
  const std::string endedByChild =
      ThroughPipe(100000) +
      ThroughPipe([] { Statements(10, 100000); }).substr(std::strlen(quastor::test::ribHeader));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TemporaryPath("fork.rib");
    const std::string done = TemporaryPath("fork.done");
    unlink(done.c_str());
    std::string errors;
    const int status = RunInChild(
        [&] {
          RiBegin(path.c_str());
          Statements(100000);
          const pid_t parentPid = getpid();
          const pid_t pid = fork();
          const bool goesOn = (pid == 0) == (c.goesOn != parent);
          if (!goesOn) {
            // The parent of a child that goes on stays until it has ended.
            if (c.goesOn == child) waitpid(pid, nullptr, 0);
            if (c.goesOn == parent) RiEnd();
            _exit(0);
          }
          if (c.goesOn == parent) waitpid(pid, nullptr, 0);
          if (c.goesOn == orphan) {
            while (getppid() == parentPid) usleep(1000);
          }
          Statements(10, 100000);
          RiEnd();
          const int result = RiLastError == RIE_NOERROR ? 0 : 3;
          if (c.goesOn != parent) {
            FILE* marker = std::fopen(done.c_str(), "w");
            if (marker != nullptr) {
              std::fprintf(marker, "%d", result);
              std::fclose(marker);
            }
          }
          std::exit(result);
        },
        &errors);
    if (c.goesOn != parent) {
      ASSERT_TRUE(AppearsWithin60Seconds(done));
      usleep(10000);  // the marker's text written
      EXPECT_EQ("0", ReadFile(done));
    }
    EXPECT_EQ(0, ExitStatus(status));
    EXPECT_EQ("", WithoutSanitizerNotes(errors));
    EXPECT_EQ(c.goesOn == parent ? endedByChild : continued, ReadFile(path));
  }
}

// A child forked while the parent's thread writes has no thread of its own:
// it writes in its own thread, and neither it nor the parent hangs.
TEST(OutputSink, ChildAfterForkWritesAndEnds) {
  const std::string path = TemporaryPath("fork.rib");
  RiBegin(path.c_str());
  Statements(100000);
  std::string errors;
  const int status = RunInChild(
      [] {
        Statements(100000);
        RiEnd();
        _exit(RiLastError == RIE_NOERROR ? 0 : 3);
      },
      &errors);
  EXPECT_EQ(0, ExitStatus(status));
  EXPECT_EQ("", errors);
  Statements(10);
  RiEnd();
  EXPECT_EQ(RIE_NOERROR, RiLastError);
}

// The file may grow to 100000 bytes. With SIGXFSZ ignored or caught, the
// write that crosses the limit fails and is reported once, the failure is
// known before the context ends, and the file holds exactly the bytes up
// to the limit. At its default the signal ends the process, whichever
// thread writes: the caller (a file written whole at close) or the file's
// thread.
std::atomic<int> fileSizeSignals{0};

TEST(OutputSink, FileSizeLimit) {
  enum Disposition { ignored, caught, byDefault };
  struct Case {
    const char* name;
    Disposition disposition;
    int count;  // statements written
  };
  const Case cases[] = {
      {"ignored, the thread writing", ignored, 100000},
      {"caught, the thread writing", caught, 100000},
      {"ignored, written at close", ignored, 4800},
      {"by default, the thread writing", byDefault, 100000},
      {"by default, written at close", byDefault, 4800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TemporaryPath("limited.rib");
    std::string errors;
    const int status = RunInChild(
        [&] {
          if (c.disposition == ignored) signal(SIGXFSZ, SIG_IGN);
          if (c.disposition == caught) signal(SIGXFSZ, [](int) { ++fileSizeSignals; });
          const rlimit limit{100000, 100000};
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(14);
          RiBegin(path.c_str());
          Statements(c.count);
          // The thread's failed write is known at the next hand-over, before
          // any flush; a file written whole at close fails at the flush.
          const bool knownWithoutFlush = Writer().Failed();
          const bool knownBeforeEnd = Writer().FlushStream() != 0 && Writer().Failed() &&
                                      knownWithoutFlush == (c.count > 10000);
          RiEnd();
          const bool caughtOnce = c.disposition != caught || fileSizeSignals == 1;
          _exit(RiLastError == RIE_SYSTEM && knownBeforeEnd && caughtOnce ? 0 : 3);
        },
        &errors);
    if (c.disposition == byDefault) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
      continue;
    }
    EXPECT_EQ(0, ExitStatus(status));
    EXPECT_EQ("libquastor error: writing \"" + path + "\" failed: File too large\n", errors);
    EXPECT_EQ(ThroughPipe(c.count).substr(0, 100000), ReadFile(path));
  }
}

// A failed hand-over in the middle of the output is known at once, before
// any flush, and nothing handed on after it is written.
TEST(OutputSink, FailedHandOverIsKnownBeforeTheEnd) {
  testing::internal::CaptureStderr();
  RiBegin("/dev/full");
  EXPECT_FALSE(Writer().Failed());
  Statements(100000);
  EXPECT_TRUE(Writer().Failed());
  RiEnd();
  EXPECT_EQ(RIE_SYSTEM, RiLastError);
  EXPECT_EQ("libquastor error: writing \"/dev/full\" failed: No space left on device\n",
            testing::internal::GetCapturedStderr());
  RiLastError = RIE_NOERROR;
}

// Another thread of the client flushing every C stream, as fflush(NULL)
// does, never touches the writer's bytes.
TEST(OutputSink, ClientFlushingAllStreamsMeanwhile) {
  const std::string path = TemporaryPath("flushing.rib");
  std::atomic<bool> stop{false};
  pthread_t thread;
  ASSERT_EQ(0, pthread_create(
                   &thread, nullptr,
                   [](void* flag) -> void* {
                     while (!static_cast<std::atomic<bool>*>(flag)->load()) std::fflush(nullptr);
                     return nullptr;
                   },
                   &stop));
  RiBegin(path.c_str());
  Statements(200000);
  RiEnd();
  stop = true;
  pthread_join(thread, nullptr);
  EXPECT_EQ(ThroughPipe(200000), ReadFile(path));
}

// A program whose own thread-local storage is large: the file's thread
// still has the stack it needs.
thread_local char largeThreadLocalBlock[59200] = {1};

TEST(OutputSink, LargeThreadLocalStorage) {
  const std::string path = TemporaryPath("tls.rib");
  std::string errors;
  const int status = RunInChild(
      [&] {
        largeThreadLocalBlock[sizeof largeThreadLocalBlock - 1] = 2;
        RiBegin(path.c_str());
        Statements(200000);
        RiEnd();
        _exit(RiLastError == RIE_NOERROR ? largeThreadLocalBlock[0] - 1 : 3);
      },
      &errors);
  EXPECT_EQ(0, ExitStatus(status));
  EXPECT_EQ("", errors);
  EXPECT_EQ(ThroughPipe(200000), ReadFile(path));
}

// A signal whose handler does not restart interrupted calls, every 100 us:
// no byte is lost on standard output into a pipe nor into a fifo, and the
// fifo's open, waiting for its reader, is not taken for a bad name.
void Interrupted() {}

TEST(OutputSink, InterruptedWritesAndOpensLoseNothing) {
  constexpr int count = 200000;
  const std::string expected = ThroughPipe(count);
  struct Case {
    const char* name;
    bool fifo;
  };
  for (const Case& c : {Case{"standard output into a pipe", false}, Case{"fifo", true}}) {
    SCOPED_TRACE(c.name);
    const std::string fifo = TemporaryPath("interrupted.fifo");
    unlink(fifo.c_str());
    int ends[2] = {-1, -1};
    if (c.fifo) {
      ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    } else {
      ASSERT_EQ(0, pipe(ends));
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      alarm(60);
      struct sigaction action {};
      action.sa_handler = [](int) { Interrupted(); };
      sigemptyset(&action.sa_mask);
      action.sa_flags = 0;  // no SA_RESTART
      sigaction(SIGALRM, &action, nullptr);
      const itimerval every100us{{0, 100}, {0, 100}};
      setitimer(ITIMER_REAL, &every100us, nullptr);
      if (!c.fifo) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
      }
      RiBegin(c.fifo ? fifo.c_str() : nullptr);
      Statements(count);
      RiEnd();
      std::fflush(stdout);
      _exit(RiLastError == RIE_NOERROR ? 0 : 3);
    }
    int input;
    if (c.fifo) {
      usleep(50000);  // the child waits in open meanwhile
      input = open(fifo.c_str(), O_RDONLY);
    } else {
      close(ends[1]);
      input = ends[0];
    }
    ASSERT_GE(input, 0);
    // Read with pauses, so that the child's writes wait on a full pipe,
    // where the signal interrupts them.
    std::string got;
    char block[65536];
    for (ssize_t n; (n = read(input, block, sizeof block)) != 0;) {
      if (n > 0) got.append(block, static_cast<size_t>(n));
      if (n < 0 && errno != EINTR) break;
      usleep(1000);
    }
    close(input);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_EQ(0, ExitStatus(status));
    EXPECT_EQ(expected.size(), got.size());
    EXPECT_TRUE(expected == got);
    unlink(fifo.c_str());
  }
}

// A writer given a descriptor writes what a writer opening a path writes,
// to a regular file (by the thread, past many hand-overs) and to a pipe, in
// either encoding, and closes the descriptor at its end.
TEST(OutputSink, DescriptorGetsWhatAPathGets) {
  for (RtInt binary : {0, 1}) {
    for (bool regular : {true, false}) {
      SCOPED_TRACE(std::string(binary ? "binary" : "ascii") + (regular ? " file" : " pipe"));
      const std::string expectedPath = TemporaryPath("by_path.rib");
      RtToken tokens[] = {"binary"};
      RtPointer values[] = {&binary};
      auto calls = [](quastor::RibWriter& writer) {
        for (int i = 0; i < 30000; ++i) {
          writer.Translate(static_cast<RtFloat>(i), 0.5f, static_cast<RtFloat>(-i));
        }
      };
      {
        std::unique_ptr<quastor::RibWriter> writer =
            quastor::RibWriter::TryOpen(expectedPath.c_str(), 1, tokens, values);
        ASSERT_NE(nullptr, writer);
        calls(*writer);
        ASSERT_TRUE(writer->Close());
      }
      const std::string expected = ReadFile(expectedPath);

      const std::string path = TemporaryPath("by_descriptor.rib");
      int descriptor;
      pid_t reader = -1;
      if (regular) {
        descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      } else {
        int ends[2];
        ASSERT_EQ(0, pipe(ends));
        reader = fork();
        if (reader == 0) {
          close(ends[1]);
          dup2(ends[0], 0);
          execl("/bin/sh", "sh", "-c", ("cat >" + path).c_str(), static_cast<char*>(nullptr));
          _exit(127);
        }
        close(ends[0]);
        descriptor = ends[1];
      }
      ASSERT_GE(descriptor, 0);
      std::unique_ptr<quastor::RibWriter> writer =
          quastor::RibWriter::TryOpenDescriptor(descriptor, "scene", 1, tokens, values);
      ASSERT_NE(nullptr, writer);
      calls(*writer);
      ASSERT_TRUE(writer->Close());
      errno = 0;
      EXPECT_EQ(-1, fcntl(descriptor, F_GETFD));
      EXPECT_EQ(EBADF, errno);
      if (reader > 0) {
        int status = -1;
        ASSERT_EQ(reader, waitpid(reader, &status, 0));
        ASSERT_EQ(0, status);
      }
      EXPECT_EQ(expected, ReadFile(path));
    }
  }
}

// A destination that cannot be opened ends the process with status 1 and
// says why.
TEST(OutputSink, OpenFailuresSayWhy) {
  struct Case {
    const char* name;
    bool fewDescriptors;
    std::string destination;
    std::string message;
  };
  const Case cases[] = {
      {"no such directory", false, TemporaryPath("missing") + "/file.rib",
       "Error making RIB file: bad filename: No such file or directory\n"},
      {"out of descriptors", true, TemporaryPath("file.rib"),
       "Error making RIB file: bad filename: Too many open files\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef __SANITIZE_ADDRESS__
    if (c.fewDescriptors) continue;  // the leak checker needs descriptors of its own at exit
#endif
    std::string errors;
    const int status = RunInChild(
        [&] {
          if (c.fewDescriptors) {
            const rlimit none{0, 0};
            if (setrlimit(RLIMIT_NOFILE, &none) != 0) _exit(14);
          }
          RiBegin(c.destination.c_str());
          _exit(0);
        },
        &errors);
    EXPECT_EQ(1, ExitStatus(status));
    EXPECT_EQ(c.message, errors);
  }
}

#if defined(QUASTOR_SHARED_LIBRARY)
// The context the next test leaves behind, never ended, is no leak of the
// library's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUASTOR_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUASTOR_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:OutputSink_UnloadedWithoutEnd_Test\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

// A program that loads the library, writes a file and unloads it without
// RiEnd: the file holds every byte, and the process exits normally.
TEST(OutputSink, UnloadedWithoutEnd) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer keeps the library's exit functions past its unloading";
#endif
  const std::string path = TemporaryPath("unloaded.rib");
  std::string errors;
  const int status = RunInChild(
      [&] {
        void* library = dlopen(QUASTOR_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) _exit(20);
        auto begin = reinterpret_cast<RtVoid (*)(RtToken)>(dlsym(library, "RiBegin"));
        auto translate =
            reinterpret_cast<RtVoid (*)(RtFloat, RtFloat, RtFloat)>(dlsym(library, "RiTranslate"));
        if (begin == nullptr || translate == nullptr) _exit(21);
        begin(const_cast<RtToken>(path.c_str()));
        for (int i = 0; i < 100000; ++i) {
          translate(static_cast<RtFloat>(i), 0.5f, static_cast<RtFloat>(-i));
        }
        dlclose(library);
        std::exit(0);
      },
      &errors);
  EXPECT_EQ(0, ExitStatus(status));
  EXPECT_EQ("", errors);
  EXPECT_EQ(WithoutEnd(ThroughPipe(100000)), ReadFile(path));
}
#endif

}  // namespace
