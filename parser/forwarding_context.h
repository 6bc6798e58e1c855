// quastor::ForwardingContext: a RenderContext that hands every operation to
// another context, the base of a filter. Override the operations to change
// or drop and leave the rest:
//
//   class DropSurfaces : public quastor::ForwardingContext {
//    public:
//     using ForwardingContext::ForwardingContext;
//     RtVoid SurfaceV(RtToken, RtInt, RtToken[], RtPointer[]) override {}
//   };
//
// Each vararg operation collects its arguments and calls this context's own
// V form (ArchiveRecord its VArchiveRecord), so overriding the V form covers
// both; the vararg forms are defined in the library, which reads pairs
// and times as the writer does. Handles are the target's.
#ifndef QUASTOR_PARSER_FORWARDING_CONTEXT_H
#define QUASTOR_PARSER_FORWARDING_CONTEXT_H

#include <cstdarg>  // va_list: the vararg operations

#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS
#include "ri/context.h"

namespace quastor {

class ForwardingContext : public RenderContext {
 public:
  explicit ForwardingContext(RenderContext& target) : target_(target) {}

  // Every operation hands its arguments to the same operation of the
  // target and returns its result; the vararg forms and the V forms of
  // MotionBegin and ArchiveRecord are defined in the library.
#define QUASTOR_FORWARD_OP(Result, Name, request, binding, replay, parameters, arguments) \
  Result Name parameters override { return target_.Name arguments; }
#define QUASTOR_FORWARD_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  Result Name(QUASTOR_UNPAREN parameters, ...) override;                                           \
  Result Name##V(QUASTOR_UNPAREN parameters, RtInt n, RtToken tokens[], RtPointer values[])        \
      override {                                                                                   \
    return target_.Name##V(QUASTOR_UNPAREN arguments, n, tokens, values);                          \
  }
  QUASTOR_RI_OPERATIONS(QUASTOR_FORWARD_OP, QUASTOR_FORWARD_PAIRS, QUASTOR_OVERRIDE_VARARGS)
#undef QUASTOR_FORWARD_PAIRS
#undef QUASTOR_FORWARD_OP

 protected:
  // Protected so that overrides can reach the target directly. A call on target_ skips this
  // object's own overrides, which suits extra operations that a filter inserts, while an
  // unqualified call goes through them again. Being a reference, it cannot be pointed at another
  // context later.
  RenderContext& target_;
};

}  // namespace quastor

#endif  // QUASTOR_PARSER_FORWARDING_CONTEXT_H
