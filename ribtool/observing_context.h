// ObservingContext: a RenderContext that hands every operation on to
// another context, or to none, first telling its subclass which request
// arrives. The tool's printer and checker are built on it.
#ifndef QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H
#define QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H

#include <cstdint>      // uintptr_t: handles made up without a target
#include <tuple>        // make_tuple, get: Unforwarded
#include <type_traits>  // is_same, is_void: Unforwarded

#include "common/ri_operations.h"  // QUASTOR_OVERRIDE_OPERATIONS
#include "ri/context.h"

namespace quastor {

class ObservingContext : public RenderContext {
 public:
  // target may be null: then nothing is forwarded, and the operations with
  // a result return what a context of their own would: a new handle for
  // each light and object, the points unchanged, the declared token.
  explicit ObservingContext(RenderContext* target) : target_(target) {}
  // Hands what comes from now on to target (null: to none).
  void SetTarget(RenderContext* target) { target_ = target; }

  QUASTOR_OVERRIDE_OPERATIONS

 protected:
  // Called before each operation is handed on, with the name of its RIB
  // request ("Surface" for SurfaceV and Surface alike) and its parameter
  // list's tokens (0 and null for an operation without one). A vararg form
  // reaches it once, through its V form.
  virtual void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) = 0;

 private:
  RtPointer NewHandle() { return reinterpret_cast<RtPointer>(++handlesGiven_); }
  // What an operation returns when there is no target, told by its result
  // type: nothing; a new handle (light sources and objects); the points
  // unchanged (TransformPoints, whose last argument they are); the token
  // declared (Declare).
  template <typename Result, typename... Arguments>
  Result Unforwarded(Arguments... arguments) {
    if constexpr (std::is_same<Result, RtPointer>::value) {
      (static_cast<void>(arguments), ...);
      return NewHandle();
    } else if constexpr (std::is_same<Result, RtPoint*>::value) {
      return std::get<sizeof...(arguments) - 1>(std::make_tuple(arguments...));
    } else if constexpr (std::is_same<Result, RtToken>::value) {
      return DeclareHere(arguments...);
    } else {
      static_assert(std::is_void<Result>::value, "an operation with a result not provided for");
      (static_cast<void>(arguments), ...);
    }
  }
  // What a writer's Declare does to the declaration table, without writing.
  static RtToken DeclareHere(const char* name, const char* declaration);

  // Not owned: the class declares no destructor to delete it, so whoever passes it in keeps it
  // alive as long as operations arrive here. It may be null, so it has to be checked before use.
  RenderContext* target_;
  // One counter for lights and objects alike, so a handle of one kind doesn't equal one of the
  // other: light, object, light get 1, 2 and 3. The count belongs to this object; two contexts can
  // give out equal handles.
  uintptr_t handlesGiven_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_OBSERVING_CONTEXT_H
