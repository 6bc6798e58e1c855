// The RIB tokenizer: ASCII tokens by RIB's rules (brackets and quotes end a
// token, a number ends where its syntax ends) and the binary encoding.
#include "parser/rib_lexer.h"

#include <charconv>  // from_chars: numbers the fast path cannot take exactly
#include <cmath>     // copysign
#include <cstdarg>   // va_list: Printed
#include <cstdio>    // snprintf: messages
#include <cstring>   // memcpy, memmove
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>  // binary float arrays four at a time
#endif

#include "parser/number_runs.h"  // the array numbers the writer writes, read fast

namespace quastor {
namespace {

// Bytes read from the source at a time; the window grows beyond it only for
// a single token longer than half of it.
constexpr size_t chunkSize = 256 * 1024;
// An ASCII number of fewer bytes is never cut by the end of the window.
constexpr ptrdiff_t numberRoom = 64;

// The classes are separate bits because a byte can be in several: a digit may start a number,
// continue one and also stand inside a name.
enum : unsigned char { space = 1, digit = 2, numberStart = 4, nameStart = 8, nameChar = 16 };

// A table built at compile time, so that classifying a byte is one load and one mask. NUL has no
// class at all, and the scanning loops depend on that: the NUL kept at the end of the window stops
// them without a bounds check.
struct ByteClasses {
  unsigned char of[256];
  constexpr ByteClasses() : of() {
    for (int c = 0; c < 256; ++c) {
      unsigned char k = 0;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') k |= space;
      if (c >= '0' && c <= '9') k |= digit | numberStart;
      if (c == '+' || c == '-' || c == '.') k |= numberStart;
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') k |= nameStart;
      // Names run on through digits and most punctuation, so "a:b-2" is one name; only space,
      // control bytes, quotes, brackets, "#" and bytes from 0x7F up end one.
      if (c > ' ' && c < 0x7F && c != '"' && c != '[' && c != ']' && c != '#') k |= nameChar;
      of[c] = k;
    }
  }
};
constexpr ByteClasses byteClasses;

inline bool Is(char c, unsigned char kind) {
  // The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative
  // index.
  return (byteClasses.of[static_cast<unsigned char>(c)] & kind) != 0;
}

inline unsigned Byte(const char* p) { return static_cast<unsigned char>(*p); }

// Big-endian unsigned of n bytes.
inline uint32_t ReadUnsigned(const char* p, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = (value << 8) | Byte(p + i);
  return value;
}

// Assembles the bits by value, so the result does not depend on the machine's byte order: 3F 80 00
// 00 gives 1.0.
inline RtFloat ReadFloatBits(const char* p) {
  uint32_t bits = ReadUnsigned(p, 4);
  RtFloat value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// For short messages only: text beyond 63 characters is cut off.
__attribute__((format(printf, 1, 2))) std::string Printed(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

const char* ParseRibNumber(const char* text, RibNumber* number) {
  const char* q = text;
  number->tooLarge = false;
  bool negative = false;
  if (*q == '+' || *q == '-') {
    negative = *q == '-';
    ++q;
  }
  // The common case first: a short integer (up to nine digits, so it cannot
  // overflow) that no point or exponent follows.
  if (Is(*q, digit)) {
    uint32_t value = static_cast<uint32_t>(*q - '0');
    const char* d = q + 1;
    while (Is(*d, digit) && d - q < 9) value = value * 10 + static_cast<uint32_t>(*d++ - '0');
    char next = *d;
    if (!Is(next, digit) && next != '.' && next != 'e' && next != 'E' &&
        !(negative && value == 0)) {
      number->isInteger = true;
      number->integer = negative ? -static_cast<RtInt>(value) : static_cast<RtInt>(value);
      number->real = static_cast<RtFloat>(number->integer);
      return d;
    }
  }
  uint64_t mantissa = 0;
  int digits = 0;    // significant digits in mantissa
  int exponent = 0;  // value = mantissa x 10^exponent
  bool exact = true;
  bool any = false;
  bool integer = true;
  for (; Is(*q, digit); ++q) {
    any = true;
    unsigned d = static_cast<unsigned>(*q - '0');
    if (digits < 19) {
      mantissa = mantissa * 10 + d;
      if (mantissa != 0) ++digits;
    } else {
      ++exponent;
      if (d != 0) exact = false;
    }
  }
  if (*q == '.') {
    integer = false;
    for (++q; Is(*q, digit); ++q) {
      any = true;
      unsigned d = static_cast<unsigned>(*q - '0');
      if (digits < 19) {
        mantissa = mantissa * 10 + d;
        if (mantissa != 0) ++digits;
        --exponent;
      } else if (d != 0) {
        exact = false;
      }
    }
  }
  if (!any) return nullptr;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    bool negativeExponent = false;
    if (*e == '+' || *e == '-') {
      negativeExponent = *e == '-';
      ++e;
    }
    // Without digits the "e" belongs to what follows: 1Exposure is 1, then
    // a request.
    if (Is(*e, digit)) {
      integer = false;
      int value = 0;
      for (; Is(*e, digit); ++e) {
        if (value < 100000) value = value * 10 + (*e - '0');
      }
      exponent += negativeExponent ? -value : value;
      q = e;
    }
  }
  if (integer && digits <= 10 && exponent == 0 && !(negative && mantissa == 0)) {
    long long value =
        negative ? -static_cast<long long>(mantissa) : static_cast<long long>(mantissa);
    if (value >= std::numeric_limits<RtInt>::min() && value <= std::numeric_limits<RtInt>::max()) {
      number->isInteger = true;
      number->integer = static_cast<RtInt>(value);
      number->real = static_cast<RtFloat>(value);
      return q;
    }
  }
  // "-0" is a float: only a float keeps its sign.
  number->isInteger = false;
  number->integer = 0;
  if (exact && mantissa <= (1u << 24) && exponent >= -10 && exponent <= 10) {
    // Both operands are exact floats, so the one rounding of the division or
    // product gives the nearest float.
    float value = static_cast<float>(mantissa);
    value = exponent < 0 ? value / exactPowersOfTen[-exponent] : value * exactPowersOfTen[exponent];
    number->real = negative ? -value : value;
    return q;
  }
  const char* from = *text == '+' ? text + 1 : text;
  float value = 0;
  std::from_chars_result result = std::from_chars(from, q, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    number->tooLarge = digits + exponent > 0;
    value = number->tooLarge ? std::numeric_limits<float>::infinity() : 0.0f;
    if (negative) value = -value;
  }
  number->real = value;
  return q;
}

RibLexer::RibLexer(ByteSource& source, size_t tokenLimit)
    : source_(source),
      buffer_(new char[chunkSize + 1]),
      capacity_(chunkSize),
      tokenLimit_(tokenLimit) {
  window_ = p_ = end_ = buffer_.get();
  buffer_[0] = '\0';
}

bool RibLexer::Refill(const char*& keep) {
  if (eof_) return false;
  if (lent_) {
    // The lent bytes are used up: those kept move into the owned window,
    // which reads on from the source (a memory source lent all it had, so
    // its end is the input's).
    lent_ = false;
    const size_t tail = static_cast<size_t>(end_ - keep);
    const size_t pAt = static_cast<size_t>(p_ - keep);
    if (keep > window_) beforeWindow_ = keep[-1];
    base_ += static_cast<long long>(keep - window_);
    if (tail > capacity_ / 2) {
      size_t grown = capacity_;
      while (tail > grown / 2) grown *= 2;
      buffer_.reset(new char[grown + 1]);
      capacity_ = grown;
    }
    std::memcpy(buffer_.get(), keep, tail);
    window_ = keep = buffer_.get();
    p_ = window_ + pAt;
    end_ = window_ + tail;
    buffer_[tail] = '\0';
  }
  char* base = buffer_.get();
  size_t keepAt = static_cast<size_t>(keep - base);
  size_t tail = static_cast<size_t>(end_ - keep);
  size_t pAt = static_cast<size_t>(p_ - base);
  if (keepAt > 0) beforeWindow_ = keep[-1];
  if (tail == 0) {
    // Nothing to keep: memory the source lends becomes the window, all of
    // it at once.
    size_t lent = 0;
    if (const char* at = source_.Lend(static_cast<size_t>(-1), &lent)) {
      base_ += static_cast<long long>(keepAt);
      if (lent > 0) {
        lent_ = true;
        window_ = keep = p_ = at;
        end_ = at + lent;
        return true;
      }
      keep = p_ = end_ = base;
      *base = '\0';
      eof_ = true;
      return false;
    }
  }
  if (tail > capacity_ / 2) {
    // One token fills half the window: double it.
    size_t grown = capacity_ * 2;
    std::unique_ptr<char[]> bigger(new char[grown + 1]);
    std::memcpy(bigger.get(), keep, tail);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  } else if (keepAt > 0) {
    std::memmove(base, keep, tail);
  }
  base_ += static_cast<long long>(keepAt);
  base = buffer_.get();
  window_ = base;
  size_t got = 0;
  while (got == 0) {
    got = source_.Read(base + tail, capacity_ - tail);
    if (got == 0) break;
  }
  end_ = base + tail + got;
  *const_cast<char*>(end_) = '\0';
  p_ = base + (pAt - keepAt);
  keep = base;
  if (got == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

// Loops because one read may bring fewer bytes than asked for. On false the bytes that are left
// stay in place, followed by the NUL, so callers may still look at them. Pointers into the window
// taken before the call may be stale.
bool RibLexer::Need(size_t n) {
  while (static_cast<size_t>(end_ - p_) < n) {
    const char* keep = p_;
    if (!Refill(keep)) return false;
  }
  return true;
}

bool RibLexer::EndsInWindow() const {
  if (eof_) return true;
  for (const char* q = p_; q != end_; ++q) {
    if (!Is(*q, nameChar)) return true;
  }
  return false;
}

void RibLexer::SkipSpace() {
  for (;;) {
    while (p_ != end_ && Is(*p_, space)) {
      if (*p_ == '\n' || *p_ == '\r') CountLineEnd(p_);
      ++p_;
    }
    if (p_ != end_) return;
    const char* keep = p_;
    if (!Refill(keep)) return;
  }
}

// Used once the source is exhausted: giving up the remaining bytes makes the following call of
// Next report the end, not tokens made from half a value.
void RibLexer::CutShort(Token& token, const char* message) {
  p_ = end_;
  Fail(token, message);
}

void RibLexer::Fail(Token& token, std::string message) {
  token.kind = Kind::Error;
  token.text = std::move(message);
}

void RibLexer::FailOutsideValues(Token& token, std::string message) {
  Fail(token, std::move(message));
  token.outsideValues = true;
}

void RibLexer::Next(Token& token) {
  ReadToken(token);
  // A token that runs into the end of an input that failed (a cut gzip
  // stream, a read error) may be cut itself: it is never handed on as what
  // it seems to be.
  if (eof_ && p_ == end_ && token.kind != Kind::End && !source_.Failure().empty()) {
    // A name would begin a request of its own: the one before it stands.
    const bool name = token.kind == Kind::Name;
    Fail(token, "cut short where the input failed");
    token.outsideValues = name;
  }
}

void RibLexer::ReadToken(Token& token) {
  for (;;) {
    token.text.clear();
    token.binary = false;
    token.outsideValues = false;
    SkipSpace();
    token.line = line_;
    token.offset = Offset();
    if (p_ == end_) {
      token.kind = Kind::End;
      return;
    }
    unsigned c = Byte(p_);
    if (c >= 0x80) {
      token.binary = true;
      ReadBinary(token);
      // A definition gives no token: go on with the next.
      if (token.kind == Kind::End) continue;
      return;
    }
    switch (c) {
      case '[':
        ++p_;
        token.kind = Kind::ArrayBegin;
        return;
      case ']':
        ++p_;
        token.kind = Kind::ArrayEnd;
        return;
      case '"':
        ReadString(token);
        return;
      case '#':
        ReadComment(token);
        return;
      default:
        break;
    }
    if (Is(*p_, numberStart)) {
      ReadNumber(token);
    } else if (Is(*p_, nameStart)) {
      ReadName(token);
    } else {
      ReadBadBytes(token);
    }
    return;
  }
}

namespace {

// A byte no ASCII token starts with, outside strings and comments.
inline bool IsBadByte(char c) {
  unsigned u = static_cast<unsigned char>(c);
  return u < 0x80 && !Is(c, space | numberStart | nameStart) && c != '[' && c != ']' &&
         c != '"' && c != '#';
}

}  // namespace

// A run of bad bytes is one token: an input of garbage gives one message,
// not one per byte.
void RibLexer::ReadBadBytes(Token& token) {
  unsigned first = Byte(p_);
  unsigned long long count = 0;
  for (;;) {
    while (p_ != end_ && IsBadByte(*p_)) {
      ++p_;
      ++count;
    }
    if (p_ != end_) break;
    const char* keep = p_;
    if (!Refill(keep)) break;
  }
  if (count == 1) return FailOutsideValues(token, Printed("bad byte 0x%02X", first));
  FailOutsideValues(token, Printed("%llu bad bytes in a row, the first 0x%02X", count, first));
}

void RibLexer::ReadName(Token& token) {
  const char* start = p_;
  size_t passed = 0;  // bytes of a name too long to keep, passed over
  for (;;) {
    while (p_ != end_ && Is(*p_, nameChar)) ++p_;
    if (p_ != end_) break;
    if (static_cast<size_t>(p_ - start) > tokenLimit_) {
      passed += static_cast<size_t>(p_ - start);
      start = p_;
    }
    if (!Refill(start)) break;
  }
  // Lent memory is one window however long the name: its length is
  // checked here rather than where a refill would cut it.
  if (lent_ && static_cast<size_t>(p_ - start) > tokenLimit_) passed = 1;
  if (passed > 0) {
    return FailOutsideValues(
        token, "a name beyond the size limit of one request");
  }
  token.text.assign(start, p_);
  if (token.text == "inf" || token.text == "nan") {
    token.kind = Kind::Float;
    token.real = token.text[0] == 'i' ? std::numeric_limits<float>::infinity()
                                      : std::numeric_limits<float>::quiet_NaN();
    token.text.clear();
    return;
  }
  token.kind = Kind::Name;
}

void RibLexer::ReadNumber(Token& token) {
  for (;;) {
    Need(numberRoom);
    if (!EndsInWindow()) {
      const char* keep = p_;
      Refill(keep);
      continue;
    }
    RibNumber number;
    const char* end = ParseRibNumber(p_, &number);
    if (end == end_ && !eof_) {
      const char* keep = p_;
      Refill(keep);
      continue;
    }
    if (end != nullptr && Is(*end, nameStart)) {
      // 0x10, 1e, 2nd: letters right after a number make one bad token
      // of both, not a number and a request.
      const char* bad = p_;
      for (p_ = end; Is(*p_, nameChar);) ++p_;
      Fail(token, "bad number \"" + std::string(bad, p_) + "\"");
      return;
    }
    if (end != nullptr && number.tooLarge) {
      const char* bad = p_;
      p_ = end;
      Fail(token, "number " + std::string(bad, p_) + " beyond the range of a float");
      return;
    }
    if (end != nullptr) {
      p_ = end;
      token.kind = number.isInteger ? Kind::Integer : Kind::Float;
      token.integer = number.integer;
      token.real = number.real;
      return;
    }
    // A sign before inf or nan, as the writer prints negative ones.
    const char* word = p_ + 1;
    if ((*p_ == '-' || *p_ == '+') &&
        (std::strncmp(word, "inf", 3) == 0 || std::strncmp(word, "nan", 3) == 0) &&
        !Is(word[3], nameChar)) {
      float value = word[0] == 'i' ? std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::quiet_NaN();
      token.kind = Kind::Float;
      token.real = *p_ == '-' ? std::copysign(value, -1.0f) : value;
      p_ = word + 3;
      return;
    }
    const char* bad = p_;
    while (Is(*p_, nameChar)) ++p_;
    if (p_ == bad) ++p_;
    Fail(token, "bad number \"" + std::string(bad, p_) + "\"");
    return;
  }
}

void RibLexer::ReadString(Token& token) {
  ++p_;  // the opening quote
  std::string problem;
  std::string& text = token.text;
  bool tooLong = false;
  for (;;) {
    const char* run = p_;
    while (p_ != end_ && *p_ != '"' && *p_ != '\\' && *p_ != '\n' && *p_ != '\r' &&
           *p_ != '\0')
      ++p_;
    if (!tooLong && text.size() + static_cast<size_t>(p_ - run) > tokenLimit_) {
      // Too long to keep: read on to its end, keeping nothing.
      tooLong = true;
      if (problem.empty()) {
        problem = "a string beyond the size limit of one request";
      }
    }
    if (tooLong) {
      text.clear();
    } else {
      text.append(run, p_);
    }
    if (p_ == end_) {
      const char* keep = p_;
      if (Refill(keep)) continue;
      Fail(token, "unterminated string");
      return;
    }
    char c = *p_;
    if (c == '"') {
      ++p_;
      break;
    }
    if (c == '\n' || c == '\r') {
      CountLineEnd(p_);
      text += c;
      ++p_;
      continue;
    }
    if (c == '\0') {
      if (problem.empty()) problem = "NUL byte in a string";
      ++p_;
      continue;
    }
    if (!ReadEscape(text, problem)) {
      Fail(token, "unterminated string");
      return;
    }
  }
  if (!problem.empty()) {
    Fail(token, problem);
    return;
  }
  token.kind = Kind::String;
}

bool RibLexer::ReadEscape(std::string& text, std::string& problem) {
  Need(4);  // a backslash and up to three more bytes
  char e = p_[1];
  if (e == '\0' && p_ + 1 == end_) {
    p_ = end_;
    return false;
  }
  p_ += 2;
  switch (e) {
    case 'n':
      text += '\n';
      return true;
    case 't':
      text += '\t';
      return true;
    case 'r':
      text += '\r';
      return true;
    case 'b':
      text += '\b';
      return true;
    case 'f':
      text += '\f';
      return true;
    case '\\':
      text += '\\';
      return true;
    case '"':
      text += '"';
      return true;
    case '\n':  // a backslash before a line end joins the lines
      CountLineEnd(p_ - 1);
      return true;
    case '\r':
      CountLineEnd(p_ - 1);
      if (*p_ == '\n') CountLineEnd(p_++);  // CRLF
      return true;
    default:
      break;
  }
  if (e >= '0' && e <= '7') {
    const char* digits = p_ - 1;
    unsigned value = static_cast<unsigned>(e - '0');
    for (int i = 0; i < 2 && *p_ >= '0' && *p_ <= '7'; ++i, ++p_) {
      value = value * 8 + static_cast<unsigned>(*p_ - '0');
    }
    if (value == 0) {
      if (problem.empty()) problem = "escape \\0 in a string";
    } else if (value > 0xFF) {
      if (problem.empty()) {
        problem = "escape \\" + std::string(digits, p_) + " beyond a byte";
      }
    } else {
      text += static_cast<char>(value);
    }
  } else if (problem.empty()) {
    if (Is(e, nameChar)) {
      problem = std::string("unknown escape \\") + e;
    } else {
      problem = Printed("unknown escape \\ and byte 0x%02X", static_cast<unsigned char>(e));
    }
  }
  return true;
}

void RibLexer::ReadComment(Token& token) {
  Need(3);
  bool structure = p_[1] == '#';
  p_ += structure ? 2 : 1;
  if (!structure && *p_ == ' ') ++p_;
  bool tooLong = false;
  auto keep = [&](const char* from, const char* to) {
    if (token.text.size() + static_cast<size_t>(to - from) > tokenLimit_) tooLong = true;
    if (tooLong) {
      token.text.clear();
    } else {
      token.text.append(from, to);
    }
  };
  for (;;) {
    const char* run = p_;
    while (p_ != end_ && *p_ != '\n' && *p_ != '\r' && *p_ != '\0') ++p_;
    keep(run, p_);
    if (p_ == end_) {
      const char* from = p_;
      if (!Refill(from)) break;
      continue;
    }
    if (*p_ == '\n') break;
    if (*p_ == '\r') {
      // Text once an LF was met; before that a line end, unless an LF
      // follows it (CRLF: the comment keeps its CR and ends at the LF).
      if (!lineFeeds_) {
        Need(2);
        if (p_[1] != '\n') break;
      }
      keep(p_, p_ + 1);
      ++p_;
      continue;
    }
    ++p_;  // a NUL inside a comment is dropped
  }
  if (tooLong) return FailOutsideValues(token, "a comment beyond the size limit of one request");
  token.kind = structure ? Kind::Structure : Kind::Comment;
}

namespace {

// A request name a definition may give: a letter or underscore, then
// letters, digits and underscores, and not "inf" or "nan", which read as
// numbers. Anything else would be written out as something other than one
// request name.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || !Is(name[0], nameStart) || name == "inf" || name == "nan") return false;
  for (char c : name) {
    if (!Is(c, nameStart | digit)) return false;
  }
  return true;
}

}  // namespace

// The length bytes of the string: a NUL among them ends the string for
// every C reader, so it is an error, as in an ASCII string; so is a string
// longer than a request may be (passed over, nothing kept).
bool RibLexer::ReadBinaryString(size_t length, std::string& text, Token& token) {
  const bool keep = length <= tokenLimit_;
  bool nul = false;
  while (length > 0) {
    if (p_ == end_) {
      const char* from = p_;
      if (!Refill(from)) {
        Fail(token, "binary string cut short");
        return false;
      }
      continue;
    }
    size_t part = static_cast<size_t>(end_ - p_);
    if (part > length) part = length;
    if (!nul && std::memchr(p_, '\0', part) != nullptr) nul = true;
    if (keep) text.append(p_, part);
    p_ += part;
    length -= part;
  }
  if (!keep) {
    Fail(token, "a string beyond the size limit of one request");
    return false;
  }
  if (nul) {
    Fail(token, "NUL byte in a string");
    return false;
  }
  return true;
}

void RibLexer::ReadBinaryNumber(Token& token, unsigned c) {
  // An integer, or fixed point with 1 to 3 bytes after the point.
  int width = static_cast<int>(c & 3) + 1;
  int fraction = static_cast<int>((c >> 2) & 3);
  if (!Need(1 + static_cast<size_t>(width))) return CutShort(token, "binary number cut short");
  uint32_t bits = ReadUnsigned(p_ + 1, width);
  p_ += 1 + width;
  int shift = 32 - 8 * width;
  int32_t value = static_cast<int32_t>(bits << shift) >> shift;
  if (fraction == 0) {
    token.kind = Kind::Integer;
    token.integer = value;
    token.real = static_cast<RtFloat>(value);
  } else {
    token.kind = Kind::Float;
    token.real = static_cast<RtFloat>(static_cast<double>(value) / (1u << (8 * fraction)));
  }
}

void RibLexer::ReadBinaryStringToken(Token& token, unsigned c) {
  size_t length;
  if (c <= 0x9F) {  // a short string
    length = c - 0x90;
    ++p_;
  } else {  // its length in 1 to 4 bytes
    int width = static_cast<int>(c - 0xA0) + 1;
    if (!Need(1 + static_cast<size_t>(width)))
      return CutShort(token, "binary string length cut short");
    length = ReadUnsigned(p_ + 1, width);
    p_ += 1 + width;
  }
  if (ReadBinaryString(length, token.text, token)) token.kind = Kind::String;
}

void RibLexer::ReadBinaryDouble(Token& token) {
  if (!Need(9)) return CutShort(token, "binary double cut short");
  uint64_t bits = (static_cast<uint64_t>(ReadUnsigned(p_ + 1, 4)) << 32) | ReadUnsigned(p_ + 5, 4);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  p_ += 9;
  if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return Fail(token, Printed("double %g beyond the range of a float", value));
  }
  token.kind = Kind::Float;
  token.real = static_cast<RtFloat>(value);
}

// 0314 (a request code) or 0315/0316 (a string number), then the string it
// stands for, ASCII or binary. A definition gives no token: kind is End.
void RibLexer::ReadDefinition(Token& token, unsigned c) {
  bool request = c == 0xCC;
  int width = request ? 1 : static_cast<int>(c - 0xCD) + 1;
  if (!Need(1 + static_cast<size_t>(width))) return CutShort(token, "binary definition cut short");
  uint32_t number = ReadUnsigned(p_ + 1, width);
  p_ += 1 + width;
  SkipSpace();
  unsigned s = p_ == end_ ? 0 : Byte(p_);
  Token inner;
  if (s == '"') {
    ReadString(inner);
  } else if (s >= 0x90 && s <= 0xA3) {
    ReadBinaryStringToken(inner, s);
  } else {
    return FailOutsideValues(token, request ? "request definition without a name string"
                                            : "string definition without a string");
  }
  if (inner.kind != Kind::String) {
    // Cut short by the end of the input, it fails the request it is in,
    // which cannot be known to be whole.
    if (eof_ && p_ == end_) return Fail(token, inner.text);
    return FailOutsideValues(token, inner.text);
  }
  if (!request) {
    strings_[number] = std::move(inner.text);
    token.kind = Kind::End;
    return;
  }
  if (!IsIdentifier(inner.text)) {
    // The code stays undefined: its uses are reported as such.
    requests_.erase(static_cast<int>(number));
    // Quoted as a RIB string, so that quotes inside cannot end it early in
    // the message.
    std::string quoted;
    for (char byte : inner.text) {
      if (byte == '"' || byte == '\\') quoted += '\\';
      quoted += byte;
    }
    return FailOutsideValues(token, Printed("request code %u", number) + " defined as \"" +
                                        quoted + "\", which is no request name");
  }
  requests_[static_cast<int>(number)] = std::move(inner.text);
  token.kind = Kind::End;
}

void RibLexer::ReadBinary(Token& token) {
  unsigned c = Byte(p_);
  if (c <= 0x8F) return ReadBinaryNumber(token, c);
  if (c <= 0xA3) return ReadBinaryStringToken(token, c);
  if (c == 0xA4) {
    if (!Need(5)) return CutShort(token, "binary float cut short");
    token.kind = Kind::Float;
    token.real = ReadFloatBits(p_ + 1);
    p_ += 5;
    return;
  }
  if (c == 0xA5) return ReadBinaryDouble(token);
  if (c == 0xA6) {
    if (!Need(2)) return CutShort(token, "binary request code cut short");
    int code = static_cast<int>(Byte(p_ + 1));
    p_ += 2;
    auto found = requests_.find(code);
    if (found == requests_.end()) {
      return FailOutsideValues(token, Printed("undefined request code %u", code));
    }
    token.kind = Kind::Name;
    token.text = found->second;
    return;
  }
  if (c >= 0xC8 && c <= 0xCB) {  // a float array: its length, then the floats
    int width = static_cast<int>(c - 0xC8) + 1;
    if (!Need(1 + static_cast<size_t>(width)))
      return CutShort(token, "binary array length cut short");
    token.kind = Kind::FloatArray;
    token.count = ReadUnsigned(p_ + 1, width);
    p_ += 1 + width;
    return;
  }
  if (c >= 0xCC && c <= 0xCE) return ReadDefinition(token, c);
  if (c == 0xCF || c == 0xD0) {  // a defined string, by its number
    int width = static_cast<int>(c - 0xCF) + 1;
    if (!Need(1 + static_cast<size_t>(width)))
      return CutShort(token, "binary string number cut short");
    uint32_t number = ReadUnsigned(p_ + 1, width);
    p_ += 1 + width;
    auto found = strings_.find(number);
    if (found == strings_.end()) return Fail(token, Printed("undefined string number %u", number));
    token.kind = Kind::String;
    token.text = found->second;
    return;
  }
  ++p_;
  Fail(token, Printed("reserved binary code 0%o", c));
}

namespace {

// Reverses the four bytes of each of the n big-endian floats at from into
// to; from and to may be the same place.
void SwapFloats(const char* from, RtFloat* to, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  // Four at a time: swapping the bytes of each 16-bit half, then the two
  // halves of each 32-bit value, reverses every value's four bytes.
  for (; i + 4 <= n; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
  }
#endif
  for (; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, from + 4 * i, sizeof bits);
    bits = __builtin_bswap32(bits);
    std::memcpy(to + i, &bits, sizeof bits);
  }
}

// An array of at least this many bytes left when the window runs dry is
// read from the source straight into the floats, in pieces of the window's
// size, rather than through the window: one pass over its bytes fewer.
constexpr size_t directFloatBytes = 4096;

}  // namespace

bool RibLexer::ReadFloats(uint32_t count, RibFloats& out, std::string& error) {
  while (count > 0) {
    size_t whole = static_cast<size_t>(end_ - p_) / 4;
    if (whole == 0 && p_ == end_ && !eof_ && !lent_ && size_t{count} * 4 >= directFloatBytes) {
      // The window is used up: what follows goes into out, the window
      // starting again empty after it.
      char* base = buffer_.get();
      if (end_ > base) beforeWindow_ = end_[-1];
      base_ += static_cast<long long>(end_ - base);
      size_t piece = size_t{count} * 4 < capacity_ ? size_t{count} * 4 : capacity_;
      size_t at = out.size();
      size_t lent = 0;
      if (const char* from = source_.Lend(size_t{count} * 4, &lent)) {
        // Memory input: the floats are swapped from where they lie. Fewer
        // bytes than asked for means the input ends inside the array.
        size_t floats = lent / 4;
        out.resize(at + floats);
        SwapFloats(from, out.data() + at, floats);
        if (lent > 0) beforeWindow_ = from[lent - 1];
        base_ += static_cast<long long>(lent);
        p_ = end_ = base;
        *base = '\0';
        if (lent < size_t{count} * 4) eof_ = true;
        count -= static_cast<uint32_t>(floats);
        continue;
      }
      out.resize(at + piece / 4 + 1);  // room for a stray part of one more
      char* to = reinterpret_cast<char*>(out.data() + at);
      size_t got = 0;
      while (got == 0) {
        got = source_.Read(to, piece);
        if (got == 0) break;
      }
      size_t floats = got / 4;
      size_t stray = got % 4;
      SwapFloats(to, out.data() + at, floats);
      out.resize(at + floats);
      // The bytes of a float the piece cut off start the window.
      std::memcpy(base, to + 4 * floats, stray);
      if (got > stray) beforeWindow_ = to[got - stray - 1];
      base_ += static_cast<long long>(got - stray);
      p_ = base;
      end_ = base + stray;
      *const_cast<char*>(end_) = '\0';
      count -= static_cast<uint32_t>(floats);
      if (got == 0) eof_ = true;
      continue;
    }
    if (whole == 0) {
      const char* keep = p_;
      if (!Refill(keep)) {
        p_ = end_;
        error = "binary float array cut short";
        return false;
      }
      continue;
    }
    size_t part = whole < count ? whole : count;
    size_t at = out.size();
    out.resize(at + part);
    SwapFloats(p_, out.data() + at, part);
    p_ += 4 * part;
    count -= static_cast<uint32_t>(part);
  }
  return true;
}

bool RibLexer::SkipFloats(uint32_t count, std::string& error) {
  size_t left = size_t{count} * 4;
  while (left > 0) {
    if (p_ == end_) {
      const char* keep = p_;
      if (!Refill(keep)) {
        error = "binary float array cut short";
        return false;
      }
      continue;
    }
    size_t part = static_cast<size_t>(end_ - p_);
    if (part > left) part = left;
    p_ += part;
    left -= part;
  }
  return true;
}

void RibLexer::ReadNumbers(RibNumberSink& sink) {
  for (;;) {
    if (sink.ints->size() + sink.floats->size() > sink.room) return;
    if (!sink.isFloat && end_ - p_ >= 32) p_ = ReadIntegerRun(p_, end_, *sink.ints);
    while (p_ != end_ && Is(*p_, space)) {
      if (*p_ == '\n' || *p_ == '\r') CountLineEnd(p_);
      ++p_;
    }
    if (end_ - p_ < numberRoom && !eof_) {
      Need(numberRoom);
      continue;
    }
    if (!Is(*p_, numberStart)) return;
    if (end_ - p_ >= 32) {
      if (sink.isFloat) {
        const char* from = p_;
        p_ = ReadFloatRun(p_, end_, *sink.floats);
        if (p_ != from) continue;
      }
      bool integer;
      RtInt whole;
      RtFloat value;
      const char* end = ReadShortNumber(p_, &integer, &whole, &value);
      if (end != nullptr && !Is(*end, nameStart)) {
        if (integer) {
          sink.AddInteger(whole);
        } else {
          sink.AddFloat(value);
        }
        p_ = end;
        continue;
      }
    }
    if (!EndsInWindow()) {
      const char* keep = p_;
      Refill(keep);
      continue;
    }
    RibNumber number;
    const char* end = ParseRibNumber(p_, &number);
    if (end == nullptr) return;  // Next reports it, or reads -inf
    if (end == end_ && !eof_) {
      const char* keep = p_;
      Refill(keep);
      continue;
    }
    // Letters after it, or a value beyond a float: Next reports it.
    if (Is(*end, nameStart) || number.tooLarge) return;
    p_ = end;
    sink.Add(number);
  }
}

}  // namespace quastor
