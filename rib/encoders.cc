// The value encoders and the text helpers through which every statement
// writes: floats as "%g" text or binary RIB floats, integers and strings as
// text, quoted strings with the RIB escapes.
#include <algorithm>  // min: float blocks
#include <cassert>    // assert: float arguments of WriteFormatted
#include <cmath>      // isnan
#include <cstdarg>    // va_list: WriteFormatted
#include <cstdint>    // uint32_t: binary float bit patterns
#include <cstring>    // memcpy, strlen

#if defined(__SSE2__)
#include <emmintrin.h>  // the byte swap of binary floats, four at a time
#endif

#include "rib/decimal.h"
#include "rib/float_format.h"
#include "rib/output_buffer.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace {

// Longest "%lld" of a 64-bit integer, sign included, and a space after it.
constexpr int maxIntegerText = 21;
static_assert(maxIntegerText >= 1 + decimal::unsignedRoom, "room for the digit stores");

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

// Writes each value and a space at out, maxIntegerText bytes of room per
// value; returns the end. In blocks, in two steps: the text word and length
// of every value of at most seven digits, then the stores, so that the
// processor overlaps the values' multiplications instead of waiting for
// each length in turn.
char* FormatIntList(const RtInt* values, size_t count, char* out) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t v = static_cast<uint32_t>(values[i]);
    if (v < 100000000) {
      const int length = decimal::FormatBelow1e8(v, out);
      out[length] = ' ';
      out += length + 1;
    } else {
      out += FormatInt(values[i], out);
      *out++ = ' ';
    }
  }
  return out;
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

// count floats as big-endian bit patterns at out. With SSE2 (every x86-64)
// four at a time: swapping the bytes of each 16-bit half, then the two
// halves of each 32-bit value, reverses every value's four bytes.
void SwapFloatBytes(const RtFloat* values, size_t count, char* out) {
  size_t i = 0;
#if defined(__SSE2__)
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
  const char* run = text;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c != '\\' && c != '"' && c != '\n' && c != '\0') continue;
    buffer.Put(run, static_cast<size_t>(p - run));
    if (c == '\0') return;
    buffer.Put('\\');
    buffer.Put(c == '\n' ? 'n' : c);
    run = p + 1;
  }
}

}  // namespace

void PutInteger(OutputBuffer& buffer, long long value) {
  buffer.Commit(FormatLongLong(value, buffer.Reserve(maxIntegerText)));
}

void PutQuoted(OutputBuffer& buffer, const char* text) {
  buffer.Put('"');
  PutEscaped(buffer, text);
  buffer.Put('"');
}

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
  buffer.Put('[');
  if (count > 0) {
    PutFloatG(buffer, values[0]);
    // The rest, each after a space, as many at a time as the buffer holds:
    // one room check per block.
    size_t rest = static_cast<size_t>(count) - 1;
    const RtFloat* next = values + 1;
    while (rest > 0) {
      size_t room = static_cast<size_t>(buffer.Room());
      if (room < FloatGListRoom(1)) {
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

void PutIntArray(OutputBuffer& buffer, const RtInt* values, RtInt count) {
  buffer.Put('[');
  // As many values at a time as the buffer holds, formatted through a
  // local pointer: one room check and one commit per block.
  size_t rest = count > 0 ? static_cast<size_t>(count) : 0;
  while (rest > 0) {
    const size_t room = static_cast<size_t>(buffer.Room()) / maxIntegerText;
    if (room == 0) {
      buffer.Flush();
      continue;
    }
    const size_t block = std::min(rest, room);
    char* out = buffer.Reserve(static_cast<int>(block) * maxIntegerText);
    buffer.Commit(static_cast<int>(FormatIntList(values, block, out) - out));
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

void RibWriter::WriteFloat(RtFloat value) {
  OutputBuffer buffer(stream);
  PutFloat(buffer, value, binaryEncoding != 0);
}

void RibWriter::WriteFloatStatement(const char* head, const RtFloat* values, int count) {
  OutputBuffer buffer(stream);
  buffer.Put(head, std::strlen(head));
  if (binaryEncoding != 0) {
    buffer.Put(' ');
    for (int i = 0; i < count; ++i) PutFloat(buffer, values[i], true);
  } else {
    // " a b c" in one call, then the space after the last.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    char* out = buffer.Reserve(static_cast<int>(FloatGListRoom(n)));
    buffer.Commit(static_cast<int>(FormatFloatGList(values, n, out)));
    if (n > 0) buffer.Put(' ');
  }
  buffer.Put('\n');
}

void RibWriter::WriteFloatArray(const RtFloat* values, RtInt count) {
  OutputBuffer buffer(stream);
  PutFloatArray(buffer, values, count, binaryEncoding != 0);
}

void RibWriter::WriteIntArray(const RtInt* values, RtInt count) {
  OutputBuffer buffer(stream);
  PutIntArray(buffer, values, count);
}

void RibWriter::WriteStringArray(const RtString* values, RtInt count) {
  OutputBuffer buffer(stream);
  buffer.Put('[');
  for (RtInt i = 0; i < count; ++i) {
    PutQuoted(buffer, values[i]);
    buffer.Put(' ');
  }
  buffer.Put(']');
}

void RibWriter::WriteText(const char* text) { PutToStream(text, std::strlen(text), stream); }

void RibWriter::WriteQuoted(const char* text) {
  OutputBuffer buffer(stream);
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

void RibWriter::WriteFormatted(const char* format, ...) {
  OutputBuffer buffer(stream);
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
