// The runs of array numbers, in every way they are read (AVX-512 and AVX2
// where the processor has them, and the base way; a way the processor lacks
// is not run, and the test says so): every number a run takes is the
// nearest float of its text, as strtof gives it; where a run stops, it stops
// at a number's start, so that the exact reader goes on from there; the
// writer's own numbers are all taken; and nothing is read outside the input
// (each text lies in a heap block of exactly its size, which the address
// sanitizer checks).
#include "parser/number_runs.h"

#include <gtest/gtest.h>

#include <cstdio>   // snprintf
#include <cstdlib>  // strtof
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "parser/rib_lexer.h"  // ParseRibNumber, the exact reader the lexer falls back on

namespace quastor {
namespace {

using FloatRun = const char* (*)(const char*, const char*, RibPool<RtFloat>&);

struct Way {
  const char* name;
  FloatRun run;
  bool available;
};

using IntegerRun = const char* (*)(const char*, const char*, RibPool<RtInt>&);

struct IntegerWay {
  const char* name;
  IntegerRun run;
  bool available;
};

std::vector<IntegerWay> IntegerWays() {
  return {{"ReadIntegerRunBase", ReadIntegerRunBase, true},
          {"ReadIntegerRunAvx2", ReadIntegerRunAvx2, FloatRunAvx2Available()},
          {"ReadIntegerRunAvx512", ReadIntegerRunAvx512, IntegerRunAvx512Available()},
          {"ReadIntegerRun", ReadIntegerRun, true}};
}

// Whether the way runs here; says so where the processor lacks it.
bool Runs(const Way& way) {
  if (!way.available) {
    std::printf("%s not run: the processor lacks its instructions\n", way.name);
  }
  return way.available;
}

std::vector<Way> Ways() {
  return {{"ReadFloatRunBase", ReadFloatRunBase, true},
          {"ReadFloatRunAvx2", ReadFloatRunAvx2, FloatRunAvx2Available()},
          {"ReadFloatRunAvx512", ReadFloatRunAvx512, FloatRunAvx512Available()},
          {"ReadFloatRun", ReadFloatRun, true}};
}

uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The text in a heap block of exactly its size.
struct Input {
  explicit Input(const std::string& text) : bytes(new char[text.size()]), size(text.size()) {
    std::memcpy(bytes.get(), text.data(), text.size());
  }
  std::unique_ptr<char[]> bytes;
  size_t size;
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
};

// Reads numbers ("a b c ... ]") as the lexer does: runs, and the exact
// reader from wherever a run stops. Returns the values; *taken counts those
// the runs took.
std::vector<float> ReadAll(FloatRun run, const Input& input, size_t* taken) {
  RibPool<RtFloat> floats;
  std::vector<float> values;
  *taken = 0;
  const char* p = input.begin();
  for (;;) {
    const size_t before = floats.size();
    const char* stop = run(p, input.end(), floats);
    EXPECT_GE(stop, p);
    *taken += floats.size() - before;
    values.insert(values.end(), floats.begin() + static_cast<ptrdiff_t>(before), floats.end());
    p = stop;
    while (*p == ' ') ++p;
    if (*p == ']') return values;
    RibNumber number;
    const char* end = ParseRibNumber(p, &number);
    if (end == nullptr) {
      ADD_FAILURE() << "stopped where no number starts: " << std::string(p, 20);
      return values;
    }
    values.push_back(number.real);
    p = end;
  }
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> tokens;
  size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos || text[at] == ']') return tokens;
    size_t end = text.find(' ', at);
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
}

// Numbers on both sides of every limit of the fast ways: digits before the
// point (8 and 9), after it (10 and 11), the integer of all digits (2^24 and
// one more), lengths of 16 and 17 bytes, signs and points alone or
// misplaced, exponents, values that round up to a power of ten or down to a
// denormal, and overflow.
const char* const edgeCases[] = {"0",
                                 "-0",
                                 "0.0",
                                 "-0.0",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "-5.",
                                 "00000000.5",
                                 "000000000.5",
                                 "12345678",
                                 "-12345678",
                                 "16777216",
                                 "16777217",
                                 "16777216.",
                                 "1677721.6",
                                 "1677721.7",
                                 "0.16777216",
                                 "0.16777217",
                                 "0.0000000001",
                                 "0.00000000001",
                                 "-0.0000000001",
                                 "9.999999999",
                                 "0.9999999",
                                 "0.99999999",
                                 "9999999.5",
                                 "0.000699994",
                                 "-0.573462",
                                 "1234567.891",
                                 "0.12345678901",
                                 "-0.000000001234",
                                 "1.2345678901234",
                                 "12345678.12345678",
                                 "-1234567.1234567",
                                 "1e5",
                                 "1E-5",
                                 "-9.9554e-05",
                                 "1.5e+07",
                                 "3.4028235e38",
                                 "3.4028236e38",
                                 "1e39",
                                 "-1e39",
                                 "1e-45",
                                 "1.4e-45",
                                 "7e-46",
                                 "1e-50",
                                 "1.17549435e-38",
                                 "0.000000000000000000000000000000000000011754943",
                                 "100000000000000000000000000000",
                                 "12345678901234567890",
                                 "0.1000000000000000055511151231257827",
                                 "-123456789012345.",
                                 "123456789012345.6",
                                 "-0.00000000000001",
                                 "1",
                                 "-7",
                                 "10",
                                 "-10"};

TEST(FloatRuns, EveryNumberTakenIsTheNearestFloat) {
  std::mt19937 random(29);
  std::vector<std::string> numbers(std::begin(edgeCases), std::end(edgeCases));
  auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string sign = random() % 3 == 0 ? "-" : "";
    const int whole = static_cast<int>(random() % 11), fraction = static_cast<int>(random() % 13);
    std::string number = sign + digits(whole);
    if (random() % 4 != 0) number += "." + digits(fraction);
    if (number.find_first_of("0123456789") == std::string::npos) number += "7";
    numbers.push_back(number);
  }
  // The edge cases among the others too, each run of spaces from one to three.
  for (const char* edge : edgeCases)
    numbers.insert(numbers.begin() + random() % numbers.size(), edge);
  std::string text;
  for (const std::string& number : numbers) text += number + std::string(1 + random() % 3, ' ');
  text += "]";
  const Input input(text);
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    size_t taken;
    const std::vector<float> values = ReadAll(way.run, input, &taken);
    ASSERT_EQ(values.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
      ASSERT_EQ(Bits(values[i]), Bits(std::strtof(numbers[i].c_str(), nullptr))) << numbers[i];
    }
    // A good share are of the fast forms (the writer's numbers all are: see
    // below).
    EXPECT_GT(taken, numbers.size() / 4);
  }
}

