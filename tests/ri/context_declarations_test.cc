// Each context writes with its own declarations: the standard ones and what
// it declared itself, whatever other contexts declare, begin or end.
#include <gtest/gtest.h>

#include <string>

#include "ri/ri.h"
#include "tests/support/rib_capture.h"

namespace {

using quastor::test::ReadFile;
using quastor::test::ribHeader;
using quastor::test::TemporaryPath;

// A gives the standard "Ka" a new type while B leaves it alone, and each declares one name the
// other lacks. A table shared by both would show in the files or on standard error.
TEST(ContextDeclarations, EachContextWritesWithItsOwn) {
  const std::string pathA = TemporaryPath("a.rib");
  const std::string pathB = TemporaryPath("b.rib");
  const std::string pathC = TemporaryPath("c.rib");
  RtColor ka = {0.1f, 0.2f, 0.3f};
  RtFloat foo[3] = {7, 8, 9};
  RtFloat one = 0.5f;

  testing::internal::CaptureStderr();
  RiBegin(const_cast<RtToken>(pathA.c_str()));
  RtContextHandle a = RiGetContext();
  RiDeclare("Ka", "uniform color");
  RiBegin(const_cast<RtToken>(pathB.c_str()));
  RtContextHandle b = RiGetContext();
  RiDeclare("foo", "float[3]");

  // With A current again, "foo" is unknown, since only B declared it. That pair alone is dropped
  // and reported; the surface is still written, with "Ka" as a colour of three numbers.
  RiContext(a);
  RiSurface("s", "Ka", ka, "foo", foo, RI_NULL);
  RiDeclare("onlyA", "float");
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ("libquastor error: undeclared parameter \"foo\"\n", errors);

  testing::internal::CaptureStderr();
  RiContext(b);
  // "Ka" is still the standard single float in B. Were A's colour declaration used here, three
  // floats would be read from `one`, which holds just one.
  RiSurface("s", "Ka", &one, "onlyA", &one, "foo", foo, RI_NULL);
  // Ends B only. A stays open but is not current until RiContext selects it again.
  RiEnd();
  errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ("libquastor error: undeclared parameter \"onlyA\"\n", errors);

  // Neither ending B nor beginning and ending C touches A's declarations.
  RiBegin(const_cast<RtToken>(pathC.c_str()));
  RiEnd();
  RiContext(a);
  RiSurface("s", "Ka", ka, "onlyA", &one, RI_NULL);
  RiEnd();

  EXPECT_EQ(std::string(ribHeader) +
                "Declare \"Ka\" \"uniform color\"\n"
                "Surface \"s\" \"Ka\" [0.1 0.2 0.3]\n"
                "Declare \"onlyA\" \"float\"\n"
                "Surface \"s\" \"Ka\" [0.1 0.2 0.3] \"onlyA\" [0.5]\n\n",
            ReadFile(pathA));
  EXPECT_EQ(std::string(ribHeader) +
                "Declare \"foo\" \"float[3]\"\n"
                "Surface \"s\" \"Ka\" [0.5] \"foo\" [7 8 9]\n\n",
            ReadFile(pathB));
  EXPECT_EQ(std::string(ribHeader) + "\n", ReadFile(pathC));
}

// An inline declaration met in one context is not a declaration in another,
// and a redeclared standard token stays standard elsewhere.
TEST(ContextDeclarations, InlineAndStandardStayInTheirContext) {
  // Both files stay open together, so A's inline declaration and its new "Kd" are in force while B
  // writes.
  const std::string pathA = TemporaryPath("inline_a.rib");
  const std::string pathB = TemporaryPath("inline_b.rib");
  RtFloat pair[2] = {1, 2};
  RtColor color = {1, 0, 0};
  RtFloat one = 0.5f;

  RiBegin(const_cast<RtToken>(pathA.c_str()));
  RtContextHandle a = RiGetContext();
  // Type and name travel in one token, which is written as given, without a Declare line.
  RiSurface("s", "uniform float[2] inlinePairA", pair, RI_NULL);
  RiDeclare("Kd", "color");
  RiBegin(const_cast<RtToken>(pathB.c_str()));
  testing::internal::CaptureStderr();
  // Here "inlinePairA" comes without its type, so B must refuse it, and "Kd" takes one float, not
  // A's three.
  RiSurface("s", "inlinePairA", pair, "Kd", &one, RI_NULL);
  const std::string errors = testing::internal::GetCapturedStderr();
  RiEnd();
  RiContext(a);
  // A's "Kd" has outlived the end of B: it still reads three floats, written as [1 0 0].
  RiSurface("s", "Kd", color, RI_NULL);
  RiEnd();

  EXPECT_EQ("libquastor error: undeclared parameter \"inlinePairA\"\n", errors);
  EXPECT_EQ(std::string(ribHeader) +
                "Surface \"s\" \"uniform float[2] inlinePairA\" [1 2]\n"
                "Declare \"Kd\" \"color\"\n"
                "Surface \"s\" \"Kd\" [1 0 0]\n\n",
            ReadFile(pathA));
  EXPECT_EQ(std::string(ribHeader) + "Surface \"s\" \"Kd\" [0.5]\n\n", ReadFile(pathB));
}

}  // namespace
