// The value encoders and the text helpers through which every statement
// writes: floats as "%g" text or binary RIB floats, integers and strings as
// text, quoted strings with the RIB escapes.
#include <algorithm>  // min: array blocks
#include <cassert>    // assert: float arguments of WriteFormatted
#include <cmath>      // isnan
#include <cstdarg>    // va_list: WriteFormatted
#include <cstdint>    // uint32_t: binary float bit patterns
#include <cstring>    // memcpy

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>  // the byte swap of binary floats, four at a time
#endif
#if defined(__x86_64__)
#include <immintrin.h>  // the byte swap of binary floats, eight at a time with AVX2
#endif

#include "rib/decimal.h"
#include "rib/float_format.h"
#include "rib/int_format.h"
#include "rib/output_buffer.h"
#include "rib/plain_text.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace {

// Longest "%lld" of a 64-bit integer, sign included, and a space after it.
constexpr int maxIntegerText = 21;
static_assert(maxIntegerText >= 1 + decimal::unsignedRoom, "room for the digit stores");
static_assert(maxIntegerText >= intListRoomPerValue, "room for the integer lists");

// RtInt values, the bulk of index arrays, are mostly below 10^8: one
// eight-digit conversion.
inline int FormatInt(RtInt value, char* out) {
  const uint32_t magnitude = static_cast<uint32_t>(value);
  if (value >= 0) return decimal::FormatUnsigned(magnitude, out);
  *out = '-';
  return 1 + decimal::FormatUnsigned(0u - magnitude, out + 1);
}

int FormatLongLong(long long value, char* out) {
  const unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value >= 0) return decimal::FormatUnsigned(magnitude, out);
  *out = '-';
  return 1 + decimal::FormatUnsigned(0ULL - magnitude, out + 1);
}

// Writes the eight-digit text whose digit values (0-9, the first in the
// low byte) are in digits, without its leading zeros ("0" for zero), and a
// space; returns the end.
inline char* PutDigitsAndSpace(uint64_t digits, char* out) {
  const int leading = digits == 0 ? 7 : __builtin_ctzll(digits) >> 3;
  decimal::StoreLowFirst(out, (digits + decimal::zeroCharacters) >> (8 * leading));
  out[8 - leading] = ' ';
  return out + 9 - leading;
}

#if defined(__SSE2__) && defined(__x86_64__)
// The digit values of four values below 10^8, as decimal::EightDigitValues
// gives them: values 0 and 1 in *first, 2 and 3 in *second. The same steps,
// on every lane at once: each value split at 10^4, each half at 100 in
// 16-bit lanes, each pair at 10.
inline void FourEightDigitValues(__m128i x, __m128i* first, __m128i* second) {
  // x / 10^4 is x * 0xD1B71759 >> 45, for lanes 0 and 2, then 1 and 3.
  const __m128i magic = _mm_set1_epi32(static_cast<int>(0xD1B71759u));
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x, magic), 45);
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), magic), 45);
  const __m128i high = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
  // high < 10^4: its product with 10^4 in 16-bit halves is exact.
  const __m128i low = _mm_sub_epi32(x, _mm_madd_epi16(high, _mm_set1_epi32(10000)));
  // 16-bit lanes: high and low of each value.
  const __m128i halves = _mm_or_si128(high, _mm_slli_epi32(low, 16));
  // y / 100 is (y * 5243) >> 19 for y below 43699.
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi16(5243)), 3);
  const __m128i rest = _mm_sub_epi16(halves, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
  // z / 10 is (z * 103) >> 10 for z below 179; tens in the low bytes.
  const auto digits = [](__m128i pairs) {
    const __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(pairs, _mm_set1_epi16(103)), 10);
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    return _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
  };
  *first = digits(_mm_unpacklo_epi16(hundreds, rest));
  *second = digits(_mm_unpackhi_epi16(hundreds, rest));
}
#endif