// Text the writer writes for arrays ("%g", no exponent, whole numbers
// among the others), taken to the last number that lies wholly in the
// bytes a run reads at once; none left to the exact reader.
TEST(FloatRuns, TheWritersNumbersAreAllTaken) {
  std::mt19937 random(31);
  std::string text;
  for (int i = 0; i < 30000; ++i) {
    const float value =
        random() % 5 == 0
            ? static_cast<float>(static_cast<int>(random() % 2001) - 1000)
            : static_cast<float>(static_cast<double>(random()) / 4294967296.0 * 200 - 100) /
                  static_cast<float>(1u << (random() % 12));
    char number[32];
    std::snprintf(number, sizeof number, "%g ", static_cast<double>(value));
    if (std::strchr(number, 'e') != nullptr) continue;
    text += number;
  }
  const std::vector<std::string> numbers = Split(text);
  const Input input(text + "]");
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    RibPool<RtFloat> floats;
    const char* stop = way.run(input.begin(), input.end(), floats);
    EXPECT_GE(stop, input.end() - 128);
    const size_t read = Split(std::string(input.begin(), stop)).size();
    ASSERT_EQ(floats.size(), read);
    EXPECT_GT(read + 16, numbers.size());
    for (size_t i = 0; i < read; ++i) {
      ASSERT_EQ(Bits(floats[i]), Bits(std::strtof(numbers[i].c_str(), nullptr))) << numbers[i];
    }
  }
}

