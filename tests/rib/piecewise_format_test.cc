// Formatting conversion by conversion gives vsnprintf's text.
#include "rib/piecewise_format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using quastor::FormatInPieces;

// Both results of one argument list: pieces and length come from FormatInPieces, expected from
// vsnprintf, so a test compares them without repeating the arguments.
struct Formatted {
  std::string pieces;
  long length;
  std::string expected;
};

// Receives each piece; context is the result string, so appending in call order rebuilds the text.
void Append(void* context, const char* text, size_t size) {
  static_cast<std::string*>(context)->append(text, size);
}

// The attribute makes the compiler check each call's arguments against its format, as for printf.
Formatted Both(const char* format, ...) __attribute__((format(printf, 1, 2)));
Formatted Both(const char* format, ...) {
  Formatted result;
  va_list args, again;
  va_start(args, format);
  // FormatInPieces consumes args, so the second formatter needs a copy taken before the first one
  // runs.
  va_copy(again, args);
  result.length = FormatInPieces(format, args, Append, &result.pieces);
  // Must hold the longest case, 3000 characters plus the terminator: vsnprintf returns the
  // untruncated length, and assign would read past a shorter buffer.
  char text[8192];
  const int length = std::vsnprintf(text, sizeof text, format, again);
  result.expected.assign(text, length > 0 ? static_cast<size_t>(length) : 0);
  va_end(again);
  va_end(args);
  return result;
}

TEST(FormatInPieces, SameTextAsVsnprintf) {
  // The %n case stores the number of characters output so far here, 2 after "ab"; -1 is no
  // possible count.
  int counted = -1;
  const std::string longText(3000, 'y');
  const Formatted cases[] = {
      Both("plain text"),
      Both("%s", ""),
      Both("%d %i %5d|%-5d|%05d %+d % d", 1, -2, 3, 4, 5, 6, 7),
      Both("%hhd %hd %ld %lld %jd %zu %td", static_cast<signed char>(-100),
           static_cast<short>(30000), -8L, 9LL, static_cast<intmax_t>(-10), static_cast<size_t>(11),
           static_cast<ptrdiff_t>(12)),
      Both("%o %x %X %#x %#o %u", 8u, 255u, 255u, 255u, 8u, 4000000000u),
      Both("%g %e %f %.3f %10.2e %-10g| %G %a", 0.1, 1e10, 3.5, 2.0 / 3, 12345.678, 1.5, 1e-20,
           1.0),
      Both("%Lg %*d %-*d| %.*f %*.*s|", 2.5L, 6, 7, 6, 7, 2, 3.14159, 8, 3, "abcdef"),
      Both("%*d|", -6, 7),
      Both("%.*f", -1, 2.5),
      Both("%s|%10s|%-10s|%.2s|%5.1s|", "abc", "abc", "abc", "abc", "abc"),
      Both("%s", longText.c_str()),
      Both("%c%c %5c|%-3c|", 'a', 'b', 'c', 'd'),
      Both("%ls|%5ls|%.2ls", L"wide", L"ab", L"wide"),
      Both("%% and %%%d%%", 5),
      Both("%2000d|", 1),
      Both("%.600f", 1.0 / 3),
      Both("ab%ncd", &counted),
  };
  for (const Formatted& c : cases) {
    SCOPED_TRACE(c.expected.substr(0, 80));
    EXPECT_EQ(c.expected, c.pieces);
    EXPECT_EQ(static_cast<long>(c.expected.size()), c.length);
  }
  EXPECT_EQ(2, counted);
}

TEST(FormatInPieces, PositionalArgumentsAreRefused) {
  // The 1$ form picks its argument by number; it is refused with -1 and EINVAL instead of a
  // length.
  const Formatted refused = Both("%1$d", 5);
  EXPECT_EQ(-1, refused.length);
  EXPECT_EQ(EINVAL, errno);
}

}  // namespace
