#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/rib_capture.h"

namespace {

using quastor::test::ReadFile;
using quastor::test::TemporaryPath;

// shadertest writes exactly the golden scene on standard output and nothing
// on standard error.
TEST(Shadertest, WritesTheSceneByteForByte) {
  std::string errors = TemporaryPath("shadertest.err");
  std::string command = std::string("'") + SHADERTEST_PATH + "' 2>'" + errors + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string output;
  char chunk[4096];
  size_t length;
  while ((length = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, length);
  EXPECT_EQ(0, pclose(pipe));
  EXPECT_EQ(ReadFile(SHADERTEST_GOLDEN), output);
  EXPECT_EQ("", ReadFile(errors));
}

}  // namespace
