// The parameter list writers: each token's declaration decides how many
// values follow it and in which form.
#include <cstdint>  // INT32_MAX
#include <cstdio>   // fprintf, stderr: undeclared parameters

#include "rib/rib_writer.h"
#include "symtab/declarations.h"

namespace quastor {
namespace {

// Values per element of each type code; 0 for the types written without
// values (mpoint and the codes the parser never produces).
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

}  // namespace

// Writes one parameter: " \"token\" " and its values, the element count
// being the declared array length times the count of its storage class.
// classCounts is indexed by storage class code.
void RibWriter::WriteParameter(RtToken token, RtPointer value, const RtInt classCounts[]) {
  const Declaration* declaration = token ? LookupDeclaration(token) : nullptr;
  if (declaration == nullptr) {
    std::fprintf(stderr, "libquastor error: undeclared parameter \"%s\"\n", token ? token : "");
    return;
  }
  WriteText(" ");
  WriteQuoted(token);
  WriteText(" ");
  int perElement = ValuesPerElement(declaration->type);
  if (perElement == 0) return;
  long long elements = static_cast<long long>(classCounts[declaration->storageClass]) *
                       declaration->count;
  long long count = elements * perElement;
  if (count < 0) count = 0;
  if (count > INT32_MAX) count = INT32_MAX;
  switch (declaration->type) {
    case typeInteger:
      WriteIntArray(static_cast<const RtInt*>(value), static_cast<RtInt>(count));
      break;
    case typeString: {
      // Unlike WriteStringArray: single spaces between, none after the last.
      const RtString* strings = static_cast<const RtString*>(value);
      WriteText("[");
      for (long long i = 0; i < count; ++i) {
        if (i > 0) WriteText(" ");
        WriteQuoted(strings[i]);
      }
      WriteText("]");
      break;
    }
    default:
      WriteFloatArray(static_cast<const RtFloat*>(value), static_cast<RtInt>(count));
      break;
  }
}

void RibWriter::WriteParamList(const char* text, RtInt number, RtInt n, const RtToken tokens[],
                               const RtPointer values[]) {
  if (text != nullptr) {
    WriteText(" ");
    WriteQuoted(text);
  }
  if (number > 0) WriteFormatted(" %d", number);
  for (RtInt i = 0; i < n; ++i) WriteParameter(tokens[i], values[i], unitClassCounts);
  WriteText("\n");
}

void RibWriter::WriteParamList(const char* text, RtInt number, const RtPointer pairs[]) {
  if (text != nullptr) {
    WriteText(" ");
    WriteQuoted(text);
  }
  if (number > 0) WriteFormatted(" %d", number);
  for (; pairs[0] != nullptr; pairs += 2) {
    WriteParameter(static_cast<RtToken>(pairs[0]), pairs[1], unitClassCounts);
  }
  WriteText("\n");
}

void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       RtInt n, const RtToken tokens[], const RtPointer values[]) {
  const RtInt classCounts[] = {1, 1, uniformCount, varyingCount, vertexCount};
  for (RtInt i = 0; i < n; ++i) WriteParameter(tokens[i], values[i], classCounts);
  WriteText("\n");
}

void RibWriter::WriteGeometryParamList(RtInt vertexCount, RtInt varyingCount, RtInt uniformCount,
                                       const RtPointer pairs[]) {
  const RtInt classCounts[] = {1, 1, uniformCount, varyingCount, vertexCount};
  for (; pairs[0] != nullptr; pairs += 2) {
    WriteParameter(static_cast<RtToken>(pairs[0]), pairs[1], classCounts);
  }
  WriteText("\n");
}

}  // namespace quastor
