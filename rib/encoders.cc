// The value encoders and the text helpers through which every statement
// writes: floats as "%g" text or binary RIB floats, integers and strings as
// text, quoted strings with the RIB escapes.
#include <cassert>  // assert: float arguments of WriteFormatted
#include <cmath>    // isnan
#include <cstdarg>  // va_list: WriteFormatted
#include <cstdint>  // uint32_t: binary float bit patterns
#include <cstring>  // memcpy, strlen

#include "rib/float_format.h"
#include "rib/output_buffer.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace {

// Longest "%d" of a 64-bit integer, sign included.
constexpr int maxIntegerText = 20;

// Writes value in decimal like "%ld"; returns the number of characters.
int FormatInteger(long long value, char* out) {
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  char digits[maxIntegerText];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  return length;
}

void PutInteger(OutputBuffer& buffer, long long value) {
  buffer.Commit(FormatInteger(value, buffer.Reserve(maxIntegerText)));
}

void PutFloatG(OutputBuffer& buffer, float value) {
  buffer.Commit(FormatFloatG(value, buffer.Reserve(maxFloatGText)));
}

// The float's IEEE 754 bit pattern, most significant byte first.
void PutFloatBits(char* out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits = __builtin_bswap32(bits);
  std::memcpy(out, &bits, sizeof bits);
}

// The RIB string escapes: backslash, double quote and newline. Every other
// byte goes out as it is.
void PutEscaped(OutputBuffer& buffer, const char* text) {
  if (text == nullptr) return;
  const char* run = text;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    if (c != '\\' && c != '"' && c != '\n') continue;
    buffer.Put(run, static_cast<size_t>(p - run));
    buffer.Put('\\');
    buffer.Put(c == '\n' ? 'n' : c);
    run = p + 1;
  }
  buffer.Put(run, std::strlen(run));
}

void PutQuoted(OutputBuffer& buffer, const char* text) {
  buffer.Put('"');
  PutEscaped(buffer, text);
  buffer.Put('"');
}

}  // namespace

void RibWriter::WriteFloat(RtFloat value) {
  OutputBuffer buffer(stream);
  if (binaryEncoding) {
    char* out = buffer.Reserve(5);
    out[0] = static_cast<char>(0xA4);
    PutFloatBits(out + 1, value);
    buffer.Commit(5);
  } else {
    PutFloatG(buffer, value);
    buffer.Put(' ');
  }
}

// A negative count is written as an empty array.
void RibWriter::WriteFloatArray(const RtFloat* values, RtInt count) {
  if (count < 0) count = 0;
  OutputBuffer buffer(stream);
  if (binaryEncoding) {
    uint32_t n = static_cast<uint32_t>(count);
    int countBytes = n < (1u << 8) ? 1 : n < (1u << 16) ? 2 : n < (1u << 24) ? 3 : 4;
    char* out = buffer.Reserve(5);
    out[0] = static_cast<char>(0xC8 + countBytes - 1);
    for (int i = 0; i < countBytes; ++i) {
      out[1 + i] = static_cast<char>(n >> (8 * (countBytes - 1 - i)));
    }
    buffer.Commit(1 + countBytes);
    for (RtInt i = 0; i < count; ++i) {
      PutFloatBits(buffer.Reserve(4), values[i]);
      buffer.Commit(4);
    }
  } else {
    buffer.Put('[');
    for (RtInt i = 0; i < count; ++i) {
      if (i > 0) buffer.Put(' ');
      PutFloatG(buffer, values[i]);
    }
    buffer.Put(']');
  }
}

void RibWriter::WriteIntArray(const RtInt* values, RtInt count) {
  OutputBuffer buffer(stream);
  buffer.Put('[');
  for (RtInt i = 0; i < count; ++i) {
    PutInteger(buffer, values[i]);
    buffer.Put(' ');
  }
  buffer.Put(']');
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

void RibWriter::WriteText(const char* text) { fputs_unlocked(text, stream); }

void RibWriter::WriteQuoted(const char* text) {
  OutputBuffer buffer(stream);
  PutQuoted(buffer, text);
}

void RibWriter::WriteEscaped(const char* text) {
  OutputBuffer buffer(stream);
  PutEscaped(buffer, text);
}

void RibWriter::WriteFormatted(const char* format, ...) {
  OutputBuffer buffer(stream);
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      buffer.Put(*p);
      continue;
    }
    if (p[1] == '\0') break;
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
        // Every caller passes a float, so the conversion back is exact.
        double value = va_arg(args, double);
        assert(std::isnan(value) || static_cast<double>(static_cast<float>(value)) == value);
        float single = static_cast<float>(value);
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
