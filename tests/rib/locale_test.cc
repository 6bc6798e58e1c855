// The writer's numbers are the same whatever the process's locale and
// floating-point rounding mode.
#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <string>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;

// 0.15f is really a little above 0.15, so a conversion that rounded upward at six digits would
// print 0.150001; such values make a wrong rounding mode visible. The comma would show in any of
// the fractions.
void WriteNumbers(RibWriter& w) {
  RtFloat knots[] = {0, 0, 1, 1};
  RtFloat pair[] = {0.5f, 1.25f};
  RtToken tokens[] = {"uniform float[2] pair"};
  RtPointer values[] = {pair};
  w.Format(640, 480, 1.5f);
  w.SphereV(0.5f, -0.25f, 0.25f, 360, 1, tokens, values);
  w.Scale(0.15f, 0.15f, 0.15f);
  w.Translate(2.5f, 0, -1e-7f);
  w.TextureCoordinates(0.5f, 0, 1, 0, 0, 1, 1, 0.0078125f);
  w.NuPatchV(2, 2, knots, 0.0078125f, 0.5f, 2, 2, knots, 0, 1, 0, nullptr, nullptr);
}

// NuPatch mixes two layouts: 0.5 is padded to six decimals, while 0.0078125 keeps its seventh,
// since six places would cut it at an exact tie.
const char numbers[] =
    "Format 640 480 1.5\n"
    "Sphere 0.5 -0.25 0.25 360 \"uniform float[2] pair\" [0.5 1.25]\n"
    "Scale 0.15 0.15 0.15\n"
    "Translate 2.5 0 -1e-07 \n"
    "TextureCoordinates [ 0.5 0 1 0 0 1 1 0.0078125 ]\n"
    "NuPatch 2 2 [0 0 1 1] 0.0078125 0.500000 2 2 [0 0 1 1] 0.000000 1.000000 \n";

TEST(Locale, CommaLocaleStillWritesPoints) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no de_DE.UTF-8 locale here (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  }
  // Under a locale that prints points the comparison below would prove nothing.
  ASSERT_STREQ(",", std::localeconv()->decimal_point);
  std::string written = CaptureWriter(WriteNumbers);
  // The locale belongs to the whole process, so it goes back before anything else runs.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(numbers, written);
}

// Ties and near-ties round to nearest, ties to even, in every rounding mode.
TEST(Locale, RoundingModeLeavesNumbersAlone) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(0, std::fesetround(mode));
    std::string written = CaptureWriter(WriteNumbers);
    // The mode outlives the call, so nearest is restored before the comparison.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(numbers, written);
  }
}

}  // namespace
}  // namespace quastor