// Writes each value and a space at out, maxIntegerText bytes of room per
// value; returns the end. With SSE2, four values at a time when all four
// lie in [0, 10^8), the usual case of index arrays.
char* FormatIntList(const RtInt* values, size_t count, char* out) {
  size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i bound = _mm_set1_epi32(static_cast<int>((100000000u - 1) ^ 0x80000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
    // Unsigned x > 10^8 - 1, as a signed comparison with the sign bits flipped.
    if (_mm_movemask_epi8(_mm_cmpgt_epi32(_mm_xor_si128(x, flip), bound)) != 0) {
      for (size_t j = i; j < i + 4; ++j) {
        out += FormatInt(values[j], out);
        *out++ = ' ';
      }
      continue;
    }
    __m128i first, second;
    FourEightDigitValues(x, &first, &second);
    out = PutDigitsAndSpace(static_cast<uint64_t>(_mm_cvtsi128_si64(first)), out);
    out = PutDigitsAndSpace(
        static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(first, first))), out);
    out = PutDigitsAndSpace(static_cast<uint64_t>(_mm_cvtsi128_si64(second)), out);
    out = PutDigitsAndSpace(
        static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(second, second))), out);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t v = static_cast<uint32_t>(values[i]);
    if (v < 100000000) {
      out = PutDigitsAndSpace(decimal::EightDigitValues(v), out);
    } else {
      out += FormatInt(values[i], out);
      *out++ = ' ';
    }
  }
  return out;
}

// The AVX-512 list where the processor has it (checked once), else the SSE2 one.
char* FormatInts(const RtInt* values, size_t count, char* out) {
  if (IntListAvx512Available()) return FormatIntListAvx512(values, count, out);
  return FormatIntList(values, count, out);
}

void PutFloatG(OutputBuffer& buffer, float value) {
  buffer.Commit(FormatFloatGPadded(value, buffer.Reserve(floatGRoom)));
}

// The float's IEEE 754 bit pattern, most significant byte first.
void PutFloatBits(char* out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = __builtin_bswap32(bits);
  std::memcpy(out, &bits, sizeof bits);
}

}  // namespace

char* FormatIntListBase(const RtInt* values, size_t count, char* out) {
  return FormatIntList(values, count, out);
}

// count floats as big-endian bit patterns at out. With SSE2 (every x86-64)
// four at a time: swapping the bytes of each 16-bit half, then the two
// halves of each 32-bit value, reverses every value's four bytes.
void SwapFloatBytesBase(const RtFloat* values, size_t count, char* out) {
  size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
  for (; i + 4 <= count; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), v);
  }
#endif
  for (; i < count; ++i) PutFloatBits(out + 4 * i, values[i]);
}

#if defined(__x86_64__)
bool SwapFloatBytesAvx2Available() {
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
}

// Eight at a time, one byte shuffle each: the SSE2 steps above take five
// instructions for four values and bound the binary encoding's speed.
__attribute__((target("avx2"))) void SwapFloatBytesAvx2(const RtFloat* values, size_t count,
                                                        char* out) {
  const __m256i order = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                         1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_shuffle_epi8(v, order));
  }
  for (; i < count; ++i) PutFloatBits(out + 4 * i, values[i]);
}
#else
bool SwapFloatBytesAvx2Available() { return false; }
void SwapFloatBytesAvx2(const RtFloat* values, size_t count, char* out) {
  SwapFloatBytesBase(values, count, out);
}
#endif

namespace {

void SwapFloatBytes(const RtFloat* values, size_t count, char* out) {
  if (SwapFloatBytesAvx2Available()) {
    SwapFloatBytesAvx2(values, count, out);
  } else {
    SwapFloatBytesBase(values, count, out);
  }
}

// Binary float values, swapped a block at a time straight into the buffer:
// one write per buffer-full instead of one per value.
void PutFloatBlocks(OutputBuffer& buffer, const RtFloat* values, size_t count) {
  while (count > 0) {
    size_t room = static_cast<size_t>(buffer.Room()) / sizeof(RtFloat);
    if (room == 0) {
      buffer.Flush();
      continue;
    }
    size_t part = count < room ? count : room;
    char* out = buffer.Reserve(static_cast<int>(part * sizeof(RtFloat)));
    SwapFloatBytes(values, part, out);
    buffer.Commit(static_cast<int>(part * sizeof(RtFloat)));
    values += part;
    count -= part;
  }
}

// The RIB string escapes: backslash, double quote and newline. Every other
// byte goes out as it is, in runs between the escapes.
void PutEscaped(OutputBuffer& buffer, const char* text) {
  if (text == nullptr) return;
  for (;;) {
    const size_t run = PlainLength(text);
    buffer.Put(text, run);
    const char c = text[run];
    if (c == '\0') return;
    buffer.Put('\\');
    buffer.Put(c == '\n' ? 'n' : c);
    text += run + 1;
  }
}

}  // namespace

