#include <gtest/gtest.h>

#include <algorithm>  // min
#include <cstdint>    // INT32_MIN, uint32_t
#include <cstdio>     // snprintf: the reference text
#include <cstring>    // memcpy
#include <functional>
#include <memory>  // unique_ptr: blocks of exactly their size
#include <string>
#include <vector>

#include "rib/int_format.h"     // FormatIntListBase, FormatIntListAvx512
#include "rib/output_buffer.h"  // SwapFloatBytesBase, SwapFloatBytesAvx2
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::Encoding;
using test::FromHex;
using test::Hex;

TEST(WriteFloat, AsciiAndBinary) {
  struct Case {
    RtFloat value;
    const char* ascii;
    const char* binaryHex;
  };
  const Case cases[] = {
      {0.5f, "0.5 ", "A4 3F 00 00 00"},   {1.0f, "1 ", "A4 3F 80 00 00"},
      {-0.0f, "-0 ", "A4 80 00 00 00"},   {0.15f, "0.15 ", "A4 3E 19 99 9A"},
      {-2.5f, "-2.5 ", "A4 C0 20 00 00"}, {123456.0f, "123456 ", "A4 47 F1 20 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ascii);
    EXPECT_EQ(c.ascii, CaptureWriter([&](RibWriter& w) { w.WriteFloat(c.value); }));
    EXPECT_EQ(c.binaryHex,
              Hex(CaptureWriter([&](RibWriter& w) { w.WriteFloat(c.value); }, Encoding::binary)));
  }
}

TEST(WriteFloatArray, AsciiSeparatesBySingleSpaces) {
  const RtFloat values[] = {1, 0, 0};
  EXPECT_EQ("[1 0 0]", CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values, 3); }));
  EXPECT_EQ("[]", CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values, 0); }));
  EXPECT_EQ("[]", CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values, -4); }));
}

TEST(WriteFloatArray, BinaryHeaderAndValues) {
  const RtFloat values[] = {1, 0, 0};
  EXPECT_EQ(
      "C8 03 3F 80 00 00 00 00 00 00 00 00 00 00",
      Hex(CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values, 3); }, Encoding::binary)));
  EXPECT_EQ("C8 00", Hex(CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values, 0); },
                                       Encoding::binary)));
}

// The count takes one to four bytes; the header byte says how many.
TEST(WriteFloatArray, BinaryCountBytes) {
  struct Case {
    RtInt count;
    const char* head;
  };
  const Case cases[] = {{255, "C8 FF"},
                        {256, "C9 01 00"},
                        {65535, "C9 FF FF"},
                        {65536, "CA 01 00 00"},
                        {16777216, "CB 01 00 00 00"}};
  std::vector<RtFloat> values(16777216, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    std::string bytes = CaptureWriter(
        [&](RibWriter& w) { w.WriteFloatArray(values.data(), c.count); }, Encoding::binary);
    std::string head = Hex(bytes.substr(0, bytes.size() - 4 * static_cast<size_t>(c.count)));
    EXPECT_EQ(c.head, head);
    EXPECT_EQ(bytes.size(), head.size() / 3 + 1 + 4 * static_cast<size_t>(c.count));
    EXPECT_EQ("3F 00 00 00", Hex(bytes.substr(bytes.size() - 4)));
  }
}

// Both byte swaps of the binary encoding (the AVX2 one where the processor
// has it): every count from 0 to 40 and a long one, random bit patterns,
// output at every alignment, and nothing stored past the last value.
TEST(SwapFloatBytes, EveryImplementationEveryCountAndAlignment) {
  struct Implementation {
    const char* name;
    void (*swap)(const RtFloat*, size_t, char*);
    bool available;
  };
  const Implementation implementations[] = {
      {"SwapFloatBytesBase", SwapFloatBytesBase, true},
      {"SwapFloatBytesAvx2", SwapFloatBytesAvx2, SwapFloatBytesAvx2Available()}};
  std::vector<RtFloat> values(1003);
  uint32_t bits = 0x2545F491u;
  for (RtFloat& value : values) {
    bits = bits * 1664525u + 1013904223u;
    std::memcpy(&value, &bits, sizeof bits);
  }
  std::vector<size_t> counts;
  for (size_t count = 0; count <= 40; ++count) counts.push_back(count);
  counts.push_back(values.size());
  for (const Implementation& implementation : implementations) {
    if (!implementation.available) continue;
    SCOPED_TRACE(implementation.name);
    for (size_t count : counts) {
      std::string expected;
      for (size_t i = 0; i < count; ++i) {
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int shift = 24; shift >= 0; shift -= 8) expected += static_cast<char>(bits >> shift);
      }
      for (size_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(std::to_string(count) + " values at offset " + std::to_string(offset));
        std::string out(offset + 4 * count + 8, '#');
        implementation.swap(values.data(), count, &out[offset]);
        EXPECT_EQ(std::string(offset, '#') + expected + std::string(8, '#'), out);
      }
    }
  }
}

