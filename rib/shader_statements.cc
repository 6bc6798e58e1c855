// Shaders, light sources and Illuminate.
#include <cstdint>  // intptr_t: handles as pointer-sized values; INT32_MAX
#include <cstring>  // strcmp, strlen: finding the given handle
#include <vector>   // the list without its handle

#include "symtab/tokens.h"  // InternToken: named handles

#include "rib/rib_writer.h"

namespace quastor {
namespace {

RtLightHandle ToLightHandle(RtInt handle) {
  return reinterpret_cast<RtLightHandle>(static_cast<intptr_t>(handle));
}

}  // namespace

#define QUASTOR_SHADER_STATEMENT(Kind)                                                     \
  RtVoid RibWriter::Kind##V(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) { \
    WriteListStatement(#Kind, StatementName(name), 0, n, tokens, values);                  \
  }

QUASTOR_SHADER_STATEMENT(Surface)
QUASTOR_SHADER_STATEMENT(Displacement)
QUASTOR_SHADER_STATEMENT(Atmosphere)
QUASTOR_SHADER_STATEMENT(Interior)
QUASTOR_SHADER_STATEMENT(Exterior)
QUASTOR_SHADER_STATEMENT(Imager)
#undef QUASTOR_SHADER_STATEMENT

// A "__handleid" pair among a list names the handle it is written with:
// a string (the bare token, or one declared "string") is written quoted, an
// integer (declared "int") as its number. Returns the pair's index, -1
// when there is none.
int RibWriter::FindGivenHandle(RtInt n, const RtToken tokens[], const RtPointer values[],
                               GivenHandle* handle) {
  static const RtToken handleToken = InternToken("__handleid");
  for (RtInt i = 0; i < n; ++i) {
    const char* token = tokens[i];
    if (token == nullptr || values[i] == nullptr) continue;
    if (std::strcmp(token, "__handleid") == 0) {
      handle->name = *static_cast<const RtString*>(values[i]);
      handle->named = true;
      return i;
    }
    const size_t length = std::strlen(token);
    if (length <= 11 || std::strcmp(token + length - 11, " __handleid") != 0) continue;
    const Declaration* declaration = FindDeclaration(token);
    if (declaration == nullptr || declaration->token != handleToken) continue;
    if (declaration->type == typeString) {
      handle->name = *static_cast<const RtString*>(values[i]);
      handle->named = true;
      return i;
    }
    if (declaration->type == typeInteger) {
      handle->number = *static_cast<const RtInt*>(values[i]);
      handle->named = false;
      return i;
    }
  }
  return -1;
}

RtPointer RibWriter::NameHandle(RtToken name) {
  RtToken interned = InternToken(StatementName(name));
  namedHandles_.insert(interned);
  return const_cast<char*>(interned);
}

// Writes head with its name and the given handle, then the list without the
// handle's pair, and returns the handle: the interned name, or the number.
RtPointer RibWriter::WriteGivenHandleStatement(const char* head, RtToken name, RtInt n,
                                               const RtToken tokens[], const RtPointer values[],
                                               int at, const GivenHandle& handle,
                                               RtInt* nextHandle) {
  std::vector<RtToken> otherTokens;
  std::vector<RtPointer> otherValues;
  for (RtInt i = 0; i < n; ++i) {
    if (i == at) continue;
    otherTokens.push_back(tokens[i]);
    otherValues.push_back(values[i]);
  }
  const RtInt others = static_cast<RtInt>(otherTokens.size());
  WriteText(head);
  if (name != nullptr) WriteFormatted(" \"%s\"", name);
  if (handle.named) {
    WriteFormatted(" \"%s\"", handle.name);
  } else {
    WriteFormatted(" %d", handle.number);
  }
  WriteParamList(nullptr, 0, others, otherTokens.data(), otherValues.data());
  if (handle.named) return NameHandle(handle.name);
  // A later handle of this writer's own never repeats a given number.
  if (handle.number >= *nextHandle && handle.number < INT32_MAX) *nextHandle = handle.number + 1;
  return reinterpret_cast<RtPointer>(static_cast<intptr_t>(handle.number));
}

// Light sources and area light sources share one handle count; the handle
// written is the handle returned, unless the list gives one ("__handleid").
RtLightHandle RibWriter::LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  GivenHandle given;
  const int at = FindGivenHandle(n, tokens, values, &given);
  if (at >= 0) {
    return WriteGivenHandleStatement("LightSource", StatementName(name), n, tokens, values, at,
                                     given, &nextLightHandle);
  }
  WriteListStatement("LightSource", StatementName(name), nextLightHandle, n, tokens, values);
  return ToLightHandle(nextLightHandle++);
}

RtLightHandle RibWriter::AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                          RtPointer values[]) {
  GivenHandle given;
  const int at = FindGivenHandle(n, tokens, values, &given);
  if (at >= 0) {
    return WriteGivenHandleStatement("AreaLightSource", StatementName(name), n, tokens, values,
                                     at, given, &nextLightHandle);
  }
  WriteListStatement("AreaLightSource", StatementName(name), nextLightHandle, n, tokens, values);
  return ToLightHandle(nextLightHandle++);
}

// A handle this writer gave out as a name is written quoted; any other as
// its number, whether or not this writer issued it.
RtVoid RibWriter::Illuminate(RtLightHandle light, RtBoolean onoff) {
  if (namedHandles_.count(light) != 0) {
    WriteFormatted("Illuminate \"%s\" %d\n", static_cast<const char*>(light),
                   static_cast<int>(onoff));
    return;
  }
  WriteFormatted("Illuminate %ld %d\n",
                 static_cast<long>(static_cast<RtInt>(reinterpret_cast<intptr_t>(light))),
                 static_cast<int>(onoff));
}

}  // namespace quastor
