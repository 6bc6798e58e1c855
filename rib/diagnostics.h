// The writer's own diagnostics on standard error.
#ifndef QUASTOR_RIB_DIAGNOSTICS_H
#define QUASTOR_RIB_DIAGNOSTICS_H

#include <cstdarg>  // va_list

namespace quastor {

// Prints "libquastor error: " and the formatted text on standard error. The
// text brings its own newline: a few messages end without one. These
// messages never pass through an error handler and never stop the writer.
void ReportWriterError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportWriterErrorV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace quastor

#endif  // QUASTOR_RIB_DIAGNOSTICS_H
