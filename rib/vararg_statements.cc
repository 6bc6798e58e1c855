// The vararg form of every writer operation that takes a parameter list:
// it collects the pairs that follow its fixed arguments in its own frame and
// calls its V form with them, so that both forms write the same statement.
// The statement files hold the V forms. MotionBegin reads its times the
// same way.
#include <cstdarg>  // va_list, va_start, va_end: MotionBegin's times

#include "common/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, QUASTOR_PAIRS_OPERATIONS, MotionTimes
#include "rib/rib_writer.h"

namespace quastor {

// Defines the vararg form Operation with the parameters given (ending in
// "..."), whose pairs follow the parameter named last; it calls OperationV
// with the fixed arguments listed after it and returns what that returns.
#define QUASTOR_PAIRS_FORM(Result, Operation, last, parameters, ...) \
  Result RibWriter::Operation parameters {                           \
    QUASTOR_COLLECT_PAIRS(last);                                     \
    return Operation##V(__VA_ARGS__, n, tokens, values);             \
  }

QUASTOR_PAIRS_OPERATIONS(QUASTOR_PAIRS_FORM)

#undef QUASTOR_PAIRS_FORM

// ---- Motion ------------------------------------------------------------------

RtVoid RibWriter::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) MotionBeginV(n, times.Times());
}

}  // namespace quastor
