// The tokenizer gives the same tokens however its input arrives: in one
// piece or a byte at a time, so no token depends on where a chunk ends.
#include "parser/rib_lexer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>  // mmap, mprotect: input that ends at an unreadable page
#include <unistd.h>    // sysconf

#include <charconv>  // from_chars: the nearest float of each decimal
#include <cstdio>    // snprintf
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/parser/parser_support.h"

namespace quastor {
namespace {

// Hands out at most one byte per read.
class TrickleSource final : public ByteSource {
 public:
  explicit TrickleSource(const std::string& bytes) : bytes_(bytes) {}
  size_t Read(char* out, size_t size) override {
    if (at_ == bytes_.size() || size == 0) return 0;
    *out = bytes_[at_++];
    return 1;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// A float's bit pattern in hex, so that floats that print alike still differ.
std::string Bits(RtFloat value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(bits));
  return text;
}

// Every token as one line: kind, values, text, line and offset; arrays
// read whole, their numbers through the fast path as the parser reads them.
std::string Tokens(ByteSource& source) {
  RibLexer lexer(source);
  RibLexer::Token token;
  std::string out;
  RibInts ints;
  RibFloats floats;
  for (;;) {
    lexer.Next(token);
    out += std::to_string(static_cast<int>(token.kind)) + " " + std::to_string(token.integer) +
           " " + Bits(token.real) + " [" + token.text + "] " + std::to_string(token.line) + " " +
           std::to_string(token.offset) + "\n";
    if (token.kind == RibLexer::Kind::End) break;
    if (token.kind == RibLexer::Kind::FloatArray) {
      floats.clear();
      std::string error;
      lexer.ReadFloats(token.count, floats, error);
      for (RtFloat f : floats) out += Bits(f) + " ";
      out += error + "\n";
    }
    if (token.kind == RibLexer::Kind::ArrayBegin) {
      ints.clear();
      floats.clear();
      RibNumberSink sink{&ints, 0, &floats};
      lexer.ReadNumbers(sink);
      for (RtInt i : ints) out += std::to_string(i) + " ";
      for (RtFloat f : floats) out += Bits(f) + " ";
      out += sink.isFloat ? "floats\n" : "ints\n";
    }
  }
  return out;
}

TEST(RibLexer, SameTokensWhateverTheChunks) {
  std::vector<std::string> inputs = {
      "PointsPolygons[4 4][0 1 2 3 4 5 6 7]\"P\"[0 .5 -1e3 2.5E-2 inf -nan]\n"
      "Translate 1 2 3Sphere 1 -1 1 360 # a comment\n##structure\n"
      "Surface \"a\\\"b\\\\c\\n\\101\\\nd\" \"Ka\" [1234567 12345678 123456789012 -7 -0 +3]",
      test::FromHex("CC 01 9A") + "WorldBegin" +
          test::FromHex("A6 01 80 02 85 01 80 A4 3F 80 00 00") +
          test::FromHex("C9 00 03 3F 80 00 00 40 00 00 00 40 40 00 00 CD 07 93") + "abc" +
          test::FromHex("CF 07 A1 00 04") + "wxyz" + test::FromHex("A5 3F F8 00 00 00 00 00 00"),
      // Line ends of every kind, in strings, escapes, comments and arrays;
      // runs of bad bytes; letters after numbers; numbers beyond a float.
      "Sides 1\r\nSides 2\rSides 3\n\r\"a\\\r\nb\r\nc\"# x\r[1\r2\r\n3]\r\n" +
          std::string(40, '\x01') + "\r0x10 1e 2nd 1e300 [1 2x] -1e39",
      test::FromHex("CC 02 93") + "a b" + test::FromHex("A6 02 94") + "p" + std::string(1, '\0') +
          "q",
      // Numbers longer than the room the lexer keeps for one, an exponent
      // at their end.
      "Translate 1." + std::string(150, '5') + "e-3 " + std::string(100, '2') + "E+1 [" +
          std::string(90, '7') + "e-40 1]",
  };
  // Long integer and float arrays as the writer writes them.
  std::string mesh = "PointsPolygons [";
  for (int i = 0; i < 3000; ++i) mesh += std::to_string(i * 37 % 100000) + " ";
  mesh += "] \"P\" [";
  for (int i = 0; i < 3000; ++i) mesh += std::to_string(i * 0.125 - 3) + " ";
  mesh += "]\n";
  inputs.push_back(mesh);
  // Counts of a mesh (32 numbers to 64 bytes), runs of spaces of every
  // length, integers too long for the runs among them.
  std::string counts = "PointsPolygons [";
  for (int i = 0; i < 3000; ++i) {
    counts += std::string(i % 500 == 499 ? "123456789012" : "4") +
              std::string(i % 97 == 0 ? 1 + i % 70 : 1, ' ');
  }
  counts += "]\n";
  inputs.push_back(counts);
  // A long float array with what the fast paths do not take among its
  // numbers: exponents, signs and points where they cannot be, inf and nan,
  // newlines, long mantissas, then something that ends the array early.
  const char* const odd[] = {
      "1e-05",         "-9.9554e-05",  "1-2", "1.2.3", "+3", "-inf", "nan", "\n",  "16777217",
      "0.00000000001", "123456789012", "--1", "\t",    "-",  ".",    "5.",  "-.5", "0x1F"};
  std::string floats = "\"P\" [";
  for (int i = 0; i < 6000; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g ", (i % 23 - 11) * 0.0137 + (i % 7) * 100);
    floats += number;
    if (i % 97 == 96) floats += std::string(odd[i / 97 % 18]) + " ";
  }
  floats += "] [1 2 3 4.5 6 ]x 7]";
  inputs.push_back(floats);
  for (const std::string& input : inputs) {
    SCOPED_TRACE(test::Legible(input.substr(0, 60)));
    std::unique_ptr<ByteSource> whole = MemorySource(input.data(), input.size());
    TrickleSource trickle(input);
    std::string expected = Tokens(*whole);
    EXPECT_GT(expected.size(), input.size() / 4);
    EXPECT_EQ(expected, Tokens(trickle));
  }
}

// Bytes that end where a page no read may touch (PROT_NONE) begins.
class PageEndedBytes {
 public:
  explicit PageEndedBytes(const std::string& bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    readable_ = (bytes.size() + page - 1) / page * page;
    mapped_ = readable_ + page;
    void* at = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) {
      at_ = nullptr;
      return;
    }
    base_ = static_cast<char*>(at);
    mprotect(base_ + readable_, page, PROT_NONE);
    at_ = base_ + readable_ - bytes.size();
    std::memcpy(at_, bytes.data(), bytes.size());
    mprotect(base_, readable_, PROT_READ);
  }
  ~PageEndedBytes() {
    if (at_ != nullptr) munmap(base_, mapped_);
  }
  PageEndedBytes(const PageEndedBytes&) = delete;
  PageEndedBytes& operator=(const PageEndedBytes&) = delete;
  const char* data() const { return at_; }

