/*
 * Walks a printf format once from left to right and hands its text to a sink as it goes, so the
 * whole result is never held in one place. Literal runs and narrow strings go out straight from
 * the caller's memory, wide strings one converted character at a time. The numeric, character,
 * pointer and %m conversions are rebuilt as a small directive and given to snprintf with a single
 * argument. One va_list serves the whole walk, so each conversion must take its arguments in order
 * and with the right types: star width, star precision, then the value. A running total of the
 * bytes handed on becomes the result and is what %n stores.
 */
#include "rib/piecewise_format.h"

#include <cerrno>   // errno, EINVAL, EILSEQ, ENOMEM
#include <climits>  // MB_LEN_MAX
#include <cstddef>  // ptrdiff_t
#include <cstdint>  // intmax_t, uintmax_t
#include <cstdio>   // snprintf
#include <cstdlib>  // malloc, free
#include <cstring>  // strlen, memchr
#include <cwchar>   // wint_t, wcrtomb, mbstate_t

namespace quastor {
namespace {

// The length modifiers as parsed; "q" is folded into ll and "Z" into z, so later switches need no
// cases for them.
enum class Length { none, hh, h, l, ll, j, z, t, L };

// Room for a conversion formatted alone; one with a larger width or
// precision is formatted into memory of its length.
constexpr int pieceRoom = 512;

// Writes count spaces in chunks, so a huge width needs no buffer of its size; sizeof spaces - 1
// leaves out the terminating NUL.
void Pad(PieceSink put, void* context, size_t count) {
  static const char spaces[] = "                                ";
  for (; count > 0;) {
    const size_t part = count < sizeof spaces - 1 ? count : sizeof spaces - 1;
    put(context, spaces, part);
    count -= part;
  }
}

// The multibyte form of a wide string, at most limit bytes of it (no
// partial character), handed on if put is not null; returns its length, or
// -1 (EILSEQ).
long WideString(const wchar_t* text, size_t limit, PieceSink put, void* context) {
  // The shift state carries over from one character to the next, as stateful encodings require.
  std::mbstate_t state{};
  size_t length = 0;
  for (; *text != L'\0'; ++text) {
    char bytes[MB_LEN_MAX];
    const size_t size = std::wcrtomb(bytes, *text, &state);
    if (size == static_cast<size_t>(-1)) {
      errno = EILSEQ;
      return -1;
    }
    // A character goes out whole or not at all: with a limit of 4 and two three-byte characters,
    // only the first is kept and 3 is returned.
    if (length + size > limit) break;
    if (put != nullptr) put(context, bytes, size);
    length += size;
  }
  return static_cast<long>(length);
}

// directive (one conversion, its width and precision written out) with one
// argument, as snprintf formats it; returns its length or -1.
template <typename T>
long FormatOne(const char* directive, T value, PieceSink put, void* context) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char piece[pieceRoom];
  // snprintf returns the full length even when it cuts the text short, so this first try also
  // measures what the slow path must allocate.
  const int length = std::snprintf(piece, sizeof piece, directive, value);
  if (length < 0) return -1;
  // The NUL needs a place too: 511 characters still fit the 512 bytes, 512 do not.
  if (length < pieceRoom) {
    put(context, piece, static_cast<size_t>(length));
    return length;
  }
  char* whole = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
  if (whole == nullptr) {
    errno = ENOMEM;
    return -1;
  }
  std::snprintf(whole, static_cast<size_t>(length) + 1, directive, value);
#pragma GCC diagnostic pop
  put(context, whole, static_cast<size_t>(length));
  std::free(whole);
  return length;
}

}  // namespace