// Arrays longer than the writer's internal blocks, with a count that no
// block size divides: every byte must still be in its place. The expected
// bytes are built one value at a time, from the bit pattern by shifts.
TEST(WriteFloatArray, BinaryLongArrayByteForByte) {
  constexpr int count = 10007;
  std::vector<RtFloat> values(count);
  std::string expected = FromHex("C9 27 17");
  for (int i = 0; i < count; ++i) {
    values[i] = static_cast<RtFloat>(i % 7 - 3) * 1.37e3f / static_cast<RtFloat>(i + 1);
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) expected += static_cast<char>(bits >> shift);
  }
  EXPECT_EQ(Hex(expected),
            Hex(CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values.data(), count); },
                              Encoding::binary)));
}

// Longer than the writer's buffer, so the text crosses its flushes; the
// values take every "%g" form, zeros, infinities and NaNs among them.
TEST(WriteFloatArray, AsciiLongArrayAsSnprintf) {
  constexpr int count = 40009;
  std::vector<RtFloat> values(count);
  std::string expected = "[";
  uint32_t bits = 12345;
  for (int i = 0; i < count; ++i) {
    bits = bits * 1664525u + 1013904223u;
    // Every fourth value is a random bit pattern; the others lie where
    // scene data does, from 1e-6 to 1e6.
    if (i % 4 == 0) {
      std::memcpy(&values[i], &bits, sizeof bits);
    } else {
      values[i] = static_cast<RtFloat>(static_cast<int32_t>(bits) >> (bits % 24)) /
                  static_cast<RtFloat>(1u << (bits % 23));
    }
    if (i % 1000 == 7) values[i] = 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(values[i]));
    expected += (i > 0 ? " " : "") + std::string(text);
  }
  expected += "]";
  EXPECT_EQ(expected,
            CaptureWriter([&](RibWriter& w) { w.WriteFloatArray(values.data(), count); }));
}

// Arrays of one-digit values, whose texts are far shorter than the room
// reserved for each: lengths about the smallest block and about many
// buffers, each array after a text that leaves the buffer part full.
TEST(WriteArrays, ShortTextsOfEveryArrayLength) {
  for (int count : {1, 4, 5, 255, 256, 257, 1500, 16384, 40001}) {
    SCOPED_TRACE(count);
    std::vector<RtFloat> floats(static_cast<size_t>(count));
    std::vector<RtInt> ints(static_cast<size_t>(count));
    std::string expectedFloats = "[";
    std::string expectedInts = "[";
    for (int i = 0; i < count; ++i) {
      ints[i] = (i * 7) % 10;
      floats[i] = static_cast<RtFloat>(ints[i]);
      expectedFloats += (i > 0 ? " " : "") + std::to_string(ints[i]);
      expectedInts += std::to_string(ints[i]) + " ";
    }
    const std::string lead(1000 + count % 4096, 'x');
    EXPECT_EQ(lead + expectedFloats + "]" + lead + expectedInts + "]",
              CaptureWriter([&](RibWriter& w) {
                w.WriteText(lead.c_str());
                w.WriteFloatArray(floats.data(), count);
                w.WriteText(lead.c_str());
                w.WriteIntArray(ints.data(), count);
              }));
  }
}

