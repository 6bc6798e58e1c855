// The vararg forms of ForwardingContext: those that read token/value pairs
// or motion times collect them in their own frame, as the writer's vararg
// forms do, and call this context's V form with them; ArchiveRecord calls
// VArchiveRecord.
#include "parser/forwarding_context.h"

#include <cstdarg>  // va_list, va_start, va_end: MotionBegin's times

#include "common/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, QUASTOR_PAIRS_OPERATIONS, MotionTimes

namespace quastor {

// Defines the vararg form Operation with the parameters given (ending in
// "..."), whose pairs follow the parameter named last; it calls OperationV
// with the fixed arguments listed after it and returns what that returns.
#define QUASTOR_FORWARD_PAIRS(Result, Operation, last, parameters, ...) \
  Result ForwardingContext::Operation parameters {                      \
    QUASTOR_COLLECT_PAIRS(last);                                        \
    return Operation##V(__VA_ARGS__, n, tokens, values);                \
  }

QUASTOR_PAIRS_OPERATIONS(QUASTOR_FORWARD_PAIRS)
#undef QUASTOR_FORWARD_PAIRS

RtVoid ForwardingContext::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) MotionBeginV(n, times.Times());
}

RtVoid ForwardingContext::ArchiveRecord(RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VArchiveRecord(type, format, args);
  va_end(args);
}

RtVoid ForwardingContext::VArchiveRecord(RtToken type, const char* format, va_list args) {
  target_.VArchiveRecord(type, format, args);
}

}  // namespace quastor
