// Writes a request the parser handed on raw (one the context has no
// operation for) through a RibWriter, so that converting a stream keeps it.
#ifndef QUASTOR_RIBTOOL_RAW_REQUEST_WRITER_H
#define QUASTOR_RIBTOOL_RAW_REQUEST_WRITER_H

#include "parser/rib_parser.h"  // RawRequest
#include "rib/rib_writer.h"

namespace quastor {

// Writes request as one statement in the writer's encoding: the name, then
// each argument after a space, then a newline. Values look as the writer's
// parameter lists write them: integers as text, strings quoted with the RIB
// escapes, string arrays as ["a" "b"], integer arrays as [1 2 ], floats and
// float arrays as "%g" text or binary floats (a text array that no
// declaration types and whose values all read as integers, such as [1 0],
// with a decimal point after its first value, so that it reads back as
// floats). An array that follows a
// declared token (by Declare or inline) takes the declaration's type:
// integers after a float-typed token are written as floats, and floats that
// are all whole numbers after an integer token as integers (in text, too
// floats whose "%g" text reads back as whole numbers, as those numbers). Every value
// given is written, whatever the declaration's count.
void WriteRawRequest(RibWriter& writer, const RawRequest& request);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RAW_REQUEST_WRITER_H