// Each turn of the loop hands on one literal run, then parses and formats one conversion; the only
// normal exits are at the end of the format.
long FormatInPieces(const char* format, va_list args, PieceSink put, void* context) {
  long total = 0;
  for (const char* p = format;;) {
    const char* run = p;
    while (*p != '\0' && *p != '%') ++p;
    if (p > run) put(context, run, static_cast<size_t>(p - run));
    total += p - run;
    if (*p == '\0') return total;

    // One conversion: %, flags, width, precision, length, conversion.
    const char* const start = p++;
    const char* flagsStart = p;
    while (*p != '\0' && std::strchr("-+ #0'I", *p) != nullptr) ++p;
    const size_t flagCount = static_cast<size_t>(p - flagsStart);
    bool left = std::memchr(flagsStart, '-', flagCount) != nullptr;
    // A precision of -1 means none was given, which differs from 0: "%.0f" and "%f" print
    // different text.
    long width = -1, precision = -1;
    if (*p == '*') {
      const int given = va_arg(args, int);
      // A negative star width asks for left alignment: -8 becomes width 8 with left set. The cast
      // comes before the negation so that, where long is wider than int, the lowest int can be
      // negated.
      if (given < 0) left = true;
      width = given < 0 ? -static_cast<long>(given) : given;
      ++p;
    } else {
      for (width = 0; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
      // Digits followed by "$" are an argument position, not a width; this shows only once the
      // digits have been read.
      if (*p == '$') {
        errno = EINVAL;
        return -1;
      }
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        const int given = va_arg(args, int);
        // A negative star precision counts as none given.
        precision = given < 0 ? -1 : given;
        ++p;
      } else {
        // A "." without digits leaves the precision at 0.
        for (precision = 0; *p >= '0' && *p <= '9'; ++p) precision = precision * 10 + (*p - '0');
      }
    }
    Length length = Length::none;
    // The doubled letters are tested before the single ones; otherwise "hh" would be read as h and
    // its second h taken for the conversion.
    if (p[0] == 'h' && p[1] == 'h') {
      length = Length::hh, p += 2;
    } else if (p[0] == 'l' && p[1] == 'l') {
      length = Length::ll, p += 2;
    } else if (*p == 'h') {
      length = Length::h, ++p;
    } else if (*p == 'l') {
      length = Length::l, ++p;
    } else if (*p == 'q') {
      length = Length::ll, ++p;
    } else if (*p == 'j') {
      length = Length::j, ++p;
    } else if (*p == 'z' || *p == 'Z') {
      length = Length::z, ++p;
    } else if (*p == 't') {
      length = Length::t, ++p;
    } else if (*p == 'L') {
      length = Length::L, ++p;
    }
    const char conversion = *p;
    if (conversion == '\0') {
      // A lone "%" at the end is written as it is.
      put(context, start, static_cast<size_t>(p - start));
      return total + (p - start);
    }
    ++p;

    // Strings are handed on as they are, padded to their width.
    if (conversion == 's' || conversion == 'S') {
      long size;
      if (conversion == 'S' || length == Length::l) {
        const wchar_t* text = va_arg(args, const wchar_t*);
        if (text == nullptr) text = L"(null)";
        const size_t limit = precision >= 0 ? static_cast<size_t>(precision) : ~size_t{0};
        // A first pass with no sink only measures, because right alignment needs the padding
        // before the text. An inconvertible character found here also fails before any of this
        // string goes out.
        size = WideString(text, limit, nullptr, nullptr);
        if (size < 0) return -1;
        if (!left && width > size) Pad(put, context, static_cast<size_t>(width - size));
        WideString(text, limit, put, context);
      } else {
        const char* text = va_arg(args, const char*);
        // With a precision below 6 a null string gives nothing rather than a cut "(null)".
        if (text == nullptr) text = precision < 0 || precision >= 6 ? "(null)" : "";
        // The precision is checked before the byte is read, so a string with a precision need not
        // end in a NUL.
        size_t n = 0;
        while ((precision < 0 || n < static_cast<size_t>(precision)) && text[n] != '\0') ++n;
        size = static_cast<long>(n);
        if (!left && width > size) Pad(put, context, static_cast<size_t>(width - size));
        put(context, text, n);
      }
      if (left && width > size) Pad(put, context, static_cast<size_t>(width - size));
      // Padding is counted here, not in Pad: 4 bytes in a width of 10 add 10.
      total += width > size ? width : size;
      continue;
    }
    if (conversion == '%') {
      put(context, "%", 1);
      ++total;
      continue;
    }
    // Writes no text; the length modifier selects the type of integer that receives the count so
    // far.
    if (conversion == 'n') {
      void* where = va_arg(args, void*);
      switch (length) {
        case Length::hh:
          *static_cast<signed char*>(where) = static_cast<signed char>(total);
          break;
        case Length::h:
          *static_cast<short*>(where) = static_cast<short>(total);
          break;
        case Length::l:
          *static_cast<long*>(where) = total;
          break;
        case Length::ll:
          *static_cast<long long*>(where) = total;
          break;
        case Length::j:
          *static_cast<intmax_t*>(where) = total;
          break;
        case Length::z:
          *static_cast<size_t*>(where) = static_cast<size_t>(total);
          break;
        case Length::t:
          *static_cast<ptrdiff_t*>(where) = total;
          break;
        default:
          *static_cast<int*>(where) = static_cast<int>(total);
          break;
      }
      continue;
    }

    // Any other conversion alone, its width and precision written out, with
    // its argument of the type its length names.
    char directive[64];
    const char* lengthText = "";
    switch (length) {
      case Length::hh:
        lengthText = "hh";
        break;
      case Length::h:
        lengthText = "h";
        break;
      case Length::l:
        lengthText = "l";
        break;
      case Length::ll:
        lengthText = "ll";
        break;
      case Length::j:
        lengthText = "j";
        break;
      case Length::z:
        lengthText = "z";
        break;
      case Length::t:
        lengthText = "t";
        break;
      case Length::L:
        lengthText = "L";
        break;
      case Length::none:
        break;
    }
    // A left alignment that came from a negative star width has no "-" among the flags, so one is
    // added: "%*.*ld" with -8 and 3 becomes "%-8.3ld".
    int at = std::snprintf(directive, sizeof directive, "%%%.*s%s", static_cast<int>(flagCount), flagsStart,
                           left && std::memchr(flagsStart, '-', flagCount) == nullptr ? "-" : "");
    if (width > 0)
      at += std::snprintf(directive + at, sizeof directive - static_cast<size_t>(at), "%ld", width);
    // Unlike a width of 0, a precision of 0 is written out, since it changes the result.
    if (precision >= 0) {
      at += std::snprintf(directive + at, sizeof directive - static_cast<size_t>(at), ".%ld", precision);
    }
    std::snprintf(directive + at, sizeof directive - static_cast<size_t>(at), "%s%c", lengthText, conversion);

    long written;
    switch (conversion) {
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        switch (length) {
          case Length::l:
            written = FormatOne(directive, va_arg(args, long), put, context);
            break;
          case Length::ll:
            written = FormatOne(directive, va_arg(args, long long), put, context);
            break;
          case Length::j:
            written = FormatOne(directive, va_arg(args, intmax_t), put, context);
            break;
          case Length::z:
            written = FormatOne(directive, va_arg(args, size_t), put, context);
            break;
          case Length::t:
            written = FormatOne(directive, va_arg(args, ptrdiff_t), put, context);
            break;
          // char and short arguments arrive promoted to int, so hh and h are fetched as int too;
          // the modifier kept in the directive makes snprintf narrow the value.
          default:
            written = FormatOne(directive, va_arg(args, int), put, context);
            break;
        }
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // A float arrives promoted to double, so only L needs another type.
        written = length == Length::L ? FormatOne(directive, va_arg(args, long double), put, context)
                                      : FormatOne(directive, va_arg(args, double), put, context);
        break;
      case 'c':
      case 'C':
        written = length == Length::l || conversion == 'C'
                      ? FormatOne(directive, va_arg(args, wint_t), put, context)
                      : FormatOne(directive, va_arg(args, int), put, context);
        break;
      case 'p':
        written = FormatOne(directive, va_arg(args, void*), put, context);
        break;
      case 'm':
        // %m prints the message for errno and takes nothing from args; the 0 merely fills
        // FormatOne's value parameter.
        written = FormatOne(directive, 0, put, context);
        break;
      // The argument type of an unknown conversion cannot be told, so the arguments after it could
      // not be read reliably either.
      default:
        errno = EINVAL;
        return -1;
    }
    if (written < 0) return -1;
    total += written;
  }
}

}  // namespace quastor