// A byte that can be part of no number at every position of a text of the
// writer's numbers: the runs stop at or before the number it falls in (or
// touches), having taken only numbers before it, whatever the block and
// batch it falls in.
TEST(FloatRuns, StopBeforeAnythingElse) {
  std::string numbers;
  for (int i = 0; numbers.size() < 2300; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g ", (i % 17 - 8) * 1.375 + (i % 3) * 0.0001);
    numbers += number;
  }
  const std::string intruders[] = {"]", "\n", "e", "+", "#", "\"", "x"};
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    for (const std::string& intruder : intruders) {
      SCOPED_TRACE(intruder);
      for (size_t at = 0; at < numbers.size(); at += 7) {
        std::string text = numbers;
        text.replace(at, 1, intruder);
        // The start of the number the intruder falls in or ends.
        size_t from = at;
        while (from > 0 && text[from - 1] != ' ') --from;
        const Input input(text + " ]");
        RibPool<RtFloat> floats;
        const char* stop = way.run(input.begin(), input.end(), floats);
        ASSERT_LE(stop, input.begin() + from) << at;
        ASSERT_EQ(floats.size(), Split(std::string(input.begin(), stop)).size()) << at;
      }
    }
  }
}

// Minus signs and points where a number cannot have them ("1-2" is 1 and
// -2, "1.2.3" is 1.2 and .3): the runs leave those to the exact reader, so
// that the numbers read are the exact reader's alone.
TEST(FloatRuns, MisplacedSignsAndPointsGoToTheExactReader) {
  const char* const odd[] = {"1-2",  "1.2.3",           "-1-2",   "1..2", "-.5-.5", "12345.6-7",
                             ".1.2", "0.000699994-0.5", "-9.98.5"};
  std::string text;
  for (int i = 0; i < 400; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", i * 0.25 - 30);
    text += (i % 5 == 4 ? odd[i / 5 % 9] : number) + std::string(" ");
  }
  text += "]";
  std::vector<float> exact;
  for (const char* p = text.c_str();;) {
    while (*p == ' ') ++p;
    if (*p == ']') break;
    RibNumber number;
    p = ParseRibNumber(p, &number);
    ASSERT_NE(p, nullptr);
    exact.push_back(number.real);
  }
  const Input input(text);
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    size_t taken;
    const std::vector<float> values = ReadAll(way.run, input, &taken);
    ASSERT_EQ(values.size(), exact.size());
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(Bits(values[i]), Bits(exact[i])) << i;
    EXPECT_GT(taken, exact.size() / 2);
  }
}

// Each edge case at every place in the bytes a run reads at once (the
// windows of the 512-bit way start every 48 bytes and are 64 long, so that a
// number may start in one and end in the next, or start at a window's start
// inside the number before), among the writer's numbers: every value read
// is strtof's.
TEST(FloatRuns, EdgeCasesAtEveryPlace) {
  const char* const fillers[] = {"0.25", "-1.5", "7", "-0.000699994", "12.5"};
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    for (const char* edge : edgeCases) {
      SCOPED_TRACE(edge);
      for (size_t offset = 0; offset < 112; ++offset) {
        // Numbers, then spaces, up to offset; the edge case; more numbers.
        std::string text;
        for (int i = 0; text.size() + 6 <= offset; ++i) text += std::string(fillers[i % 2]) + " ";
        text += std::string(offset - text.size(), ' ');
        text += std::string(edge) + " ";
        for (int i = 0; i < 20; ++i) text += std::string(fillers[i % 5]) + " ";
        text += "]";
        const std::vector<std::string> numbers = Split(text);
        const Input input(text);
        size_t taken;
        const std::vector<float> values = ReadAll(way.run, input, &taken);
        ASSERT_EQ(values.size(), numbers.size()) << offset;
        for (size_t i = 0; i < numbers.size(); ++i) {
          ASSERT_EQ(Bits(values[i]), Bits(std::strtof(numbers[i].c_str(), nullptr)))
              << numbers[i] << " at " << offset;
        }
      }
    }
  }
}

