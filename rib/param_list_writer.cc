// The parameter list writers: each token's declaration decides how many
// values follow it and in which form.
#include <cstdint>  // INT32_MAX
#include <cstdio>   // fprintf, stderr: undeclared parameters

#include "rib/output_buffer.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"

namespace quastor {
namespace {

// Values per element of each type code; 0 for the types written without
// values: mpoint, and 0, the code of a type word that was not recognised.
int ValuesPerElement(int type) {
  switch (type) {
    case typeFloat:
    case typeInteger:
    case typeString:
      return 1;
    case typePoint:
    case typeColor:
    case typeVector:
    case typeNormal:
      return 3;
    case typeHpoint:
      return 4;
    case typeMatrix:
      return 16;
    default:
      return 0;
  }
}

// Class counts of a non-geometric list: every class gives one element set.
constexpr RtInt unitClassCounts[] = {1, 1, 1, 1, 1};

// Writes one parameter into the list's buffer: " \"token\" " and its
// values, the element count being the declared array length times the count
// of its storage class. classCounts is indexed by storage class code.
void PutParameter(OutputBuffer& buffer, bool binary, RtToken token, RtPointer value,
                  const RtInt classCounts[]) {
  const Declaration* declaration = token ? LookupDeclaration(token) : nullptr;
  if (declaration == nullptr) {
    std::fprintf(stderr, "libquastor error: undeclared parameter \"%s\"\n", token ? token : "");
    return;
  }
  buffer.Put(' ');
  PutQuoted(buffer, token);
  buffer.Put(' ');
  int perElement = ValuesPerElement(declaration->type);
  if (perElement == 0) return;
  long long elements =
      static_cast<long long>(classCounts[declaration->storageClass]) * declaration->count;
  long long count = elements * perElement;
  if (count < 0) count = 0;
  if (count > INT32_MAX) count = INT32_MAX;
  switch (declaration->type) {
    case typeInteger:
      PutIntArray(buffer, static_cast<const RtInt*>(value), static_cast<RtInt>(count));
      break;
    case typeString: {
      // Unlike WriteStringArray: single spaces between, none after the last.
      const RtString* strings = static_cast<const RtString*>(value);
      buffer.Put('[');
      for (long long i = 0; i < count; ++i) {
        if (i > 0) buffer.Put(' ');
        PutQuoted(buffer, strings[i]);
      }
      buffer.Put(']');
      break;
    }
    default:
      PutFloatArray(buffer, static_cast<const RtFloat*>(value), static_cast<RtInt>(count), binary);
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

}  // namespace

// Each list goes through one stack buffer, flushed before returning: a
// short shader list costs one write to the stream, a mesh a few per array.
void RibWriter::WriteParamList(const char* text, RtInt number, RtInt n, const RtToken tokens[],
                               const RtPointer values[]) {
  OutputBuffer buffer(stream);
  PutListHead(buffer, text, number);
  for (RtInt i = 0; i < n; ++i) {
    PutParameter(buffer, binaryEncoding != 0, tokens[i], values[i], unitClassCounts);
  }
  buffer.Put('\n');
}

void RibWriter::WriteParamList(const char* text, RtInt number, const RtPointer pairs[]) {
  OutputBuffer buffer(stream);
  PutListHead(buffer, text, number);
  for (; pairs[0] != nullptr; pairs += 2) {
    PutParameter(buffer, binaryEncoding != 0, static_cast<RtToken>(pairs[0]), pairs[1],
                 unitClassCounts);
  }
  buffer.Put('\n');
}

void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       RtInt n, const RtToken tokens[], const RtPointer values[]) {
  const RtInt classCounts[] = {1, 1, uniformCount, varyingCount, vertexCount};
  OutputBuffer buffer(stream);
  for (RtInt i = 0; i < n; ++i) {
    PutParameter(buffer, binaryEncoding != 0, tokens[i], values[i], classCounts);
  }
  buffer.Put('\n');
}

void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       const RtPointer pairs[]) {
  const RtInt classCounts[] = {1, 1, uniformCount, varyingCount, vertexCount};
  OutputBuffer buffer(stream);
  for (; pairs[0] != nullptr; pairs += 2) {
    PutParameter(buffer, binaryEncoding != 0, static_cast<RtToken>(pairs[0]), pairs[1],
                 classCounts);
  }
  buffer.Put('\n');
}

}  // namespace quastor
