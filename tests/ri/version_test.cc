#include "ri/version.h"

#include <gtest/gtest.h>

#include <string>

namespace quastor {
namespace {

// The header's macros are the project's version, and the string is the
// three numbers it is made of.
TEST(Version, MacrosAreTheProjectVersion) {
  EXPECT_EQ(QUASTOR_PROJECT_VERSION, std::string(QUASTOR_VERSION_STRING));
  EXPECT_EQ(std::to_string(QUASTOR_VERSION_MAJOR) + "." + std::to_string(QUASTOR_VERSION_MINOR) +
                "." + std::to_string(QUASTOR_VERSION_PATCH),
            QUASTOR_VERSION_STRING);
}

}  // namespace
}  // namespace quastor