// The vector ways take exactly the same forms: each edge case, and random
// numbers of every shape, amid numbers both take, ends both runs or
// neither.
TEST(FloatRuns, TheVectorWaysTakeTheSameForms) {
  const Way ways[] = {{"ReadFloatRunAvx2", ReadFloatRunAvx2, FloatRunAvx2Available()},
                      {"ReadFloatRunAvx512", ReadFloatRunAvx512, FloatRunAvx512Available()}};
  if (!Runs(ways[0]) || !Runs(ways[1])) return;
  std::mt19937 random(41);
  std::vector<std::string> cases(std::begin(edgeCases), std::end(edgeCases));
  for (int i = 0; i < 3000; ++i) {
    std::string number = random() % 3 == 0 ? "-" : "";
    const int whole = static_cast<int>(random() % 11), fraction = static_cast<int>(random() % 13);
    for (int k = 0; k < whole; ++k) number += static_cast<char>('0' + random() % 10);
    if (random() % 4 != 0) {
      number += ".";
      for (int k = 0; k < fraction; ++k) number += static_cast<char>('0' + random() % 10);
    }
    cases.push_back(number);
  }
  std::string before;
  for (int i = 0; i < 30; ++i) before += "0.25 ";
  for (const std::string& number : cases) {
    SCOPED_TRACE(number);
    const Input input(before + number + " " + before + "]");
    const char* at = input.begin() + before.size();
    bool took[2];
    for (int k = 0; k < 2; ++k) {
      RibPool<RtFloat> floats;
      const char* stop = ways[k].run(input.begin(), input.end(), floats);
      // Stopped at the case's start, or after the number before it.
      took[k] = stop > at;
      if (!took[k]) {
        ASSERT_GE(stop, at - 1) << ways[k].name;
        ASSERT_EQ(floats.size(), 30u) << ways[k].name;
      }
    }
    ASSERT_EQ(took[0], took[1]);
  }
}

// Inputs of every length up to 200 bytes, cut anywhere in a number or a
// space, with no byte after them: each run reads nothing past the end (the
// address sanitizer checks the heap block), takes only numbers that a space
// follows inside the input, and each one as strtof reads it.
TEST(FloatRuns, InputsOfEveryLength) {
  std::string numbers;
  for (int i = 0; numbers.size() < 220; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g ", (i % 13 - 6) * 0.1875 + (i % 4) * 1e-5);
    numbers += number;
  }
  for (const Way& way : Ways()) {
    if (!Runs(way)) continue;
    SCOPED_TRACE(way.name);
    for (size_t length = 1; length <= 200; ++length) {
      const std::string text = numbers.substr(0, length);
      const Input input(text);
      RibPool<RtFloat> floats;
      const char* stop = way.run(input.begin(), input.end(), floats);
      ASSERT_GE(stop, input.begin()) << length;
      ASSERT_LE(stop, input.end()) << length;
      const std::vector<std::string> read = Split(std::string(input.begin(), stop));
      ASSERT_EQ(floats.size(), read.size()) << length;
      for (size_t i = 0; i < read.size(); ++i) {
        ASSERT_EQ(Bits(floats[i]), Bits(std::strtof(read[i].c_str(), nullptr))) << length;
      }
      if (!read.empty()) {
        // The last number taken is followed by a space inside the input.
        const size_t last = text.rfind(read.back(), static_cast<size_t>(stop - input.begin()));
        ASSERT_LT(last + read.back().size(), length);
      }
    }
  }
}

