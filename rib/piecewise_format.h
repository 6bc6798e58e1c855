// Formatting a printf format of any length without storage of its length.
#ifndef QUASTOR_RIB_PIECEWISE_FORMAT_H
#define QUASTOR_RIB_PIECEWISE_FORMAT_H

#include <cstdarg>  // va_list
#include <cstddef>  // size_t

namespace quastor {

// Receives each piece of formatted text, in order.
using PieceSink = void (*)(void* context, const char* text, size_t size);

// Formats format with args as vsnprintf does, conversion by conversion,
// handing the text to put in pieces: the literal runs and string arguments
// as they are, each other conversion formatted alone into a small buffer.
// Returns the length of the whole text, or -1 with errno set: EILSEQ for a
// wide character with no multibyte form, EINVAL for positional arguments
// ("%1$s"), which are not taken, ENOMEM for a conversion of a width or
// precision too large to format alone without memory. After -1, put may
// have been given part of the text.
long FormatInPieces(const char* format, va_list args, PieceSink put, void* context);

}  // namespace quastor

#endif  // QUASTOR_RIB_PIECEWISE_FORMAT_H
