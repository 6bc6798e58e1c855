// The parameter list writers: each token's declaration decides how many
// values follow it and in which form.
#include "rib/diagnostics.h"
#include "rib/output_buffer.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"

namespace quastor {
namespace {

// Class counts of a non-geometric list: every class gives one element set.
const ClassCounts unitClassCounts;

// Writes one parameter into the list's buffer: " \"token\" " and its
// values, as many as ValueCount gives for counts under the declaration the
// writer finds for token.
void PutParameter(OutputBuffer& buffer, RibWriter& writer, RtToken token, RtPointer value,
                  const ClassCounts& counts) {
  const bool binary = writer.binaryEncoding != 0;
  const Declaration* declaration = writer.FindDeclaration(token);
  if (declaration == nullptr) {
    const char* word;
    int length;
    if (token != nullptr && FindUnknownInlineWord(token, &word, &length)) {
      if (length == 0) {
        ReportWriterError("inline declaration \"%s\": no type\n", token);
      } else {
        ReportWriterError("inline declaration \"%s\": unknown word \"%.*s\"\n", token, length,
                          word);
      }
    }
    ReportWriterError("undeclared parameter \"%s\"\n", token ? token : "");
    return;
  }
  buffer.Put(' ');
  PutQuoted(buffer, token);
  buffer.Put(' ');
  if (ValuesPerElement(declaration->type) == 0) return;
  const RtInt count = ValueCount(*declaration, counts);
  switch (declaration->type) {
    case typeInteger:
      PutIntArray(buffer, static_cast<const RtInt*>(value), count);
      break;
    case typeString: {
      // Unlike WriteStringArray: single spaces between, none after the last.
      const RtString* strings = static_cast<const RtString*>(value);
      buffer.Put('[');
      for (RtInt i = 0; i < count; ++i) {
        if (i > 0) buffer.Put(' ');
        PutQuoted(buffer, strings[i]);
      }
      buffer.Put(']');
      break;
    }
    default:
      PutFloatArray(buffer, static_cast<const RtFloat*>(value), count, binary);
      break;
  }
}

void PutListHead(OutputBuffer& buffer, const char* text, RtInt number) {
  if (text != nullptr) {
    buffer.Put(' ');
    PutQuoted(buffer, text);
  }
  if (number > 0) {
    buffer.Put(' ');
    PutInteger(buffer, number);
  }
}

// The n parameters and the final newline.
void PutParameters(OutputBuffer& buffer, RibWriter& writer, RtInt n, const RtToken tokens[],
                   const RtPointer values[], const ClassCounts& counts) {
  for (RtInt i = 0; i < n; ++i) PutParameter(buffer, writer, tokens[i], values[i], counts);
  buffer.Put('\n');
}

}  // namespace

// Each list goes through one stack buffer, flushed before returning: a
// short shader list costs one write to the stream, a mesh a few per array.
void RibWriter::WriteParamList(const char* text, RtInt number, RtInt n, const RtToken tokens[],
                               const RtPointer values[]) {
  OutputBuffer buffer(*sink_);
  PutListHead(buffer, text, number);
  PutParameters(buffer, *this, n, tokens, values, unitClassCounts);
}

void RibWriter::WriteParamList(const char* text, RtInt number, const RtPointer pairs[]) {
  OutputBuffer buffer(*sink_);
  PutListHead(buffer, text, number);
  for (; pairs[0] != nullptr; pairs += 2) {
    PutParameter(buffer, *this, static_cast<RtToken>(pairs[0]), pairs[1], unitClassCounts);
  }
  buffer.Put('\n');
}

void RibWriter::WriteGeometryParamList(const ClassCounts& counts, RtInt n, const RtToken tokens[],
                                       const RtPointer values[]) {
  OutputBuffer buffer(*sink_);
  PutParameters(buffer, *this, n, tokens, values, counts);
}

void RibWriter::WriteGeometryParamList(const ClassCounts& counts, const RtPointer pairs[]) {
  OutputBuffer buffer(*sink_);
  for (; pairs[0] != nullptr; pairs += 2) {
    PutParameter(buffer, *this, static_cast<RtToken>(pairs[0]), pairs[1], counts);
  }
  buffer.Put('\n');
}

// The statement's head shares the list's buffer: a short statement is one
// write to the stream.
void RibWriter::WriteListStatement(const char* head, size_t headSize, const char* text,
                                   RtInt number, RtInt n, const RtToken tokens[],
                                   const RtPointer values[]) {
  OutputBuffer buffer(*sink_);
  buffer.Put(head, headSize);
  PutListHead(buffer, text, number);
  PutParameters(buffer, *this, n, tokens, values, unitClassCounts);
}

void RibWriter::WriteGeometryStatement(const char* head, size_t headSize, const RtFloat* numbers,
                                       int count, const ClassCounts& counts, RtInt n,
                                       const RtToken tokens[], const RtPointer values[]) {
  OutputBuffer buffer(*sink_);
  buffer.Put(head, headSize);
  PutFloatText(buffer, numbers, count);
  PutParameters(buffer, *this, n, tokens, values, counts);
}

// Face corners default to the varying count, as on patches and quadrics.
void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       RtInt n, const RtToken tokens[], const RtPointer values[]) {
  WriteGeometryParamList(ClassCounts{vertexCount, varyingCount, uniformCount, varyingCount}, n,
                         tokens, values);
}

void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       const RtPointer pairs[]) {
  WriteGeometryParamList(ClassCounts{vertexCount, varyingCount, uniformCount, varyingCount}, pairs);
}

}  // namespace quastor
