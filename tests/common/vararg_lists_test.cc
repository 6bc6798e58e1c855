#include "common/vararg_lists.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureRib;
using test::CaptureWriter;
using test::ribHeader;

// Sets a rounding mode for its lifetime and restores the one before.
class RoundingMode {
 public:
  explicit RoundingMode(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
  ~RoundingMode() { std::fesetround(saved_); }
  RoundingMode(const RoundingMode&) = delete;
  RoundingMode& operator=(const RoundingMode&) = delete;

 private:
  int saved_;
};

struct Mode {
  int mode;
  const char* name;
};
const Mode directedModes[] = {
    {FE_UPWARD, "FE_UPWARD"}, {FE_DOWNWARD, "FE_DOWNWARD"}, {FE_TOWARDZERO, "FE_TOWARDZERO"}};

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The hardware's conversion in the default mode is the reference; under each
// directed mode NearestFloat must still give exactly its bits.
TEST(NearestFloat, MatchesRoundToNearestInEveryMode) {
  const double half = std::ldexp(1.0, -24);  // half an ulp of 1.0f
  const double cases[] = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.1,
      -0.1,
      1.0000049,
      1.000005,
      1 + half,
      1 + 3 * half,
      1 + half + std::ldexp(1.0, -52),
      1 + half - std::ldexp(1.0, -53),
      static_cast<double>(FLT_MAX),
      -static_cast<double>(FLT_MAX),
      static_cast<double>(FLT_MAX) + std::ldexp(1.0, 102),  // down to FLT_MAX
      static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103),  // the tie: up to infinity
      1e39,
      -1e39,
      1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      static_cast<double>(FLT_MIN),
      static_cast<double>(FLT_MIN) * (1 - std::ldexp(1.0, -25)),  // subnormal rounding up to normal
      std::ldexp(1.0, -149),
      std::ldexp(1.0, -150),  // smallest subnormal, and the tie below it
      std::ldexp(1.0, -150) * (1 + std::ldexp(1.0, -30)),
      std::ldexp(3.0, -150),
      std::ldexp(1.0, -151),
      -std::ldexp(1.0, -149),
      1e-300,
      4.9e-324,
      -4.9e-324};
  for (double value : cases) {
    SCOPED_TRACE(value);
    const float nearest = static_cast<float>(value);
    EXPECT_EQ(Bits(nearest), Bits(NearestFloat(value)));
    for (const Mode& m : directedModes) {
      SCOPED_TRACE(m.name);
      RoundingMode mode(m.mode);
      EXPECT_EQ(Bits(nearest), Bits(NearestFloat(value)));
    }
  }

  // Doubles of every exponent, random bits, the same way. The references are
  // all converted before any mode changes.
  std::mt19937_64 random(12345);
  std::vector<double> values;
  std::vector<uint32_t> nearest;
  while (values.size() < 100000) {
    const double value = FromBits(random());
    if (std::isnan(value)) continue;
    values.push_back(value);
    nearest.push_back(Bits(static_cast<float>(value)));
  }
  for (const Mode& m : directedModes) {
    SCOPED_TRACE(m.name);
    RoundingMode mode(m.mode);
    size_t wrong = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      if (Bits(NearestFloat(values[i])) != nearest[i] && wrong++ == 0) {
        ADD_FAILURE() << "first wrong: " << values[i];
      }
    }
    EXPECT_EQ(0u, wrong);
  }
  EXPECT_TRUE(std::isnan(NearestFloat(std::numeric_limits<double>::quiet_NaN())));
}

// 1.0000049 lies nearer to the float under 1.000005 ("1"), 1.000005 nearer
// to the one above it ("1.00001"): rounding upward or downward would move
// one of them across the sixth digit.
TEST(RiMotionBegin, TimesAreTheNearestFloatsInEveryMode) {
  const std::string statement = "MotionBegin [1 1.00001]\n";
  for (const Mode& m : directedModes) {
    SCOPED_TRACE(m.name);
    RoundingMode mode(m.mode);
    EXPECT_EQ(ribHeader + statement + "\n",
              CaptureRib([] { RiMotionBegin(2, 1.0000049, 1.000005); }));
    EXPECT_EQ(statement,
              CaptureWriter([](RibWriter& w) { w.MotionBegin(2, 1.0000049, 1.000005); }));
  }
}

}  // namespace
}  // namespace quastor
