// NullContext: a RenderContext whose operations do nothing, so that a
// benchmark of the parser measures the parser alone. Light and object
// handles count from 1; Declare returns the name; TransformPoints null.
#ifndef QUASTOR_BENCH_NULL_CONTEXT_H
#define QUASTOR_BENCH_NULL_CONTEXT_H

#include <cstdint>      // intptr_t: handles
#include <type_traits>  // is_same, is_void: Result

#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS
#include "ri/context.h"

namespace quastor {
namespace bench {

class NullContext final : public RenderContext {
 public:
#define QUASTOR_NULL_OP(Result, Name, request, binding, replay, parameters, arguments) \
  Result Name parameters override { return Nothing<Result> arguments; }
#define QUASTOR_NULL_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  Result Name(QUASTOR_UNPAREN parameters, ...) override { return Nothing<Result> arguments; }   \
  Result Name##V(QUASTOR_UNPAREN parameters, RtInt, RtToken[], RtPointer[]) override {          \
    return Nothing<Result> arguments;                                                           \
  }
#define QUASTOR_NULL_VARARGS(Result, Name, VName, request, binding, replay, last, parameters, \
                             arguments, more, moreArguments, attributes, vAttributes)         \
  Result Name(QUASTOR_UNPAREN parameters, ...) override { return Nothing<Result> arguments; } \
  Result VName(QUASTOR_UNPAREN parameters, QUASTOR_UNPAREN more) override {                   \
    return Nothing<Result>(QUASTOR_UNPAREN arguments, QUASTOR_UNPAREN moreArguments);         \
  }
  QUASTOR_RI_OPERATIONS(QUASTOR_NULL_OP, QUASTOR_NULL_PAIRS, QUASTOR_NULL_VARARGS)
#undef QUASTOR_NULL_VARARGS
#undef QUASTOR_NULL_PAIRS
#undef QUASTOR_NULL_OP

 private:
  // What an operation returns, told by its result type: nothing, a new
  // handle, the name declared, or null points.
  template <typename Result, typename... Arguments>
  Result Nothing(Arguments... arguments) {
    if constexpr (std::is_same<Result, RtPointer>::value) {
      (static_cast<void>(arguments), ...);
      return reinterpret_cast<RtPointer>(++handles);
    } else if constexpr (std::is_same<Result, RtToken>::value) {
      return FirstOf(arguments...);
    } else if constexpr (std::is_same<Result, RtPoint*>::value) {
      (static_cast<void>(arguments), ...);
      return nullptr;
    } else {
      static_assert(std::is_void<Result>::value, "an operation with a result not provided for");
      (static_cast<void>(arguments), ...);
    }
  }
  template <typename T, typename... Rest>
  static T FirstOf(T first, Rest...) {
    return first;
  }

  // The number of handles given out so far, lights and objects together. It is never reset, not
  // even by FrameEnd or WorldEnd, so handles stay distinct for the life of the context. An
  // intptr_t converts to a pointer without a change of width.
  intptr_t handles = 0;
};

}  // namespace bench
}  // namespace quastor

#endif  // QUASTOR_BENCH_NULL_CONTEXT_H