void PutInteger(OutputBuffer& buffer, long long value) {
  buffer.Commit(FormatLongLong(value, buffer.Reserve(maxIntegerText)));
}

namespace {

// PutQuoted piece by piece, for a text with escapes or longer than the
// room left. Apart, so that the usual case needs no registers saved.
__attribute__((noinline)) void PutQuotedInPieces(OutputBuffer& buffer, const char* text) {
  buffer.Put('"');
  PutEscaped(buffer, text);
  buffer.Put('"');
}

}  // namespace

void PutQuoted(OutputBuffer& buffer, const char* text) {
  if (text != nullptr) {
    // A text without escapes that fits the room, the usual name, goes in
    // one piece with its quotes.
    const size_t run = PlainLength(text);
    char* out = text[run] == '\0' ? buffer.ReserveIfRoom(run + 2) : nullptr;
    if (out != nullptr) {
      out[0] = '"';
      CopyBytes(out + 1, text, run);
      out[run + 1] = '"';
      buffer.Commit(static_cast<int>(run + 2));
      return;
    }
  }
  PutQuotedInPieces(buffer, text);
}

namespace {

// The fewest values of an ASCII array formatted in one block, but at the
// array's end. Room is reserved for each value's longest text and most texts
// are shorter, so a block leaves much of its room unused; filling that with
// ever smaller blocks, down to one value, made short values (whole numbers,
// indices) slower than long ones. Below this the buffer is flushed instead.
constexpr size_t minArrayBlock = 256;
// The most values of an ASCII array formatted in one reservation with its
// brackets: colours, points, matrices.
constexpr size_t fewArrayValues = 16;

}  // namespace

void PutFloatArray(OutputBuffer& buffer, const RtFloat* values, RtInt count, bool binary) {
  if (count < 0) count = 0;
  if (binary) {
    uint32_t n = static_cast<uint32_t>(count);
    int countBytes = n < (1u << 8) ? 1 : n < (1u << 16) ? 2 : n < (1u << 24) ? 3 : 4;
    char* out = buffer.Reserve(5);
    out[0] = static_cast<char>(0xC8 + countBytes - 1);
    for (int i = 0; i < countBytes; ++i) {
      out[1 + i] = static_cast<char>(n >> (8 * (countBytes - 1 - i)));
    }
    buffer.Commit(1 + countBytes);
    PutFloatBlocks(buffer, values, static_cast<size_t>(count));
    return;
  }
  if (count > 0 && static_cast<size_t>(count) <= fewArrayValues) {
    // " a b c" in one call, its first space made the bracket.
    const size_t n = static_cast<size_t>(count);
    char* out = buffer.Reserve(static_cast<int>(FloatGListRoom(n)) + 1);
    const size_t size = FormatFloatGList(values, n, out);
    out[0] = '[';
    out[size] = ']';
    buffer.Commit(static_cast<int>(size + 1));
    return;
  }
  buffer.Put('[');
  if (count > 0) {
    PutFloatG(buffer, values[0]);
    // The rest, each after a space, as many at a time as the buffer holds:
    // one room check per block.
    size_t rest = static_cast<size_t>(count) - 1;
    const RtFloat* next = values + 1;
    while (rest > 0) {
      size_t room = static_cast<size_t>(buffer.Room());
      if (room < FloatGListRoom(std::min(rest, minArrayBlock))) {
        buffer.Flush();
        continue;
      }
      const size_t block = std::min(rest, (room - floatGRoom) / (1 + maxFloatGText));
      buffer.Commit(static_cast<int>(
          FormatFloatGList(next, block, buffer.Reserve(static_cast<int>(FloatGListRoom(block))))));
      next += block;
      rest -= block;
    }
  }
  buffer.Put(']');
}