 private:
  char* base_ = nullptr;
  char* at_ = nullptr;
  size_t readable_ = 0, mapped_ = 0;
};

// A memory buffer is read where it lies, up to its last byte and not one
// beyond: each input ends at a page that faults when touched, with a token
// of every kind cut by the end or ending right at it (numbers long and
// short, names, strings and their escapes, comments, bad bytes, arrays of
// integers and floats read by the runs, binary tokens). The tokens are those
// of a read one byte at a time, also where the gzip check looks first.
TEST(RibLexer, MemoryReadInPlaceUpToItsEnd) {
  std::string integers = "[", floats = "[";
  for (int i = 0; i < 5000; ++i) {
    integers += std::to_string(i * 7919 % 1000003) + " ";
    char number[32];
    std::snprintf(number, sizeof number, "%g ", (i % 29 - 14) * 0.0173 + (i % 5) * 10);
    floats += number;
  }
  const std::string endings[] = {
      "WorldBegin",
      "Sides 12",
      "Translate 1 -2.5 1.5e-3",
      "Sides 0x10",
      "Sides 1e",
      "Sides -",
      "Sides -in",
      "Sides -inf",
      "Sides " + std::string(200, '7'),
      "Sides 1." + std::string(150, '5') + "e-3",
      std::string(300, 'N'),
      "Surface \"plastic\"",
      "Surface \"plast",
      "Surface \"a\\",
      "Surface \"a\\1",
      "Surface \"a\\\r",
      "Surface \"" + std::string(100, 's'),
      "# a comment",
      "##structure\r",
      "Sides 1\r",
      std::string(30, '\x01'),
      "Sides 2   \n\n",
      integers,
      integers + "]",
      integers + "12345678",
      integers + std::string(100, '9'),
      floats,
      floats + "]",
      floats + "-0.000123",
      floats + "1e-5",
      floats + std::string(100, '3'),
      "Color " + test::FromHex("C8 03 3F 80 00 00 40 00 00 00 40 40 00"),
      "Color " + test::FromHex("C8 03 3F 80 00 00 40 00 00 00 40 40"),
      "Sides " + test::FromHex("81 00"),
      "Surface " + test::FromHex("A1 00 08") + "abc",
      test::FromHex("CC 01 93") + "abc",
      test::FromHex("A5 3F F8 00"),
  };
  for (const std::string& input : endings) {
    SCOPED_TRACE(test::Legible(input.substr(input.size() > 60 ? input.size() - 60 : 0)));
    PageEndedBytes bytes(input);
    ASSERT_NE(nullptr, bytes.data());
    TrickleSource trickle(input);
    const std::string expected = Tokens(trickle);
    std::unique_ptr<ByteSource> memory = MemorySource(bytes.data(), input.size());
    EXPECT_EQ(expected, Tokens(*memory));
    std::unique_ptr<ByteSource> checked = Decompressing(MemorySource(bytes.data(), input.size()));
    EXPECT_EQ(expected, Tokens(*checked));
  }
}

// Hands out reads of a fixed odd size, so that pieces end inside floats.
class PieceSource final : public ByteSource {
 public:
  PieceSource(const std::string& bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  size_t Read(char* out, size_t size) override {
    size_t part = bytes_.size() - at_;
    if (part > size) part = size;
    if (part > piece_) part = piece_;
    std::memcpy(out, bytes_.data() + at_, part);
    at_ += part;
    return part;
  }

 private:
  const std::string& bytes_;
  size_t piece_;
  size_t at_ = 0;
};

// Binary float arrays long enough to be read past the window, between
// tokens that are not: each float is the one written, and the tokens after
// an array keep their offsets and lines, however the reads split the bytes.
TEST(RibLexer, LongBinaryFloatArrays) {
  const uint32_t counts[] = {1023, 1024, 1025, 70001, 300000};
  for (uint32_t count : counts) {
    std::string input = "Sides 2\n" + test::FromHex("CB") + std::string(1, '\0');
    input += static_cast<char>(count >> 16);
    input += static_cast<char>((count >> 8) & 0xFF);
    input += static_cast<char>(count & 0xFF);
    std::vector<RtFloat> written(count);
    for (uint32_t i = 0; i < count; ++i) {
      written[i] = static_cast<RtFloat>(i) * 0.375f - 1000.0f;
      uint32_t bits;
      std::memcpy(&bits, &written[i], sizeof bits);
      for (int shift = 24; shift >= 0; shift -= 8) input += static_cast<char>(bits >> shift);
    }
    const size_t after = input.size();
    input += "\nSphere 1";
    // Reads of 0 bytes stand for the memory source, which lends its bytes.
    for (size_t piece : {size_t{0}, size_t{1} << 30, size_t{4093}, size_t{3}}) {
      if (piece == 3 && count > 2000) continue;
      SCOPED_TRACE(std::to_string(count) + " floats, reads of " + std::to_string(piece));
      PieceSource pieces(input, piece);
      std::unique_ptr<ByteSource> memory = Decompressing(MemorySource(input.data(), input.size()));
      RibLexer lexer(piece == 0 ? *memory : pieces);
      RibLexer::Token token;
      lexer.Next(token);
      EXPECT_EQ("Sides", token.text);
      lexer.Next(token);
      EXPECT_EQ(2, token.integer);
      lexer.Next(token);
      ASSERT_EQ(RibLexer::Kind::FloatArray, token.kind);
      ASSERT_EQ(count, token.count);
      RibFloats floats;
      floats.push_back(5.0f);  // the array goes after what the pool holds
      std::string error;
      EXPECT_TRUE(lexer.ReadFloats(token.count, floats, error));
      EXPECT_EQ("", error);
      ASSERT_EQ(size_t{count} + 1, floats.size());
      EXPECT_EQ(5.0f, floats[0]);
      EXPECT_EQ(0, std::memcmp(written.data(), floats.data() + 1, count * sizeof(RtFloat)));
      EXPECT_EQ(static_cast<long long>(after), lexer.Offset());
      lexer.Next(token);
      EXPECT_EQ(RibLexer::Kind::Name, token.kind);
      EXPECT_EQ("Sphere", token.text);
      EXPECT_EQ(static_cast<long long>(after) + 1, token.offset);
      EXPECT_EQ(3, token.line);
      lexer.Next(token);
      EXPECT_EQ(1, token.integer);
      lexer.Next(token);
      EXPECT_EQ(RibLexer::Kind::End, token.kind);
    }
    // Cut short inside the array, at a float's start and inside one.
    for (size_t cut : {after - 4000, after - 4001, after - 1})
    for (size_t piece : {size_t{0}, size_t{4093}}) {
      SCOPED_TRACE(std::to_string(count) + " floats, cut at " + std::to_string(cut) +
                   ", reads of " + std::to_string(piece));
      std::string shortened = input.substr(0, cut);
      PieceSource pieces(shortened, piece);
      std::unique_ptr<ByteSource> memory = MemorySource(shortened.data(), shortened.size());
      RibLexer lexer(piece == 0 ? *memory : pieces);
      RibLexer::Token token;
      for (int i = 0; i < 3; ++i) lexer.Next(token);
      ASSERT_EQ(RibLexer::Kind::FloatArray, token.kind);
      RibFloats floats;
      std::string error;
      EXPECT_FALSE(lexer.ReadFloats(token.count, floats, error));
      EXPECT_EQ("binary float array cut short", error);
      const size_t whole = (cut - (after - 4 * size_t{count})) / 4;
      ASSERT_EQ(whole, floats.size());
      EXPECT_EQ(0, std::memcmp(written.data(), floats.data(), whole * sizeof(RtFloat)));
      EXPECT_EQ(static_cast<long long>(cut), lexer.Offset());
      lexer.Next(token);
      EXPECT_EQ(RibLexer::Kind::End, token.kind);
    }
  }
}

// Decimals of every length around the fast paths' limits (up to nine
// digits before the point and twelve after, leading zeros, mantissas on
// either side of 2^24, "-0.0", ".5", "5."), read inside an array as the
// parser reads them: each must be the nearest float, as from_chars gives it,
// and each integer its value.
TEST(RibLexer, ArrayNumbersAreCorrectlyRounded) {
  std::mt19937 random(13);
  auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  std::vector<std::string> decimals = {"0.0",
                                       "-0.0",
                                       ".5",
                                       "-.5",
                                       "5.",
                                       "-5.",
                                       "16777216.",
                                       "1677721.7",
                                       "0.16777217",
                                       "0.0000000001",
                                       "9.999999999",
                                       "0.000699994",
                                       "-9.98",
                                       "99999999.9",
                                       "0.12345678901",
                                       "-123456789012345.",
                                       "12345678.12345678",
                                       "0.99999999",
                                       "-0.0000000001",
                                       "00000000.5",
                                       "000000000.5"};
  std::vector<std::string> integers = {"0",        "-7",         "9999999",    "-9999999",
                                       "12345678", "-123456789", "2147483647", "-2147483648"};
  for (int i = 0; i < 60000; ++i) {
    std::string sign = random() % 3 == 0 ? "-" : "";
    int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 13);
    if (whole + fraction == 0) whole = 1;
    decimals.push_back(sign + digits(whole) + "." + digits(fraction));
    int length = 1 + static_cast<int>(random() % 9);
    std::string integer = digits(length);
    if (sign.empty() || integer.find_first_not_of('0') != std::string::npos) {
      integers.push_back(sign + integer);
    }
  }
  std::string input = "[";
  for (const std::string& d : decimals) input += d + " ";
  input += "] [";
  for (const std::string& d : integers) input += d + "  ";
  input += "]";
  std::vector<float> expectedFloats;
  for (const std::string& d : decimals) {
    float value = 0;
    std::from_chars(d.data(), d.data() + d.size(), value);
    expectedFloats.push_back(value);
  }
  std::vector<RtInt> expectedInts;
  for (const std::string& d : integers) expectedInts.push_back(std::stoi(d));

