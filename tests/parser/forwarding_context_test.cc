// A filter made from ForwardingContext: the test scene read, every Surface
// dropped, and the rest written as it was.
#include "parser/forwarding_context.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "parser/rib_parser.h"
#include "tests/parser/parser_support.h"

namespace quastor {
namespace {

class DropSurfaces : public ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  RtVoid SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
};

TEST(ForwardingContext, FilterDropsEverySurfaceAndKeepsTheRest) {
  std::string scene = test::ReadFile(SHADERTEST_GOLDEN);
  std::istringstream lines(scene);
  std::string expected, line;
  int dropped = 0;
  while (std::getline(lines, line)) {
    if (line.compare(0, 8, "Surface ") == 0) {
      ++dropped;
    } else {
      expected += line + "\n";
    }
  }
  ASSERT_EQ(6, dropped);
  std::string path = test::TemporaryPath("filtered.rib");
  {
    RibWriter writer(path.c_str(), RI_NULL);
    DropSurfaces filter(writer);
    RibParser parser(filter);
    EXPECT_EQ(0, parser.ParseBuffer(scene.data(), scene.size(), "shadertest.rib"));
  }
  EXPECT_EQ(expected, test::ReadFile(path));
}

}  // namespace
}  // namespace quastor