void PutFloatText(OutputBuffer& buffer, const RtFloat* values, int count) {
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  char* out = buffer.Reserve(static_cast<int>(FloatGListRoom(n)));
  buffer.Commit(static_cast<int>(FormatFloatGList(values, n, out)));
}

namespace {

// Longest statement head copied together with its numbers. The numbers
// (below 1000) and such a head fit what Reserve grants at once.
constexpr size_t maxOnePieceHead = 256;
static_assert(FloatGListRoom(999) + maxOnePieceHead + 2 <= OutputBuffer::capacity,
              "a head and its numbers in one reservation");

// head, the numbers' text, then the extra bytes: one reservation.
inline void PutHeadNumbers(OutputBuffer& buffer, const char* head, size_t headSize,
                           const RtFloat* values, int count, const char* extra, int extraSize) {
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (headSize > maxOnePieceHead) {
    buffer.Put(head, headSize);
    PutFloatText(buffer, values, count);
    buffer.Put(extra, static_cast<size_t>(extraSize));
    return;
  }
  char* out = buffer.Reserve(static_cast<int>(headSize + FloatGListRoom(n)) + extraSize);
  CopyBytes(out, head, headSize);
  size_t size = headSize + FormatFloatGList(values, n, out + headSize);
  for (int i = 0; i < extraSize; ++i) out[size++] = extra[i];
  buffer.Commit(static_cast<int>(size));
}

}  // namespace

void PutHeadAndFloatText(OutputBuffer& buffer, const char* head, size_t headSize,
                         const RtFloat* values, int count) {
  PutHeadNumbers(buffer, head, headSize, values, count, "", 0);
}

void PutIntArray(OutputBuffer& buffer, const RtInt* values, RtInt count) {
  buffer.Put('[');
  // As many values at a time as the buffer holds, formatted through a
  // local pointer: one room check and one commit per block.
  size_t rest = count > 0 ? static_cast<size_t>(count) : 0;
  while (rest > 0) {
    const size_t room = static_cast<size_t>(buffer.Room()) / maxIntegerText;
    if (room < std::min(rest, minArrayBlock)) {
      buffer.Flush();
      continue;
    }
    const size_t block = std::min(rest, room);
    char* out = buffer.Reserve(static_cast<int>(block) * maxIntegerText);
    buffer.Commit(static_cast<int>(FormatInts(values, block, out) - out));
    values += block;
    rest -= block;
  }
  buffer.Put(']');
}

namespace {

// One float as WriteFloat writes it: binary 0xA4 and its bits, or "%g " text.
void PutFloat(OutputBuffer& buffer, RtFloat value, bool binary) {
  if (binary) {
    char* out = buffer.Reserve(5);
    out[0] = static_cast<char>(0xA4);
    PutFloatBits(out + 1, value);
    buffer.Commit(5);
  } else {
    char* out = buffer.Reserve(floatGRoom + 1);
    const int length = FormatFloatGPadded(value, out);
    out[length] = ' ';
    buffer.Commit(length + 1);
  }
}

}  // namespace

void RibOutput::WriteFloat(RtFloat value) {
  OutputBuffer buffer(*sink_);
  PutFloat(buffer, value, binaryEncoding != 0);
}

namespace {

// WriteFloatStatement through a buffer: the binary encoding, a long head, or
// a sink with too little room left.
__attribute__((noinline)) void WriteFloatStatementInParts(OutputSink& sink, bool binary,
                                                          const char* head, size_t headSize,
                                                          const RtFloat* values, int count) {
  OutputBuffer buffer(sink);
  if (binary) {
    buffer.Put(head, headSize);
    buffer.Put(' ');
    for (int i = 0; i < count; ++i) PutFloat(buffer, values[i], true);
    buffer.Put('\n');
  } else {
    // head and " a b c" in one call, then the space after the last.
    if (count > 0) {
      PutHeadNumbers(buffer, head, headSize, values, count, " \n", 2);
    } else {
      PutHeadNumbers(buffer, head, headSize, values, count, "\n", 1);
    }
  }
}

}  // namespace

