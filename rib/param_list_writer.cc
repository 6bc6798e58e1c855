// The parameter list writers: each token's declaration decides how many
// values follow it and in which form.
#include <cstdint>  // INT32_MAX: the largest array

#include "rib/diagnostics.h"
#include "rib/float_format.h"
#include "rib/output_buffer.h"
#include "rib/plain_text.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"

namespace quastor {
namespace {

// Class counts of a non-geometric list: every class gives one element set.
const ClassCounts unitClassCounts;

// ValueCount holds its result at INT32_MAX, and the class counts are held
// there too: a parameter that reaches it may need more values than one
// array holds, and writing INT32_MAX of them would cut its last element.
// Such a parameter is left out, with a message and RIE_LIMIT, before any of
// its values is read. Returns whether it is (always, for a declaration with
// values).
bool TooManyValues(RtToken token, const Declaration& declaration, const ClassCounts& counts) {
  if (ValuesPerElement(declaration.type) == 0) return false;
  Declaration single(declaration.token, declaration.token);
  single.storageClass = declaration.storageClass;
  single.type = typeFloat;
  single.count = 1;
  const long long elements = ValueCount(single, counts);
  const long long needed = elements * declaration.count * ValuesPerElement(declaration.type);
  ReportWriterError(
      "parameter \"%s\" needs %s%lld values, more than an array holds (%d): left out\n", token,
      elements == INT32_MAX ? "at least " : "", needed, INT32_MAX - 1);
  RiLastError = RIE_LIMIT;
  return true;
}

// Longest text copied in one piece with the bytes around it; longer ones
// go through the general writers, which may hand the buffer on midway.
constexpr int maxOnePieceText = 256;
static_assert(maxOnePieceText <= maxShortCopy, "names in one piece are short copies");

// " \"token\" ": a token whose length FindParameter knew, without
// escapes, in one copy.
inline void PutParameterName(OutputBuffer& buffer, const char* token, int plainLength) {
  if (plainLength >= 0 && plainLength <= maxOnePieceText) {
    char* out = buffer.Reserve(plainLength + 4);
    out[0] = ' ';
    out[1] = '"';
    CopyBytes(out + 2, token, static_cast<size_t>(plainLength));
    out[plainLength + 2] = '"';
    out[plainLength + 3] = ' ';
    buffer.Commit(plainLength + 4);
    return;
  }
  buffer.Put(' ');
  PutQuoted(buffer, token);
  buffer.Put(' ');
}

// Reports a parameter without a declaration. Apart, as every error path
// here, so that the usual parameter needs no registers saved for it.
__attribute__((noinline)) void ReportUndeclared(RtToken token) {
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
}

// PutParameter for a declared token, piece by piece: any type, count and
// encoding.
__attribute__((noinline)) void PutParameterInParts(OutputBuffer& buffer, RibWriter& writer,
                                                   RtToken token, RtPointer value,
                                                   const ClassCounts& counts,
                                                   const Declaration& declaration, RtInt count,
                                                   int plainLength) {
  if (count == INT32_MAX && TooManyValues(token, declaration, counts)) return;
  PutParameterName(buffer, token, plainLength);
  if (ValuesPerElement(declaration.type) == 0) return;
  switch (declaration.type) {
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
      PutFloatArray(buffer, static_cast<const RtFloat*>(value), count, writer.binaryEncoding);
      break;
  }
}

// The most values of an ASCII float parameter written with its name in one
// piece: a colour, a point, a matrix.
constexpr RtInt fewParameterValues = 16;
// Room one such parameter takes: " \"name\" [" and its values' text.
constexpr size_t shortParameterRoom =
    maxOnePieceText + 4 + FloatGListRoom(fewParameterValues) + 1;

// Whether the parameter of declaration, with count values and a name of
// plainLength, goes in one piece: a plain name, a few floats (a count above
// 0 has values per element, so the type has values), ASCII.
inline bool IsShortParameter(const Declaration& declaration, RtInt count, int plainLength) {
  return count > 0 && count <= fewParameterValues && plainLength >= 0 &&
         plainLength <= maxOnePieceText && declaration.type != typeInteger &&
         declaration.type != typeString;
}

// Writes such a parameter at out, " \"Ka\" [0.5]", and returns its end.
inline char* PutShortParameter(char* out, RtToken token, int plainLength, RtPointer value,
                               RtInt count) {
  const size_t n = static_cast<size_t>(count);
  const size_t name = static_cast<size_t>(plainLength);
  out[0] = ' ';
  out[1] = '"';
  CopyShortBytes(out + 2, token, name);
  out[name + 2] = '"';
  out[name + 3] = ' ';
  // " a b c" after the name's space, its own first space made the bracket.
  const size_t size =
      name + 4 + FormatFloatGList(static_cast<const RtFloat*>(value), n, out + name + 4);
  out[name + 4] = '[';
  out[size] = ']';
  return out + size + 1;
}

// Writes one parameter into the list's buffer: " \"token\" " and its
// values, as many as ValueCount gives for counts under the declaration the
// writer finds for token.
inline void PutParameter(OutputBuffer& buffer, RibWriter& writer, RtToken token, RtPointer value,
                         const ClassCounts& counts) {
  const RibWriter::FoundParameter found = writer.FindParameter(token);
  const Declaration* declaration = found.declaration;
  const int plainLength = found.plainLength;
  if (declaration == nullptr) {
    ReportUndeclared(token);
    return;
  }
  const RtInt count = ValueCount(*declaration, counts);
  if (!writer.binaryEncoding && IsShortParameter(*declaration, count, plainLength)) {
    char* out = buffer.Reserve(static_cast<int>(shortParameterRoom));
    buffer.Commit(static_cast<int>(PutShortParameter(out, token, plainLength, value, count) - out));
    return;
  }
  PutParameterInParts(buffer, writer, token, value, counts, *declaration, count, plainLength);
}

// A short statement, the usual one, is written in one piece through a
// pointer of its own into the sink's buffer, when the room left holds its
// longest form: its head, name or numbers, and shortParameterRoom for each
// of up to shortListPairs parameters, and the newline.
constexpr RtInt shortListPairs = 8;
constexpr RtInt fewHeadNumbers = 16;
static_assert(2 * maxOnePieceText + 3 + FloatGListRoom(fewHeadNumbers) +
                      shortListPairs * shortParameterRoom + 1 <=
                  OutputSink::bufferSize,
              "a short statement fits a buffer");

inline bool HasRoom(const OutputSink& sink, size_t size, RtInt n) {
  return static_cast<size_t>(sink.end - sink.cur) >=
         size + static_cast<size_t>(n > 0 ? n : 0) * shortParameterRoom + 1;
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

// The rest of a short statement from its first parameter that does not go
// in one piece, the parameter at i, piece by piece through a buffer from
// out on: that parameter with the declaration already found for it (null
// when there is none), count and plainLength as found with it, then the
// parameters after it and the newline. Its lookup, which may have failed
// for want of memory, is not made again.
__attribute__((noinline)) void EndStatementInParts(OutputSink& sink, char* out, RibWriter& writer,
                                                   RtInt i, RtInt n, const RtToken tokens[],
                                                   const RtPointer values[],
                                                   const ClassCounts& counts,
                                                   const Declaration* declaration, RtInt count,
                                                   int plainLength) {
  sink.cur = out;
  OutputBuffer buffer(sink);
  if (declaration == nullptr) {
    ReportUndeclared(tokens[i]);
  } else {
    PutParameterInParts(buffer, writer, tokens[i], values[i], counts, *declaration, count,
                        plainLength);
  }
  PutParameters(buffer, writer, n - i - 1, tokens + i + 1, values + i + 1, counts);
}

// Ends a statement written up to out in the sink's buffer: the newline,
// and the call.
inline void EndLine(OutputSink& sink, char* out) {
  *out++ = '\n';
  sink.cur = out;
  if (sink.handsEveryCall) sink.EndCall();
}

// Writes a statement's n > 0 parameters and its newline at out, in the
// sink's buffer with room for a short statement, and ends the call. The
// values of each parameter are counted for counts, or, when it is null (a
// list of one element set per class), are those found with its token. Each
// short parameter goes in one piece through out; from the first that is
// not, the rest go piece by piece (EndStatementInParts).
__attribute__((noinline)) void EndWithParameters(RibWriter& writer, char* out, RtInt n,
                                                 const RtToken tokens[], const RtPointer values[],
                                                 const ClassCounts* counts) {
  for (RtInt i = 0; i < n; ++i) {
    const RibWriter::FoundParameter found = writer.FindParameter(tokens[i]);
    const Declaration* declaration = found.declaration;
    const int plainLength = found.plainLength;
    RtInt count = found.setValues;
    if (declaration != nullptr && counts != nullptr) count = ValueCount(*declaration, *counts);
    if (declaration == nullptr || !IsShortParameter(*declaration, count, plainLength)) {
      EndStatementInParts(writer.Sink(), out, writer, i, n, tokens, values,
                          counts != nullptr ? *counts : unitClassCounts, declaration, count,
                          plainLength);
      return;
    }
    out = PutShortParameter(out, tokens[i], plainLength, values[i], count);
  }
  EndLine(writer.Sink(), out);
}

// The same for any n: a statement without parameters ends here.
inline void EndShortStatement(RibWriter& writer, char* out, RtInt n, const RtToken tokens[],
                              const RtPointer values[], const ClassCounts* counts) {
  if (n > 0) {
    EndWithParameters(writer, out, n, tokens, values, counts);
  } else {
    EndLine(writer.Sink(), out);
  }
}

// WriteListStatement piece by piece through a buffer: any name, number,
// list and encoding.
__attribute__((noinline)) void WriteListStatementInParts(RibWriter& writer, const char* head,
                                                         size_t headSize, const char* text,
                                                         RtInt number, RtInt n,
                                                         const RtToken tokens[],
                                                         const RtPointer values[]) {
  OutputBuffer buffer(writer.Sink());
  const size_t run = text != nullptr ? PlainLength(text) : 0;
  if (text != nullptr && text[run] == '\0' && headSize <= maxOnePieceText &&
      run <= maxOnePieceText) {
    // Head and name in one copy.
    const int size = static_cast<int>(headSize + run + 3);
    char* out = buffer.Reserve(size);
    CopyBytes(out, head, headSize);
    out[headSize] = ' ';
    out[headSize + 1] = '"';
    CopyBytes(out + headSize + 2, text, run);
    out[headSize + run + 2] = '"';
    buffer.Commit(size);
    PutListHead(buffer, nullptr, number);
  } else {
    buffer.Put(head, headSize);
    PutListHead(buffer, text, number);
  }
  PutParameters(buffer, writer, n, tokens, values, unitClassCounts);
}

// WriteGeometryStatement piece by piece through a buffer: any head, numbers,
// list and encoding.
__attribute__((noinline)) void WriteGeometryStatementInParts(
    RibWriter& writer, const char* head, size_t headSize, const RtFloat* numbers, int count,
    const ClassCounts& counts, RtInt n, const RtToken tokens[], const RtPointer values[]) {
  OutputBuffer buffer(writer.Sink());
  PutHeadAndFloatText(buffer, head, headSize, numbers, count);
  PutParameters(buffer, writer, n, tokens, values, counts);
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

void RibWriter::WriteGeometryParamList(const ClassCounts& counts, RtInt n, const RtToken tokens[],
                                       const RtPointer values[]) {
  OutputBuffer buffer(*sink_);
  PutParameters(buffer, *this, n, tokens, values, counts);
}

// The statement's head shares the list's buffer: a short statement is one
// write to the stream. The usual one, a plain name and parameters that go
// in one piece, takes the path at the top; everything else is written
// piece by piece by a function of its own, so that the usual one saves no
// registers for it.
void RibWriter::WriteListStatement(const char* head, size_t headSize, const char* text,
                                   RtInt number, RtInt n, const RtToken tokens[],
                                   const RtPointer values[]) {
  OutputSink& sink = *sink_;
  if (text != nullptr && number <= 0 && n <= shortListPairs && !binaryEncoding &&
      headSize <= maxOnePieceText && HasRoom(sink, headSize + maxOnePieceText + 3, n)) {
    // Head and name, the usual shader or option name, in one copy.
    const size_t run = PlainLength(text);
    if (text[run] == '\0' && run <= maxOnePieceText) {
      char* out = sink.cur;
      CopyShortBytes(out, head, headSize);
      out[headSize] = ' ';
      out[headSize + 1] = '"';
      CopyShortBytes(out + headSize + 2, text, run);
      out[headSize + run + 2] = '"';
      EndShortStatement(*this, out + headSize + run + 3, n, tokens, values, nullptr);
      return;
    }
  }
  WriteListStatementInParts(*this, head, headSize, text, number, n, tokens, values);
}

void RibWriter::WriteGeometryStatement(const char* head, size_t headSize, const RtFloat* numbers,
                                       int count, const ClassCounts& counts, RtInt n,
                                       const RtToken tokens[], const RtPointer values[]) {
  OutputSink& sink = *sink_;
  if (headSize <= maxOnePieceText && count <= fewHeadNumbers && n <= shortListPairs &&
      !binaryEncoding &&
      HasRoom(sink, headSize + FloatGListRoom(count > 0 ? static_cast<size_t>(count) : 0), n)) {
    char* out = sink.cur;
    CopyShortBytes(out, head, headSize);
    out += headSize;
    if (count > 0) out += FormatFloatGList(numbers, static_cast<size_t>(count), out);
    EndShortStatement(*this, out, n, tokens, values, &counts);
    return;
  }
  WriteGeometryStatementInParts(*this, head, headSize, numbers, count, counts, n, tokens, values);
}

}  // namespace quastor
