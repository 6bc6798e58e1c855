// The binding on threads other than the main one: one thread at a time,
// each run of calls under the client's lock after RiContext, on stacks of
// modest size.
#include <gtest/gtest.h>
#include <pthread.h>  // pthread_attr_setstacksize: a thread with a small stack

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ri/ri.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::ReadFile;
using test::ribHeader;
using test::TemporaryPath;

// Two threads, each with a context of its own, take turns: every run of
// calls holds the client's lock and begins with RiContext, so each file gets
// exactly its own thread's statements, in order.
TEST(Threads, EachRunUnderTheClientsLockAfterRiContext) {
  constexpr int runs = 200;
  std::mutex riLock;
  auto work = [&](const std::string& path, RtFloat radius) {
    RtContextHandle mine;
    {
      std::lock_guard<std::mutex> hold(riLock);
      RiBegin(path.c_str());
      mine = RiGetContext();
    }
    for (int i = 1; i <= runs; ++i) {
      std::lock_guard<std::mutex> hold(riLock);
      RiContext(mine);
      RiFrameBegin(i);
      RiSphere(radius, -1, 1, 360, RI_NULL);
      RiFrameEnd();
    }
    std::lock_guard<std::mutex> hold(riLock);
    RiContext(mine);
    RiEnd();
  };
  std::string first = TemporaryPath("first-thread.rib"),
              second = TemporaryPath("second-thread.rib");
  std::thread a(work, first, 1.0f), b(work, second, 2.0f);
  a.join();
  b.join();
  for (const auto& [path, radius] : {std::make_pair(first, "1"), std::make_pair(second, "2")}) {
    std::string expected = ribHeader;
    for (int i = 1; i <= runs; ++i) {
      expected +=
          "FrameBegin " + std::to_string(i) + "\nSphere " + radius + " -1 1 360\nFrameEnd\n";
    }
    EXPECT_EQ(expected + "\n", ReadFile(path));
  }
}

// Calls of every kind of depth: the pair arrays of a vararg list, a long
// parameter list through the output buffer, a diagnostic on standard error,
// an archive record longer than its buffer, a pipe in binary.
void* DeepCalls(void* path) {
  static std::vector<RtFloat> points(3 * 4000, 0.5f);
  static std::vector<RtInt> nvertices(1000, 4), vertices(4000);
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = static_cast<RtInt>(i);
  std::string record(30000, 'x');
  RtFloat half = 0.5f;
  for (bool binary : {false, true}) {
    RtString format = binary ? "binary" : "ascii";
    RiOption("rib", "format", &format, RI_NULL);
    RiBegin(binary ? "|cat > /dev/null" : static_cast<const char*>(path));
    RiProjection("perspective", "fov", &half, RI_NULL);
    RiWorldBegin();
    RiSurface("plastic", "Ka", &half, "uniform float inlineKd", &half, "notDeclared", &half,
              RI_NULL);
    RiPointsPolygons(1000, nvertices.data(), vertices.data(), "P", points.data(), RI_NULL);
    RiArchiveRecord("comment", "%s", record.c_str());
    RiWorldEnd();
    RiEnd();
  }
  return nullptr;
}

// The calls fit in 64 KiB of stack: a thread with no more runs them, and
// an overflow would end the child process with SIGSEGV at the guard page.
// (They need about 40 KiB here, 48 KiB with the sanitizers' red zones.)
TEST(ThreadsDeathTest, CallsFitInA64KiBStack) {
  std::string path = TemporaryPath("small-stack.rib");
  EXPECT_EXIT(
      {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 64 * 1024);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, DeepCalls, &path[0]) != 0) std::_Exit(2);
        pthread_join(thread, nullptr);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "undeclared parameter \"notDeclared\"");
}

}  // namespace
}  // namespace quastor
