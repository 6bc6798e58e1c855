// The header line that opens a RIB stream, as a reader meets it.
#ifndef QUASTOR_COMMON_RIB_HEADER_H
#define QUASTOR_COMMON_RIB_HEADER_H

#include <cstring>  // strcmp

namespace quastor {

// Whether a comment is the header line a writing context writes itself,
// "##RenderMan RIB-Structure 1.0": that structure comment exactly, met
// before anything else of its input (atStart). A copy drops it, as its
// writer wrote its own; any other header (an entity's "... 1.0 Entity", an
// older version's) and the same text later in a stream are kept as
// ordinary comments, so nothing of them is lost.
inline bool IsStreamHeader(bool structure, const char* text, bool atStart) {
  return structure && atStart && std::strcmp(text, "RenderMan RIB-Structure 1.0") == 0;
}

}  // namespace quastor

#endif  // QUASTOR_COMMON_RIB_HEADER_H
