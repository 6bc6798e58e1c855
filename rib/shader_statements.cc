// Shaders, light sources and Illuminate.
#include <cstdint>  // intptr_t: handles as pointer-sized values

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

// Light sources and area light sources share one handle count; the handle
// written is the handle returned.
RtLightHandle RibWriter::LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("LightSource", StatementName(name), nextLightHandle, n, tokens, values);
  return ToLightHandle(nextLightHandle++);
}

RtLightHandle RibWriter::AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                          RtPointer values[]) {
  WriteListStatement("AreaLightSource", StatementName(name), nextLightHandle, n, tokens, values);
  return ToLightHandle(nextLightHandle++);
}

// Any handle is written as its number, whether or not this writer issued it.
RtVoid RibWriter::Illuminate(RtLightHandle light, RtBoolean onoff) {
  WriteFormatted("Illuminate %ld %d\n",
                 static_cast<long>(static_cast<RtInt>(reinterpret_cast<intptr_t>(light))),
                 static_cast<int>(onoff));
}

}  // namespace quastor