void RibOutput::WriteFloatStatement(const char* head, size_t headSize, const RtFloat* values,
                                    int count) {
  OutputSink& sink = *sink_;
  // The usual statement, "head a b c \n", straight into the sink's buffer.
  if (binaryEncoding == 0 && count > 0 && headSize <= maxShortCopy &&
      static_cast<size_t>(sink.end - sink.cur) >=
          headSize + FloatGListRoom(static_cast<size_t>(count)) + 2) {
    char* out = sink.cur;
    CopyShortBytes(out, head, headSize);
    const size_t size =
        headSize + FormatFloatGList(values, static_cast<size_t>(count), out + headSize);
    out[size] = ' ';
    out[size + 1] = '\n';
    sink.cur = out + size + 2;
    if (sink.handsEveryCall) sink.EndCall();
    return;
  }
  WriteFloatStatementInParts(sink, binaryEncoding != 0, head, headSize, values, count);
}

void RibOutput::WriteFloatArray(const RtFloat* values, RtInt count) {
  OutputBuffer buffer(*sink_);
  PutFloatArray(buffer, values, count, binaryEncoding != 0);
}

void RibOutput::WriteIntArray(const RtInt* values, RtInt count) {
  OutputBuffer buffer(*sink_);
  PutIntArray(buffer, values, count);
}

void RibOutput::WriteStringArray(const RtString* values, RtInt count) {
  OutputBuffer buffer(*sink_);
  buffer.Put('[');
  for (RtInt i = 0; i < count; ++i) {
    PutQuoted(buffer, values[i]);
    buffer.Put(' ');
  }
  buffer.Put(']');
}

void RibOutput::WriteTextInBuffer(const char* text, size_t size) {
  OutputBuffer buffer(*sink_);
  buffer.Put(text, size);
}

void RibOutput::WriteQuoted(const char* text) {
  OutputBuffer buffer(*sink_);
  PutQuoted(buffer, text);
}

namespace {

// Every caller of WriteFormatted passes a float, so the conversion back is
// exact.
float FloatArgument(double value) {
  assert(std::isnan(value) || static_cast<double>(static_cast<float>(value)) == value);
  return static_cast<float>(value);
}

}  // namespace

void RibOutput::WriteFormatted(const char* format, ...) {
  OutputBuffer buffer(*sink_);
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    // The text up to the next conversion in one copy.
    const char* run = p;
    while (*p != '\0' && *p != '%') ++p;
    if (p[0] == '%' && p[1] == 'g' && p > run && p[-1] == ' ') {
      // " %g %g ...": the numbers of a statement head, formatted together,
      // each after its space.
      buffer.Put(run, static_cast<size_t>(p - 1 - run));
      constexpr size_t maxRun = 16;
      float values[maxRun];
      size_t count = 0;
      for (;;) {
        values[count++] = FloatArgument(va_arg(args, double));
        p += 2;  // past "%g"
        if (count == maxRun || p[0] != ' ' || p[1] != '%' || p[2] != 'g') break;
        ++p;  // past the space
      }
      char* out = buffer.Reserve(static_cast<int>(FloatGListRoom(count)));
      buffer.Commit(static_cast<int>(FormatFloatGList(values, count, out)));
      --p;  // the loop steps past the last conversion
      continue;
    }
    buffer.Put(run, static_cast<size_t>(p - run));
    if (*p == '\0' || p[1] == '\0') break;
    switch (*++p) {
      case 'd':
      case 'i':
        PutInteger(buffer, va_arg(args, int));
        break;
      case 'l':
        assert(p[1] == 'd');
        ++p;
        PutInteger(buffer, va_arg(args, long));
        break;
      case 's':
        PutEscaped(buffer, va_arg(args, const char*));
        break;
      case 'g':
      case 'f': {
        const float single = FloatArgument(va_arg(args, double));
        if (*p == 'g') {
          PutFloatG(buffer, single);
        } else {
          buffer.Commit(FormatFloatF(single, buffer.Reserve(maxFloatFText)));
        }
        break;
      }
      case '%':
        buffer.Put('%');
        break;
      default:
        assert(!"unsupported conversion");
        break;
    }
  }
  va_end(args);
}

}  // namespace quastor