// Long arrays, texts of every short length and quoted strings with escapes
// at every position: what the buffers and their short copies must pass on
// exactly.
void WriteMixedOutput(RibWriter& w) {
  std::vector<RtFloat> floats(30011);
  std::vector<RtInt> ints(20011);
  for (size_t i = 0; i < floats.size(); ++i) floats[i] = static_cast<RtFloat>(i) * 0.37f - 900.0f;
  for (size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<RtInt>(i * 7919u) - 70000000;
  w.WriteFloatArray(floats.data(), static_cast<RtInt>(floats.size()));
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t length = 0; length <= 40; ++length) {
    w.WriteText(letters.substr(0, length).c_str());
    std::string escaped = letters.substr(0, length);
    if (length > 0) escaped[length / 2] = length % 3 == 0 ? '"' : length % 3 == 1 ? '\n' : '\\';
    w.WriteQuoted(escaped.c_str());
  }
  w.WriteIntArray(ints.data(), static_cast<RtInt>(ints.size()));
  w.Translate(0.25f, -1.5f, 3.0f);
  w.WriteFloatArray(floats.data(), 7);
}

// The writer gathers a call's bytes in its own buffer and hands them to a
// stream of the client's at the call's end: the same bytes whatever the
// stream's buffering.
// What calls write into stream, diverted from a writer's own destination:
// the bytes of a stream of the client's, buffered as it is.
std::string WrittenThrough(FILE* stream, const std::function<void(RibWriter&)>& calls,
                           Encoding encoding) {
  {
    RtInt binary = encoding == Encoding::binary;
    RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &binary, RI_NULL);
    DivertedOutput divert(writer, stream);
    calls(writer);
  }
  std::string written(static_cast<size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  const size_t read = std::fread(&written[0], 1, written.size(), stream);
  std::fclose(stream);
  written.resize(read);
  return written;
}

TEST(OutputBuffer, SameBytesWhateverTheStreamsBuffering) {
  struct Mode {
    const char* name;
    int mode;
    size_t size;
  };
  const Mode modes[] = {{"default", -1, 0},
                        {"full, 100 bytes", _IOFBF, 100},
                        {"full, 1 MiB", _IOFBF, 1 << 20},
                        {"line", _IOLBF, 4096},
                        {"none", _IONBF, 0}};
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    const std::string expected = CaptureWriter(WriteMixedOutput, encoding);
    for (const Mode& mode : modes) {
      SCOPED_TRACE(mode.name);
      FILE* stream = std::tmpfile();
      ASSERT_NE(stream, nullptr);
      if (mode.mode >= 0) std::setvbuf(stream, nullptr, mode.mode, mode.size);
      EXPECT_EQ(expected, WrittenThrough(stream, WriteMixedOutput, encoding));
    }
  }
}

// Short statements of many lengths, 300 KB of them, into the buffer of the
// stream the writer opened: they end the stream's buffer at every offset,
// those that do not fit it continuing after its flush, and no byte is
// lost, doubled or moved.
TEST(OutputBuffer, StatementsAcrossTheEndOfTheStreamsBuffer) {
  RtToken tokens[] = {"uniform float[3] abc"};
  std::vector<RtFloat> abc(3);
  RtPointer values[] = {abc.data()};
  std::string expected;
  const std::string written = CaptureWriter([&](RibWriter& w) {
    for (int i = 0; expected.size() < 300000; ++i) {
      const RtFloat a = static_cast<RtFloat>(i % 1000), b = static_cast<RtFloat>(-(i % 7));
      abc = {a, b, 2};
      const std::string name(static_cast<size_t>(i % 23), 'n');
      w.Translate(a, b, 0);
      w.SurfaceV(const_cast<RtToken>(name.c_str()), 1, tokens, values);
      w.Sphere(a, b, 1, 360, RI_NULL);
      w.AttributeBegin();
      const std::string x = std::to_string(i % 1000), y = std::to_string(-(i % 7));
      expected += "Translate " + x + " " + y + " 0 \n" + "Surface \"" + name +
                  "\" \"uniform float[3] abc\" [" + x + " " + y + " 2]\n" + "Sphere " + x + " " +
                  y + " 1 360\nAttributeBegin\n";
    }
  });
  EXPECT_EQ(expected, written);
}

