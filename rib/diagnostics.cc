/*
 * Prints prefixed printf-style messages on standard error, the variadic form handing its arguments
 * to the va_list one.
 */
#include "rib/diagnostics.h"

#include <cstdarg>  // va_list
#include <cstdio>   // fputs, vfprintf, stderr

namespace quastor {

void ReportWriterError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ReportWriterErrorV(format, args);
  va_end(args);
}

void ReportWriterErrorV(const char* format, va_list args) {
  std::fputs("libquastor error: ", stderr);
  // This uses up args: afterwards the caller may only va_end it.
  std::vfprintf(stderr, format, args);
}

}  // namespace quastor
