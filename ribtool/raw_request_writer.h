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
// float arrays as "%g" text or binary floats. As text, a float whose text
// would read back as an integer (a whole number, or 1.0000011 written "1")
// gets ".0" after it, alone or in an array that no declaration types whose
// values all read so, so that converting the output again gives the same
// bytes. An array that follows a declared token (by Declare or inline) takes
// the declaration's type: integers after a float-typed token are written as
// floats, and floats after an integer token as integers when they are, or in
// text read back as, whole numbers. Every value given is written, whatever
// the declaration's count.
void WriteRawRequest(RibWriter& writer, const RawRequest& request);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RAW_REQUEST_WRITER_H