// Reads numbers ("a b c ... ]") as the lexer does, integer runs and the
// exact reader from wherever a run stops, and checks every value against
// the exact reader's, and which the run took: every plain integer (up to
// eight digits) but those near the end, and nothing else.
void ReadIntegersAndCheck(IntegerRun run, const Input& input,
                          const std::vector<std::string>& numbers,
                          const std::vector<size_t>& offsets) {
  RibPool<RtInt> ints;
  struct Value {
    bool byRun;
    RibNumber number;
  };
  std::vector<Value> values;
  const char* p = input.begin();
  for (;;) {
    const size_t before = ints.size();
    const char* stop = run(p, input.end(), ints);
    ASSERT_GE(stop, p);
    for (size_t i = before; i < ints.size(); ++i) {
      RibNumber number;
      number.isInteger = true;
      number.integer = ints[i];
      values.push_back(Value{true, number});
    }
    p = stop;
    while (*p == ' ') ++p;
    if (*p == ']') break;
    RibNumber number;
    const char* end = ParseRibNumber(p, &number);
    ASSERT_NE(end, nullptr) << std::string(p, 20);
    values.push_back(Value{false, number});
    p = end;
  }
  ASSERT_EQ(values.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    RibNumber exact;
    ParseRibNumber(numbers[i].c_str(), &exact);
    ASSERT_EQ(values[i].number.isInteger, exact.isInteger);
    if (exact.isInteger) {
      ASSERT_EQ(values[i].number.integer, exact.integer);
    } else {
      ASSERT_EQ(Bits(values[i].number.real), Bits(exact.real));
    }
    const bool plain =
        numbers[i].size() <= 8 && numbers[i].find_first_not_of("0123456789") == std::string::npos;
    // Only plain numbers, and all of them but in the last bytes, which the
    // run leaves to the other readers.
    if (values[i].byRun) {
      ASSERT_TRUE(plain);
    }
    if (plain && offsets[i] + 96 < input.size) {
      ASSERT_TRUE(values[i].byRun) << offsets[i];
    }
  }
}

// Integers of one to ten digits, leading zeros among them, apart by one to
// three spaces (mostly one, as the writer writes them), with numbers the
// integer run must leave alone among them: signs, points, exponents. Read
// as the lexer reads them (the run, and the exact reader from wherever it
// stops), every value is the exact reader's, and the run took all the
// plain ones of up to eight digits but those in the last bytes.
TEST(IntegerRuns, EveryNumberTakenIsItsValue) {
  std::mt19937 random(37);
  std::vector<std::string> numbers;
  const char* const others[] = {"-5",          "+5",          "1.5",         "2e3",
                                "-0",          "007",         "99999999",    "100000000",
                                "00000000",    "000000001",   "2147483647",  "2147483648",
                                "-2147483648", "-2147483649", "4294967296",  "99999999999999999999"};
  const size_t otherCount = sizeof others / sizeof others[0];
  for (int i = 0; i < 40000; ++i) {
    if (random() % 50 == 0) {
      numbers.push_back(others[random() % otherCount]);
      continue;
    }
    const int length = 1 + static_cast<int>(random() % (random() % 8 == 0 ? 10 : 7));
    std::string number;
    for (int k = 0; k < length; ++k) number += static_cast<char>('0' + random() % 10);
    numbers.push_back(number);
  }
  std::string text;
  std::vector<size_t> offsets;
  for (const std::string& number : numbers) {
    offsets.push_back(text.size());
    text += number + std::string(random() % 10 == 0 ? 2 + random() % 2 : 1, ' ');
  }
  text += "]";
  const Input input(text);
  for (const IntegerWay& way : IntegerWays()) {
    if (!way.available) continue;
    SCOPED_TRACE(way.name);
    ReadIntegersAndCheck(way.run, input, numbers, offsets);
  }
}

