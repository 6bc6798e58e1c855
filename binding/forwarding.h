// What the Ri functions share to forward a call: the current context, and
// the report of its absence.
#ifndef QUASTOR_BINDING_FORWARDING_H
#define QUASTOR_BINDING_FORWARDING_H

#include "ri/context.h"

namespace quastor {

// The current context; set by RiBegin, RiEnd and RiContext only.
extern RenderContext* currentContext;

// The current context, or null after a severe report naming the caller
// (which ends the program unless it is counted as a repeat).
inline RenderContext* Current(const char* caller) {
  if (currentContext == nullptr) RiErrorPrint(RIE_NOTSTARTED, RIE_SEVERE, caller);
  return currentContext;
}

// The same with a report that has no detail line, as RiDeclare,
// RiTransformPoints and the four light source calls make it.
inline RenderContext* CurrentWithoutDetail() { return Current(nullptr); }

}  // namespace quastor

// The current context, or null after a severe report whose detail is the
// name of the Ri function this is written in.
#define QUASTOR_CURRENT_CONTEXT() ::quastor::Current(__func__)

#endif  // QUASTOR_BINDING_FORWARDING_H