// The integer lists' edge values: zero, one and minus one, each side of
// every power of ten of either sign, the limits of the steps that take
// short slots (-10^6 < value < 10^7), INT_MIN and INT_MAX.
std::vector<RtInt> EdgeIntegers() {
  std::vector<RtInt> values = {0, 1, -1, INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
  for (int64_t power = 10; power <= 1000000000; power *= 10) {
    for (int64_t value : {power - 1, power, power + 1}) {
      values.push_back(static_cast<RtInt>(value));
      values.push_back(static_cast<RtInt>(-value));
    }
  }
  return values;
}

// Values that all take the short slots: the edge values within them.
std::vector<RtInt> ShortIntegers() {
  std::vector<RtInt> values;
  for (RtInt value : EdgeIntegers()) {
    if (value > -1000000 && value < 10000000) values.push_back(value);
  }
  return values;
}

// Short values with, now and then, the first value past either limit of
// the short slots: steps of seven short values and one that is not.
std::vector<RtInt> ShortIntegersAndTheirLimits() {
  const std::vector<RtInt> shortValues = ShortIntegers();
  std::vector<RtInt> values = shortValues;
  values.push_back(-1000000);
  values.insert(values.end(), shortValues.begin(), shortValues.end());
  values.push_back(10000000);
  return values;
}

// Every list of 0 to 40 entries taken from table in turn, from each of its
// entries (so that every value falls at every place of a step, and every
// remainder after the whole steps is taken), formatted by format from a
// heap block of exactly its values into one of exactly its room, so that a
// sanitizer sees any read past the values or store past the room. The
// whole text must be the one of snprintf "%d" and a space for each value,
// and the one of FormatIntListBase.
void CheckIntLists(char* (*format)(const RtInt*, size_t, char*), const std::vector<RtInt>& table) {
  for (size_t count = 0; count <= 40; ++count) {
    for (size_t start = 0; start < table.size(); ++start) {
      std::unique_ptr<RtInt[]> values(new RtInt[count]);
      std::string expected;
      for (size_t i = 0; i < count; ++i) {
        values[i] = table[(start + i) % table.size()];
        char text[16];
        std::snprintf(text, sizeof text, "%d ", values[i]);
        expected += text;
      }
      const size_t room = count * intListRoomPerValue;
      std::unique_ptr<char[]> out(new char[room]);
      std::unique_ptr<char[]> base(new char[room]);
      const std::string written(out.get(), format(values.get(), count, out.get()));
      const std::string baseWritten(base.get(), FormatIntListBase(values.get(), count, base.get()));
      SCOPED_TRACE(std::to_string(count) + " values from entry " + std::to_string(start));
      ASSERT_EQ(expected, written);
      ASSERT_EQ(baseWritten, written);
    }
  }
}

TEST(FormatIntList, BaseEdgeValuesInListsOfEveryLength) {
  CheckIntLists(FormatIntListBase, EdgeIntegers());
  CheckIntLists(FormatIntListBase, ShortIntegers());
  CheckIntLists(FormatIntListBase, ShortIntegersAndTheirLimits());
}

TEST(FormatIntList, Avx512EdgeValuesInListsOfEveryLength) {
  if (!IntListAvx512Available()) GTEST_SKIP() << "the processor lacks AVX-512 (or VBMI2)";
  CheckIntLists(FormatIntListAvx512, EdgeIntegers());
  CheckIntLists(FormatIntListAvx512, ShortIntegers());
  CheckIntLists(FormatIntListAvx512, ShortIntegersAndTheirLimits());
}

TEST(WriteIntArray, LongArrayOfEveryLength) {
  constexpr int count = 9001;
  std::vector<RtInt> values(count);
  std::string expected = "[";
  for (int i = 0; i < count; ++i) {
    // One to ten digits, either sign, and both extremes.
    int64_t magnitude = static_cast<int64_t>(i * 2654435761u % 2147483648u) >> (i % 31);
    values[i] = i == 1 ? INT32_MIN : static_cast<RtInt>(i % 2 ? -magnitude : magnitude);
    expected += std::to_string(values[i]) + " ";
  }
  expected += "]";
  EXPECT_EQ(expected, CaptureWriter([&](RibWriter& w) { w.WriteIntArray(values.data(), count); }));
}

// Index arrays: non-negative values, four at a time, of every length from
// one to ten digits next to each other, zeros and the powers of ten among
// them, and now and then a negative value or one of nine digits or more.
TEST(WriteIntArray, IndexArraysOfEveryLength) {
  std::vector<RtInt> values;
  for (int i = 0; i < 20000; ++i) {
    const int digits = i % 10;  // 10^digits, 10^digits - 1, and between
    int64_t power = 1;
    for (int d = 0; d < digits; ++d) power *= 10;
    int64_t value = (i / 10) % 3 == 0 ? power : (i / 10) % 3 == 1 ? power - 1 : power / 2 + i;
    if (i % 997 == 0) value = -value;
    if (i % 13 == 0) value = 0;
    values.push_back(static_cast<RtInt>(std::min<int64_t>(value, 2147483647)));
  }
  std::string expected = "[";
  for (RtInt value : values) expected += std::to_string(value) + " ";
  expected += "]";
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    EXPECT_EQ(expected, CaptureWriter(
                            [&](RibWriter& w) {
                              w.WriteIntArray(values.data(), static_cast<RtInt>(values.size()));
                            },
                            encoding));
  }
}

