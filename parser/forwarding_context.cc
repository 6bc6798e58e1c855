// The vararg forms of ForwardingContext, which call this context's own V
// form as the writer's do, and the V forms of MotionBegin and ArchiveRecord,
// which hand their arguments to the target.
#include "parser/forwarding_context.h"

#define QUASTOR_VARARG_CLASS ForwardingContext
#include "common/vararg_forms.h"

namespace quastor {

RtVoid ForwardingContext::MotionBeginV(RtInt n, RtFloat times[]) { target_.MotionBeginV(n, times); }

RtVoid ForwardingContext::VArchiveRecord(RtToken type, const char* format, va_list args) {
  target_.VArchiveRecord(type, format, args);
}

}  // namespace quastor
