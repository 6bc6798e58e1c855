// What "quastor-rib convert" and "print" share: replaying RIB inputs into a
// RibWriter so that nothing of them is lost.
#ifndef QUASTOR_RIBTOOL_RIB_COPY_H
#define QUASTOR_RIBTOOL_RIB_COPY_H

#include <cstdio>  // FILE

#include "rib/rib_writer.h"
#include "ribtool/indenting_context.h"

namespace quastor {

// One input: an open stream and the name messages give it; or, where file
// is null, size bytes at data, which the parser reads where they lie.
struct RibInput {
  FILE* file;
  const char* name;
  const void* data = nullptr;
  size_t size = 0;
};

// Parses each input in order into writer, or through printer (which forwards
// to writer) when printer is not null. Comments and structure comments are
// written as they came, requests the context has no operation for through
// WriteRawRequest, but for one whose name (given by a binary definition)
// would not read back as that name: it is left out, with a message, and
// counts as an error. Each input's own header (a "##RenderMan RIB-Structure
// 1.0" line before anything else of it, and "version" requests) is dropped:
// the writer wrote its own. "rib" options (Option "rib" ...) are written as
// requests and leave the writer's encoding as it is. Parser messages go to
// errors, among them every parameter value beyond the class counts, which
// the writer cannot write. Returns the number of errors found.
int CopyRib(RibWriter& writer, IndentingContext* printer, const RibInput* inputs, int count,
            FILE* errors);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RIB_COPY_H
