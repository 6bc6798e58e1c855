// Proof, when compiled, that ri/context.h, written out as the documented
// interface, and the table of operations in common/ri_operations.h list the
// same operations: every row names a member of RenderContext of exactly the
// row's type, and a class that overrides every row and nothing else is not
// abstract, so no pure operation of RenderContext is missing from the table.
// (An operation added to RenderContext with a body of its own would not be
// noticed; every operation there is pure.) Nothing here is run.
#include <type_traits>  // is_same, is_abstract

#include "common/ri_operations.h"
#include "ri/context.h"

// The format attributes of ArchiveRecord and VArchiveRecord are not part of
// a type; comparing the types drops them, which is what is wanted here.
#pragma GCC diagnostic ignored "-Wignored-attributes"

namespace quastor {
namespace {

#define QUASTOR_CHECK_OP(Result, Name, request, binding, replay, parameters, arguments)         \
  static_assert(                                                                                \
      std::is_same<decltype(&RenderContext::Name), Result(RenderContext::*) parameters>::value, \
      "RenderContext::" #Name " differs from its row");
#define QUASTOR_CHECK_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  static_assert(std::is_same<decltype(&RenderContext::Name),                                     \
                             Result (RenderContext::*)(QUASTOR_UNPAREN parameters, ...)>::value, \
                "RenderContext::" #Name " differs from its row");                                \
  static_assert(std::is_same<decltype(&RenderContext::Name##V),                                  \
                             Result (RenderContext::*)(QUASTOR_UNPAREN parameters, RtInt,        \
                                                       RtToken*, RtPointer*)>::value,            \
                "RenderContext::" #Name "V differs from its row");
#define QUASTOR_CHECK_VARARGS(Result, Name, VName, request, binding, replay, last, parameters,   \
                              arguments, more, moreArguments, attributes, vAttributes)           \
  static_assert(std::is_same<decltype(&RenderContext::Name),                                     \
                             Result (RenderContext::*)(QUASTOR_UNPAREN parameters, ...)>::value, \
                "RenderContext::" #Name " differs from its row");                                \
  static_assert(std::is_same<decltype(&RenderContext::VName),                                    \
                             Result (RenderContext::*)(QUASTOR_UNPAREN parameters,               \
                                                       QUASTOR_UNPAREN more)>::value,            \
                "RenderContext::" #VName " differs from its row");
QUASTOR_RI_OPERATIONS(QUASTOR_CHECK_OP, QUASTOR_CHECK_PAIRS, QUASTOR_CHECK_VARARGS)
#undef QUASTOR_CHECK_VARARGS
#undef QUASTOR_CHECK_PAIRS
#undef QUASTOR_CHECK_OP

// Overrides every row; "override" fails for a row RenderContext lacks.
class EveryRow final : public RenderContext {
 public:
#define QUASTOR_ROW_OP(Result, Name, request, binding, replay, parameters, arguments) \
  Result Name parameters override;
#define QUASTOR_ROW_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  Result Name(QUASTOR_UNPAREN parameters, ...) override;                                       \
  Result Name##V(QUASTOR_UNPAREN parameters, RtInt, RtToken[], RtPointer[]) override;
#define QUASTOR_ROW_VARARGS(Result, Name, VName, request, binding, replay, last, parameters, \
                            arguments, more, moreArguments, attributes, vAttributes)         \
  Result Name(QUASTOR_UNPAREN parameters, ...) override;                                     \
  Result VName(QUASTOR_UNPAREN parameters, QUASTOR_UNPAREN more) override;
  QUASTOR_RI_OPERATIONS(QUASTOR_ROW_OP, QUASTOR_ROW_PAIRS, QUASTOR_ROW_VARARGS)
#undef QUASTOR_ROW_VARARGS
#undef QUASTOR_ROW_PAIRS
#undef QUASTOR_ROW_OP
};

static_assert(!std::is_abstract<EveryRow>::value,
              "RenderContext has a pure operation that no row of the table lists");

}  // namespace
}  // namespace quastor
