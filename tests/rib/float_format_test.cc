// FormatFloatG and FormatFloatF against the C library's snprintf "%g" and "%f"
// in the "C" locale under round-to-nearest; their independence from the
// locale and the rounding mode.

#include "rib/float_format.h"

#include <gtest/gtest.h>

#include <algorithm>  // min
#include <cfenv>      // fesetround, fegetround: rounding modes
#include <clocale>    // setlocale, localeconv: a decimal-comma locale
#include <cmath>      // nextafterf, ldexpf, INFINITY
#include <cstdint>    // uint32_t
#include <cstdio>     // snprintf: the reference
#include <cstdlib>    // strtof: the float nearest a power of ten
#include <cstring>    // memcpy, strcmp
#include <string>     // std::string: whole texts compared
#include <vector>     // std::vector: generated values

#if defined(__SSE2__)
#include <xmmintrin.h>  // _mm_getcsr, _mm_setcsr: denormals read as zero
#endif

namespace quastor {
namespace {

float FromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t ToBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The output buffers have exactly the advertised size, so AddressSanitizer
// reports any write past it.
std::string G(float value) {
  char text[maxFloatGText];
  const int length = FormatFloatG(value, text);
  return std::string(text, static_cast<size_t>(length));
}

std::string F(float value) {
  char text[maxFloatFText];
  const int length = FormatFloatF(value, text);
  return std::string(text, static_cast<size_t>(length));
}

std::string ReferenceG(float value) {
  char text[64];
  snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string ReferenceF(float value) {
  char text[64];
  snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// Compares one conversion with snprintf for every value; stops after a few
// failures so that a broken build does not flood the log. Works on plain
// buffers: the sampled tests run millions of values.
void ExpectSameAsReference(const std::vector<float>& values, int (*format)(float, char*),
                           int maxText, const char* name, const char* conversion) {
  int failures = 0;
  for (float value : values) {
    char ours[64];
    char reference[64];
    const int length = format(value, ours);
    const int referenceLength =
        std::strcmp(conversion, "%g") == 0
            ? snprintf(reference, sizeof reference, "%g", static_cast<double>(value))
            : snprintf(reference, sizeof reference, "%f", static_cast<double>(value));
    if (length != referenceLength || length > maxText ||
        std::memcmp(ours, reference, static_cast<size_t>(length)) != 0) {
      ADD_FAILURE() << "bits 0x" << std::hex << ToBits(value) << ": " << name << " \""
                    << std::string(ours, static_cast<size_t>(length)) << "\", snprintf "
                    << conversion << " \"" << reference << "\"";
      if (++failures == 10) return;
    }
  }
}

void ExpectBothSameAsReference(const std::vector<float>& values) {
  ExpectSameAsReference(values, FormatFloatG, maxFloatGText, "FormatFloatG", "%g");
  ExpectSameAsReference(values, FormatFloatF, maxFloatFText, "FormatFloatF", "%f");
}

// `count` bit patterns spread over the whole 32-bit space by a full-period
// linear congruential sequence, starting at `seed`.
std::vector<float> SampledPatterns(uint32_t seed, int count) {
  std::vector<float> values;
  values.reserve(static_cast<size_t>(count));
  uint32_t bits = seed;
  for (int i = 0; i < count; ++i) {
    values.push_back(FromBits(bits));
    bits = bits * 1664525u + 1013904223u;
  }
  return values;
}

struct EdgeCase {
  uint32_t bits;
  const char* g;
  const char* f;
};

const EdgeCase edgeCases[] = {
    {0x00000000, "0", "0.000000"},
    {0x80000000, "-0", "-0.000000"},
    {0x00000001, "1.4013e-45", "0.000000"},     // smallest denormal
    {0x80000001, "-1.4013e-45", "-0.000000"},   // negative, rounds to zero in "%f"
    {0x007FFFFF, "1.17549e-38", "0.000000"},    // largest denormal
    {0x00800000, "1.17549e-38", "0.000000"},    // FLT_MIN
    {0x80800000, "-1.17549e-38", "-0.000000"},  // the longest "%g" text
    {0x7F7FFFFF, "3.40282e+38", "340282346638528859811704183484516925440.000000"},
    {0xFF7FFFFF, "-3.40282e+38", "-340282346638528859811704183484516925440.000000"},
    {0x7F800000, "inf", "inf"},
    {0xFF800000, "-inf", "-inf"},
    {0x7FC00000, "nan", "nan"},  // quiet
    {0xFFC00000, "-nan", "-nan"},
    {0x7F800001, "nan", "nan"},  // signalling
    {0xFF800001, "-nan", "-nan"},
    {0x7FFFFFFF, "nan", "nan"},
    {0xFFFFFFFF, "-nan", "-nan"},
    {0x3F000000, "0.5", "0.500000"},
    {0x3F800000, "1", "1.000000"},
    {0xBF800000, "-1", "-1.000000"},
    {0x3DCCCCCD, "0.1", "0.100000"},
    {0x38D1B717, "0.0001", "0.000100"},  // 0.0001f: the last fixed form
    {0xB8D1B717, "-0.0001", "-0.000100"},
    {0x3727C5AC, "1e-05", "0.000010"},  // 0.00001f: the first exponent form
    {0x47C35000, "100000", "100000.000000"},
    {0x49742400, "1e+06", "1000000.000000"},
    {0x497423F8, "1e+06", "999999.500000"},   // tie, to even: 1000000
    {0x47F12040, "123456", "123456.500000"},  // tie, to even: 123456
    {0x47F120C0, "123458", "123457.500000"},  // tie, to even: 123458
    {0x4640E500, "12345.2", "12345.250000"},  // tie, to even: 12345.2
    {0x3C000000, "0.0078125", "0.007812"},    // "%f" tie, to even
    {0x3CC00000, "0.0234375", "0.023438"},    // "%f" tie, to even
    {0x3A800000, "0.000976562", "0.000977"},  // 2^-10: "%g" tie, to even
    {0x4B800000, "1.67772e+07", "16777216.000000"},
};

TEST(FormatFloatG, EdgeValues) {
  for (const EdgeCase& c : edgeCases) {
    SCOPED_TRACE(c.g);
    const float value = FromBits(c.bits);
    EXPECT_EQ(G(value), c.g);
    EXPECT_EQ(ReferenceG(value), c.g);
  }
}

TEST(FormatFloatF, EdgeValues) {
  for (const EdgeCase& c : edgeCases) {
    SCOPED_TRACE(c.f);
    const float value = FromBits(c.bits);
    EXPECT_EQ(F(value), c.f);
    EXPECT_EQ(ReferenceF(value), c.f);
  }
}

TEST(FormatFloatG, MatchesSnprintfOnSampledPatterns) {
  ExpectSameAsReference(SampledPatterns(0x9E3779B9u, 4000000), FormatFloatG, maxFloatGText,
                        "FormatFloatG", "%g");
}

// FormatFloatGPadded in a buffer of exactly floatGRoom bytes, so that
// AddressSanitizer reports a store past the room it states.
int Padded(float value, char* out) {
  char room[floatGRoom];
  const int length = FormatFloatGPadded(value, room);
  std::memcpy(out, room, static_cast<size_t>(length));
  return length;
}

TEST(FormatFloatGPadded, MatchesSnprintfOnSampledPatterns) {
  ExpectSameAsReference(SampledPatterns(0x7F4A7C15u, 2000000), Padded, maxFloatGText,
                        "FormatFloatGPadded", "%g");
}

// The whole text of FormatFloatGList, and of each of its implementations
// (those with the bit-manipulation and the vector instructions where the
// processor has them), against the references, each after a space, in a
// buffer of exactly FloatGListRoom bytes.
void ExpectListSameAsReference(const std::vector<float>& values) {
  std::string reference;
  for (float value : values) reference += ' ' + ReferenceG(value);
  struct Implementation {
    const char* name;
    size_t (*format)(const float*, size_t, char*);
    bool available;
  };
  const Implementation implementations[] = {
      {"FormatFloatGList", FormatFloatGList, true},
      {"FormatFloatGListBase", FormatFloatGListBase, true},
      {"FormatFloatGListBmi", FormatFloatGListBmi, FloatGListBmiAvailable()},
      {"FormatFloatGListAvx512", FormatFloatGListAvx512, FloatGListAvx512Available()}};
  for (const Implementation& implementation : implementations) {
    if (!implementation.available) continue;
    SCOPED_TRACE(implementation.name);
    std::vector<char> out(FloatGListRoom(values.size()));
    const size_t length = implementation.format(values.data(), values.size(), out.data());
    EXPECT_EQ(reference, std::string(out.data(), length));
  }
}

TEST(FormatFloatGList, MatchesSnprintfOnSampledPatterns) {
  const std::vector<float> values = SampledPatterns(0x1B873593u, 2000000);
  const size_t run = 997;
  for (size_t first = 0; first < values.size(); first += run) {
    const size_t end = std::min(values.size(), first + run);
    ExpectListSameAsReference(std::vector<float>(values.begin() + static_cast<long>(first),
                                                 values.begin() + static_cast<long>(end)));
    if (HasFailure()) return;
  }
}

// The values of the writer's meshes and transforms: every binade from 2^-40
// to 2^21 (where the short path starts and ends), with both signs, the
// edge cases and lists of every length from 0 to 100.
TEST(FormatFloatGList, MatchesSnprintfOnCommonRangesAndEveryLength) {
  std::vector<float> values;
  for (int binary = -42; binary <= 22; ++binary) {
    for (uint32_t step = 0; step < 2000; ++step) {
      const float value = std::ldexp(1.0f + static_cast<float>(step) / 2000.0f, binary);
      values.push_back(step % 2 == 0 ? value : -value);
    }
  }
  for (const EdgeCase& c : edgeCases) values.push_back(FromBits(c.bits));
  ExpectListSameAsReference(values);
  for (size_t count = 0; count <= 100; ++count) {
    ExpectListSameAsReference(
        std::vector<float>(values.end() - static_cast<long>(count), values.end()));
  }
}

// Whole numbers, which the lists write by their digits when a whole block
// of them is below 10^6: runs across 10^6, 2^20 and 2^23 with both signs
// and both zeros, every length from 0 to 100 (short last blocks after whole
// and other blocks), and a run of whole numbers with one other value at
// each position of a block.
std::vector<float> WholeRun(int first, int last, float sign) {
  std::vector<float> values;
  for (int n = first; n <= last; ++n) values.push_back(sign * static_cast<float>(n));
  return values;
}

TEST(FormatFloatGList, WholeNumbers) {
  const int runs[][2] = {
      {0, 300},           {9900, 10100},      {99900, 100100},     {999800, 1000100},
      {1048500, 1048700}, {8388500, 8388700}, {16777100, 16777216}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run[0]);
    ExpectListSameAsReference(WholeRun(run[0], run[1], 1.0f));
    ExpectListSameAsReference(WholeRun(run[0], run[1], -1.0f));
    std::vector<float> alternating = WholeRun(run[0], run[1], 1.0f);
    for (size_t i = 1; i < alternating.size(); i += 2) alternating[i] = -alternating[i];
    ExpectListSameAsReference(alternating);
  }
  std::vector<float> zeros(64, 0.0f);
  for (size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0f;
  ExpectListSameAsReference(zeros);
  const std::vector<float> powers = {1,      -1,     9,      10,     -99,     100,    999,
                                     1000,   9999,   10000,  99999,  -100000, 999999, -999999,
                                     123456, 654321, 100001, 500000, 7,       0,      -0.0f};
  ExpectListSameAsReference(powers);

  const std::vector<float> whole = WholeRun(995000, 995099, 1.0f);
  for (size_t count = 0; count <= 100; ++count) {
    SCOPED_TRACE(count);
    ExpectListSameAsReference(
        std::vector<float>(whole.begin(), whole.begin() + static_cast<long>(count)));
    std::vector<float> afterOthers(40, 0.25f);
    afterOthers.insert(afterOthers.end(), whole.begin(), whole.begin() + static_cast<long>(count));
    ExpectListSameAsReference(afterOthers);
  }

  const uint32_t others[] = {0x3F000000,   // 0.5
                             0x3F7FFFFF,   // just below 1
                             0x3F800001,   // just above 1
                             0x497423F8,   // 999999.5
                             0x49742400,   // 1e6
                             0x00000001,   // the smallest denormal
                             0x807FFFFF,   // the largest negative denormal
                             0x7F800000,   // inf
                             0xFFC00000,   // -nan
                             0x4B000001};  // 2^23 + 1
  for (uint32_t other : others) {
    SCOPED_TRACE(other);
    for (size_t at = 0; at < 70; ++at) {
      std::vector<float> values = WholeRun(1, 70, -1.0f);
      values[at] = FromBits(other);
      ExpectListSameAsReference(values);
    }
  }
}

// The vectors take eight values per step and hand a step to the scalar
// formatter when one of its values is outside their range (zero and
// 1e-07 <= |value| < 999999.5): each value where the range, the form or the
// rounding changes, alone among others at every position of a step and in
// every length of a last, short step.
TEST(FormatFloatGList, StepsAcrossTheVectorRange) {
  const uint32_t boundaries[] = {
      0x33D6BF94,  // 1e-07f, the smallest exponent the vectors take
      0x33D6BF93,  // just below it
      0x322BCC77,  // 1e-08f
      0x3727C5AC,  // 1e-05f: the first exponent form
      0x3727C5AB,  // just below: "1e-05" too, by rounding
      0x38D1B717,  // 0.0001f: the last "0.000ddd" form
      0x38D1B716,  // just below
      0x3F7FFFF8,  // 0.9999995: rounds up to "1"
      0x3F800000,  // 1
      0x497423F8,  // 999999.5: a tie that carries to "1e+06"
      0x497423F0,  // 999999: the largest value the vectors take
      0x49742400,  // 1e6, beyond them
      0x80000000,  // -0
      0x00000001,  // the smallest denormal
      0x7FC00000,  // nan
      0xFF800000,  // -inf
  };
  // Values of each form, both signs.
  const std::vector<float> fill = {0.25f, -123.456f, 0.00123f, -7e-06f, 99999.9f,
                                   0.0f,  -1.0f,     5e-07f,   -0.5f,   31.25f};
  for (uint32_t boundary : boundaries) {
    SCOPED_TRACE(boundary);
    const float value = FromBits(boundary);
    const float negated = FromBits(boundary ^ 0x80000000u);
    for (size_t at = 0; at < 24; ++at) {
      std::vector<float> values;
      for (size_t i = 0; i < 24; ++i) values.push_back(fill[i % fill.size()]);
      values[at] = value;
      values[(at + 11) % 24] = negated;
      ExpectListSameAsReference(values);
    }
    for (size_t count = 5; count <= 23; ++count) {
      std::vector<float> values(count, value);
      for (size_t i = 1; i < count; i += 2) values[i] = negated;
      ExpectListSameAsReference(values);
    }
  }
}

// The vectors' arithmetic names its rounding and suppresses exceptions:
// no floating-point exception flag is raised, whatever the values
// (signalling NaNs, infinities, denormals, inexact products).
TEST(FormatFloatGList, VectorsRaiseNoFloatingPointException) {
  if (!FloatGListAvx512Available()) GTEST_SKIP() << "the processor lacks the vector instructions";
  std::vector<float> values = SampledPatterns(0x5bd1e995u, 4096);
  const uint32_t special[] = {0x7F800001, 0xFF800001, 0x7FC00000, 0x7F800000,
                              0x00000001, 0x807FFFFF, 0x3DCCCCCD, 0x322BCC77};
  for (size_t i = 0; i < values.size(); i += 5) {
    values[i] = FromBits(special[(i / 5) % (sizeof special / sizeof special[0])]);
  }
  // Steps of values the vectors take whole, with inexact products.
  for (int i = 0; i < 64; ++i) values.push_back(0.1f * static_cast<float>(i + 1));
  std::vector<char> out(FloatGListRoom(values.size()));
  ASSERT_EQ(feclearexcept(FE_ALL_EXCEPT), 0);
  const size_t length = FormatFloatGListAvx512(values.data(), values.size(), out.data());
  const int raised = fetestexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  // The steps with a NaN or a denormal are converted in the vectors too
  // before they go to the scalar formatter, which uses integers only.
  EXPECT_EQ(raised, 0);
  std::string reference;
  for (float value : values) reference += ' ' + ReferenceG(value);
  EXPECT_EQ(reference, std::string(out.data(), length));
}

TEST(FormatFloatF, MatchesSnprintfOnSampledPatterns) {
  ExpectSameAsReference(SampledPatterns(0x2545F491u, 1000000), FormatFloatF, maxFloatFText,
                        "FormatFloatF", "%f");
}

// Three floats on each side of the float nearest every power of ten from
// 10^-45 to 10^38: where the decimal exponent and the output form change.
TEST(FormatFloat, NextToPowersOfTen) {
  std::vector<float> values;
  for (int k = -45; k <= 38; ++k) {
    char text[16];
    snprintf(text, sizeof text, "1e%d", k);
    const float nearest = strtof(text, nullptr);
    float below = nearest;
    float above = nearest;
    values.push_back(nearest);
    for (int step = 0; step < 3; ++step) {
      below = nextafterf(below, 0.0f);
      above = nextafterf(above, INFINITY);
      values.push_back(below);
      values.push_back(above);
    }
  }
  std::vector<float> negated;
  for (float value : values) negated.push_back(-value);
  ExpectBothSameAsReference(values);
  ExpectBothSameAsReference(negated);
}

// Exact halfway cases and their neighbours. a / 2^j with odd a has the
// decimal expansion a * 5^j * 10^-j, which ends in 5: a tie at the seventh
// significant digit when a * 5^j has seven digits, and a tie at the seventh
// decimal for j = 7. The exponent form has ties at (N + 1/2) * 10 and
// (N + 1/2) * 100 for six-digit N: odd multiples of 5 and of 50.
TEST(FormatFloat, HalfwayCases) {
  std::vector<float> values;
  long long fivePower = 1;
  for (int j = 1; j <= 10; ++j) {
    fivePower *= 5;
    const long long low = (1000000 + fivePower - 1) / fivePower;
    const long long high = 9999999 / fivePower;
    for (long long a = low | 1; a <= high; a += 2 + 2 * ((high - low) / 400)) {
      values.push_back(ldexpf(static_cast<float>(a), -j));
    }
  }
  for (int a = 1; a < 4096; a += 2) values.push_back(ldexpf(static_cast<float>(a), -7));
  for (int a = 1000005; a < 10000000; a += 89990) values.push_back(static_cast<float>(a));
  for (int a = 200001; a < 671088; a += 4998) values.push_back(static_cast<float>(a * 50));
  std::vector<float> all;
  for (float value : values) {
    all.push_back(value);
    all.push_back(-value);
    all.push_back(nextafterf(value, 0.0f));
    all.push_back(nextafterf(value, INFINITY));
  }
  ExpectBothSameAsReference(all);
}

// Restores the locale of the test program after each test.
class FormatFloatLocale : public testing::Test {
 protected:
  void SetUp() override { saved = setlocale(LC_ALL, nullptr); }
  void TearDown() override { setlocale(LC_ALL, saved.c_str()); }
  std::string saved;
};

TEST_F(FormatFloatLocale, DecimalPointUnderCommaLocale) {
  static const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",      "fr_FR.UTF-8",
                                      "fr_FR.utf8",  "nl_NL.UTF-8", "ru_RU.UTF-8"};
  const char* found = nullptr;
  for (const char* name : names) {
    if (setlocale(LC_ALL, name) != nullptr && std::strcmp(localeconv()->decimal_point, ",") == 0) {
      found = name;
      break;
    }
  }
  if (found == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma is installed (tried de_DE.UTF-8 and others;"
                    " create one with: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  }
  SCOPED_TRACE(found);
  ASSERT_EQ(ReferenceG(0.5f), "0,5");  // the C library follows the locale
  EXPECT_EQ(G(0.5f), "0.5");
  EXPECT_EQ(G(-1234.5f), "-1234.5");
  EXPECT_EQ(G(1.5e-5f), "1.5e-05");
  EXPECT_EQ(F(0.5f), "0.500000");
  EXPECT_EQ(F(-1234.5f), "-1234.500000");
}

// Restores the rounding mode after each test.
class FormatFloatRounding : public testing::Test {
 protected:
  void SetUp() override { saved = fegetround(); }
  void TearDown() override { fesetround(saved); }
  int saved = FE_TONEAREST;
};

TEST_F(FormatFloatRounding, OutputIsRoundToNearestInEveryMode) {
  std::vector<float> values = SampledPatterns(0x1234567u, 20000);
  for (const EdgeCase& c : edgeCases) values.push_back(FromBits(c.bits));
  values.push_back(0.1f);  // printf gives 0.100001 when rounding upward
  ASSERT_EQ(fesetround(FE_TONEAREST), 0);
  std::vector<std::string> expectedG;
  std::vector<std::string> expectedF;
  for (float value : values) {
    expectedG.push_back(ReferenceG(value));
    expectedF.push_back(ReferenceF(value));
  }
  struct Mode {
    int mode;
    const char* name;
  };
  const Mode modes[] = {
      {FE_UPWARD, "FE_UPWARD"}, {FE_DOWNWARD, "FE_DOWNWARD"}, {FE_TOWARDZERO, "FE_TOWARDZERO"}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(fesetround(m.mode), 0);
    int failures = 0;
    for (size_t i = 0; i < values.size() && failures < 10; ++i) {
      const std::string g = G(values[i]);
      const std::string f = F(values[i]);
      if (g != expectedG[i] || f != expectedF[i]) {
        ADD_FAILURE() << "bits 0x" << std::hex << ToBits(values[i]) << ": \"" << g << "\" \"" << f
                      << "\", expected \"" << expectedG[i] << "\" \"" << expectedF[i] << "\"";
        ++failures;
      }
    }
    fesetround(FE_TONEAREST);
  }
}

// FormatFloatGList, whole numbers and others mixed, in every rounding mode
// and, where the processor has the mode, with denormals read as zero and
// results flushed to zero: the text stays the round-to-nearest one.
TEST_F(FormatFloatRounding, ListsIgnoreRoundingAndDenormalModes) {
  std::vector<std::vector<float>> lists;
  lists.push_back(SampledPatterns(0x7654321u, 3000));
  lists.push_back(WholeRun(0, 3000, -1.0f));
  std::vector<float> withDenormals = WholeRun(0, 3000, 1.0f);
  for (size_t i = 5; i < withDenormals.size(); i += 37) {
    withDenormals[i] = FromBits(static_cast<uint32_t>(i) | (i % 2 == 0 ? 0u : 0x80000000u));
  }
  lists.push_back(withDenormals);
  std::vector<float> withFractions = WholeRun(0, 3000, 1.0f);
  for (size_t i = 7; i < withFractions.size(); i += 41) withFractions[i] += 0.5f;
  lists.push_back(withFractions);
  // Six digits that are rounded: the round-to-nearest digits in every mode.
  std::vector<float> rounded;
  for (int i = 1; i <= 3000; ++i)
    rounded.push_back(0.0371f * static_cast<float>(i * (i % 2 == 0 ? 1 : -1)));
  lists.push_back(rounded);

  ASSERT_EQ(fesetround(FE_TONEAREST), 0);
  std::vector<std::string> expected;
  for (const std::vector<float>& values : lists) {
    std::string text;
    for (float value : values) text += ' ' + ReferenceG(value);
    expected.push_back(text);
  }
  const auto expectAll = [&] {
    for (size_t i = 0; i < lists.size(); ++i) {
      SCOPED_TRACE(i);
      std::vector<char> out(FloatGListRoom(lists[i].size()));
      EXPECT_EQ(expected[i],
                std::string(out.data(),
                            FormatFloatGListBase(lists[i].data(), lists[i].size(), out.data())));
      if (FloatGListBmiAvailable()) {
        EXPECT_EQ(expected[i],
                  std::string(out.data(),
                              FormatFloatGListBmi(lists[i].data(), lists[i].size(), out.data())));
      }
      if (FloatGListAvx512Available()) {
        EXPECT_EQ(expected[i],
                  std::string(out.data(), FormatFloatGListAvx512(lists[i].data(), lists[i].size(),
                                                                 out.data())));
      }
    }
  };
  const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(fesetround(mode), 0);
    expectAll();
  }
  fesetround(FE_TONEAREST);
#if defined(__SSE2__)
  // MXCSR: denormals are zero (bit 6) and flush to zero (bit 15).
  const unsigned savedControl = _mm_getcsr();
  _mm_setcsr(savedControl | 0x8040u);
  SCOPED_TRACE("denormals are zero");
  expectAll();
  _mm_setcsr(savedControl);
#endif
}

}  // namespace
}  // namespace quastor