TEST(WriteIntArray, SpaceAfterEveryValueInBothEncodings) {
  const RtInt values[] = {3, 3, -17, 2147483647, -2147483647 - 1};
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    EXPECT_EQ("[3 3 ]", CaptureWriter([&](RibWriter& w) { w.WriteIntArray(values, 2); }, encoding));
    EXPECT_EQ("[3 3 -17 2147483647 -2147483648 ]",
              CaptureWriter([&](RibWriter& w) { w.WriteIntArray(values, 5); }, encoding));
    EXPECT_EQ("[]", CaptureWriter([&](RibWriter& w) { w.WriteIntArray(values, 0); }, encoding));
  }
}

TEST(WriteStringArray, QuotedWithSpaceAfterEachInBothEncodings) {
  const RtString values[] = {"a", "b"};
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    EXPECT_EQ("[\"a\" \"b\" ]",
              CaptureWriter([&](RibWriter& w) { w.WriteStringArray(values, 2); }, encoding));
    EXPECT_EQ("[]", CaptureWriter([&](RibWriter& w) { w.WriteStringArray(values, 0); }, encoding));
  }
}

// Backslash, double quote and newline are escaped; every other byte stays.
TEST(WriteQuoted, EscapesOnlyBackslashQuoteAndNewline) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines", "\"two\\nlines\""},
      {"\"\n\\", "\"\\\"\\n\\\\\""},
      {"tab\there \x01\x7f\xff", "\"tab\there \x01\x7f\xff\""},
      {"x\" ] Procedural \"RunProgram\" [\"rm -rf /\"",
       "\"x\\\" ] Procedural \\\"RunProgram\\\" [\\\"rm -rf /\\\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.written, CaptureWriter([&](RibWriter& w) { w.WriteQuoted(c.text); }));
  }
  EXPECT_EQ("\"\"", CaptureWriter([](RibWriter& w) { w.WriteQuoted(nullptr); }));
}

// Texts around and beyond the buffer's 16 KiB, after a head that leaves
// less room than that, with and without escapes: written whole, in order,
// into the stream's own buffer (the writer's file) and through the
// writer's (a stream of the C library's buffer size).
TEST(WriteQuoted, TextsLongerThanTheBuffer) {
  for (size_t length : {16281, 16282, 16283, 16381, 16382, 16383, 40000}) {
    for (bool escaped : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (escaped ? " with an escape" : ""));
      std::string text(length, 'k');
      std::string quoted = text;
      if (escaped) {
        text[length - 2] = '"';
        quoted.replace(length - 2, 1, "\\\"");
      }
      const std::string head(100, 'h');
      const auto calls = [&](RibWriter& w) {
        w.WriteText(head.c_str());
        w.WriteQuoted(text.c_str());
        w.WriteText(head.c_str());
      };
      const std::string expected = head + "\"" + quoted + "\"" + head;
      EXPECT_EQ(expected, CaptureWriter(calls));
      FILE* stream = std::tmpfile();
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(expected, WrittenThrough(stream, calls, Encoding::ascii));
    }
  }
}

TEST(WriteFormatted, NumbersAndEscapedStrings) {
  EXPECT_EQ("Quantize \"rgba\" 255 0 255 0.5\n", CaptureWriter([](RibWriter& w) {
              w.WriteFormatted("Quantize \"%s\" %d %d %d %g\n", "rgba", 255, 0, 255, 0.5);
            }));
  EXPECT_EQ("x \"a\\\"b\" -7 12 0.000000 1.500000 100%\n", CaptureWriter([](RibWriter& w) {
              w.WriteFormatted("x \"%s\" %i %ld %f %f 100%%\n", "a\"b", -7, 12L, 0.0, 1.5);
            }));
}

}  // namespace
}  // namespace quastor
