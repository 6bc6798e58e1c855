// The vararg form of every operation of one context, each calling the
// context's own V form: the pairs of a parameter list are collected in the
// form's frame, MotionBegin's times are read as doubles (and nothing is
// called if they cannot be stored), and ArchiveRecord hands its arguments to
// VArchiveRecord. Included, after defining QUASTOR_VARARG_CLASS as the
// context's class, in the one source file of that class that defines them;
// it may be included more than once. Private to the library.
#ifndef QUASTOR_VARARG_CLASS
#error "define QUASTOR_VARARG_CLASS before including common/vararg_forms.h"
#endif

#include <cstdarg>  // va_list, va_start, va_end

#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS
#include "common/vararg_lists.h"   // QUASTOR_COLLECT_PAIRS, MotionTimes

namespace quastor {

#define QUASTOR_VARARG_NONE(...)
#define QUASTOR_VARARG_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  Result QUASTOR_VARARG_CLASS::Name(QUASTOR_UNPAREN parameters, ...) {                            \
    QUASTOR_COLLECT_PAIRS(last);                                                                  \
    return Name##V(QUASTOR_UNPAREN arguments, n, tokens, values);                                 \
  }
QUASTOR_RI_OPERATIONS(QUASTOR_VARARG_NONE, QUASTOR_VARARG_PAIRS, QUASTOR_VARARG_NONE)
#undef QUASTOR_VARARG_PAIRS
#undef QUASTOR_VARARG_NONE

RtVoid QUASTOR_VARARG_CLASS::MotionBegin(RtInt n, ...) {
  va_list args;
  va_start(args, n);
  MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) MotionBeginV(n, times.Times());
}

RtVoid QUASTOR_VARARG_CLASS::ArchiveRecord(RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VArchiveRecord(type, format, args);
  va_end(args);
}

}  // namespace quastor

#undef QUASTOR_VARARG_CLASS