// Every four lengths of one to eight digits in a row, so that each step of
// four numbers meets every pair of lengths, those two pairs wider than
// sixteen bytes included, with digits that differ in every place.
TEST(IntegerRuns, EveryFourLengths) {
  std::vector<std::string> numbers;
  std::string text;
  std::vector<size_t> offsets;
  const char* const digits = "9876543210123456789";
  int turn = 0;
  for (int lengths = 0; lengths < 8 * 8 * 8 * 8; ++lengths) {
    for (int k = 0; k < 4; ++k) {
      const int length = 1 + (lengths >> (3 * k)) % 8;
      numbers.push_back(std::string(digits + turn++ % 11, static_cast<size_t>(length)));
      offsets.push_back(text.size());
      text += numbers.back() + " ";
    }
  }
  text += "]";
  const Input input(text);
  for (const IntegerWay& way : IntegerWays()) {
    if (!way.available) continue;
    SCOPED_TRACE(way.name);
    ReadIntegersAndCheck(way.run, input, numbers, offsets);
  }
}

// Blocks of every count of numbers: runs of short numbers (up to 32 in 64
// bytes), numbers of every length one to twelve digits at every offset of
// the text, so that those beyond eight fall at every place of a block, and
// runs of spaces from one to seventy between them.
TEST(IntegerRuns, EveryCountLengthAndSpacing) {
  std::mt19937 random(41);
  std::vector<std::string> numbers;
  std::string text;
  std::vector<size_t> offsets;
  auto add = [&](const std::string& number, size_t spaces) {
    numbers.push_back(number);
    offsets.push_back(text.size());
    text += number + std::string(spaces, ' ');
  };
  for (int i = 0; i < 3000; ++i) add(std::to_string(i % 10), 1);
  for (int i = 0; i < 3000; ++i) add(std::to_string(4), i % 7 == 6 ? 2 : 1);
  for (int length = 1; length <= 12; ++length) {
    for (int at = 0; at < 80; ++at) {
      for (int k = 0; k < at % 9; ++k) add(std::to_string(random() % 100), 1);
      std::string number;
      for (int d = 0; d < length; ++d) number += static_cast<char>('0' + (d * 7 + at) % 10);
      add(number, 1 + static_cast<size_t>(at % 3));
    }
  }
  for (int spaces = 1; spaces <= 70; ++spaces) {
    add(std::to_string(spaces * 12345), static_cast<size_t>(spaces));
    add(std::to_string(spaces), 1);
  }
  text += "]";
  const Input input(text);
  for (const IntegerWay& way : IntegerWays()) {
    if (!way.available) continue;
    SCOPED_TRACE(way.name);
    ReadIntegersAndCheck(way.run, input, numbers, offsets);
  }
}

// A byte that can be part of no integer, at every position of a text of
// integers: the run stops at or before the start of the number the byte
// falls in or ends, having taken exactly the numbers before where it stopped.
TEST(IntegerRuns, StopBeforeAnythingElse) {
  std::string numbers;
  for (int i = 0; numbers.size() < 700; ++i) numbers += std::to_string(i * 7919 % 100003) + " ";
  // Those beside the digits and the space in the code table among them.
  const std::string intruders[] = {"]", "\n", "-", ".", "e",    "+",    "#",    "x",
                                   "\t", "/", ":", "!", "\x1F", "\x80", "\xB5", "\xFF",
                                   std::string(1, '\0')};
  for (const IntegerWay& way : IntegerWays()) {
    if (!way.available) continue;
    SCOPED_TRACE(way.name);
    for (const std::string& intruder : intruders) {
      SCOPED_TRACE(intruder);
      for (size_t at = 0; at < numbers.size(); ++at) {
        std::string text = numbers;
        text.replace(at, 1, intruder);
        size_t from = at;
        while (from > 0 && text[from - 1] != ' ') --from;
        const Input input(text + " ]");
        RibPool<RtInt> ints;
        const char* stop = way.run(input.begin(), input.end(), ints);
        ASSERT_LE(stop, input.begin() + from) << at;
        const std::vector<std::string> read = Split(std::string(input.begin(), stop));
        ASSERT_EQ(ints.size(), read.size()) << at;
        for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(ints[i], std::stoi(read[i])) << at;
      }
    }
  }
}

}  // namespace
}  // namespace quastor
