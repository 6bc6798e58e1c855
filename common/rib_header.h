// The header line that opens a RIB stream, as a reader meets it.
#ifndef QUASTOR_COMMON_RIB_HEADER_H
#define QUASTOR_COMMON_RIB_HEADER_H

#include <cstring>  // strncmp

namespace quastor {

// Whether a comment read at byte offset of its input is the
// "##RenderMan RIB..." header line: a structure comment whose text (after
// the "##") starts with "RenderMan RIB", at the very start of the input
// only. A context that writes RIB writes its own header, so a copy drops
// this line; the same text later in a stream is an ordinary comment.
inline bool IsStreamHeader(bool structure, const char* text, long long offset) {
  return structure && offset == 0 && std::strncmp(text, "RenderMan RIB", 13) == 0;
}

}  // namespace quastor

#endif  // QUASTOR_COMMON_RIB_HEADER_H