  std::unique_ptr<ByteSource> whole = MemorySource(input.data(), input.size());
  TrickleSource trickle(input);
  for (ByteSource* source : {whole.get(), static_cast<ByteSource*>(&trickle)}) {
    RibLexer lexer(*source);
    RibLexer::Token token;
    RibInts ints;
    RibFloats floats;
    lexer.Next(token);
    ASSERT_EQ(token.kind, RibLexer::Kind::ArrayBegin);
    RibNumberSink decimalSink{&ints, 0, &floats};
    lexer.ReadNumbers(decimalSink);
    lexer.Next(token);
    ASSERT_EQ(token.kind, RibLexer::Kind::ArrayEnd);
    ASSERT_TRUE(decimalSink.isFloat);
    ASSERT_EQ(floats.size(), expectedFloats.size());
    for (size_t i = 0; i < floats.size(); ++i) {
      uint32_t got, want;
      std::memcpy(&got, &floats[i], sizeof got);
      std::memcpy(&want, &expectedFloats[i], sizeof want);
      ASSERT_EQ(got, want) << decimals[i];
    }
    lexer.Next(token);
    ASSERT_EQ(token.kind, RibLexer::Kind::ArrayBegin);
    RibNumberSink integerSink{&ints, 0, &floats};
    floats.clear();
    lexer.ReadNumbers(integerSink);
    lexer.Next(token);
    ASSERT_EQ(token.kind, RibLexer::Kind::ArrayEnd);
    ASSERT_FALSE(integerSink.isFloat);
    EXPECT_EQ(std::vector<RtInt>(ints.begin(), ints.end()), expectedInts);
  }
}

}  // namespace
}  // namespace quastor
