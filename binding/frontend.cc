// The Ri functions: context management, the "rib" options, and forwarding of
// every call to the current context. Calls with a parameter list collect
// their pairs into two arrays in their own frame and reach the V operation.
// All but a few are made from the table of operations; those written out
// here are marked "own" there.
#include <new>  // nothrow

#include "binding/forwarding.h"
#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS
#include "common/vararg_lists.h"   // QUASTOR_COLLECT_PAIRS, MotionTimes
#include "ri/context.h"
#include "ri/ri.h"
#include "rib/diagnostics.h"  // ReportWriterError: RiBegin without memory
#include "rib/rib_writer.h"   // RiBegin's context, the "rib" options

namespace quastor {

RenderContext* currentContext = nullptr;

namespace {

// Encoding for contexts begun from now on: nonzero selects binary floats.
RtInt binaryOutput = 0;

// The "rib" options set the encoding of later contexts, read as the
// writer reads its own options; later pairs win.
void SetRibOptions(RtInt n, const RtToken tokens[], const RtPointer values[]) {
  ApplyEncodingOptions(n, tokens, values, &binaryOutput);
}

// What a call returns without a context: nothing, or null.
template <typename Result>
Result NoResult() {
  return Result();
}

}  // namespace
}  // namespace quastor

using quastor::CurrentWithoutDetail;
using quastor::RenderContext;

extern "C" {

// ---- Contexts -------------------------------------------------------------

// A context that cannot be made whole for want of memory is reported and
// not begun: the current context stays as it was. Its destination may have
// been opened by then; it is closed again.
RtVoid RiBegin(RtToken name) {
  quastor::RibWriter* writer =
      new (std::nothrow) quastor::RibWriter(name, "binary", &quastor::binaryOutput, RI_NULL);
  if (writer == nullptr || !writer->HasStandardDeclarations()) {
    delete writer;
    quastor::ReportWriterError("out of memory: RiBegin begins no context\n");
    return;
  }
  quastor::currentContext = writer;
}

RtVoid RiEnd(void) {
  if (quastor::currentContext == nullptr) {
    RiErrorPrint(RIE_NESTING, RIE_SEVERE, "RiEnd called at inappropriate level");
  }
  delete quastor::currentContext;
  quastor::currentContext = nullptr;
}

RtVoid RiContext(RtContextHandle handle) {
  quastor::currentContext = static_cast<RenderContext*>(handle);
}

RtContextHandle RiGetContext(void) { return quastor::currentContext; }

// ---- Forwarded calls ----------------------------------------------------------

// The current context as the binding column of a row asks for it; the
// severe report of its absence names the function (call) or has no detail
// line (quiet).
#define QUASTOR_CONTEXT_call QUASTOR_CURRENT_CONTEXT()
#define QUASTOR_CONTEXT_quiet CurrentWithoutDetail()

#define QUASTOR_CALL_V(Result, Name, binding, parameters, arguments)                        \
  Result Ri##Name parameters {                                                              \
    if (RenderContext* context = QUASTOR_CONTEXT_##binding) return context->Name arguments; \
    return quastor::NoResult<Result>();                                                     \
  }
#define QUASTOR_CALL_PAIRS_call(Result, Name, last, parameters, arguments) \
  QUASTOR_CALL_PAIRS_FORWARD(Result, Name, call, last, parameters, arguments)
#define QUASTOR_CALL_PAIRS_quiet(Result, Name, last, parameters, arguments) \
  QUASTOR_CALL_PAIRS_FORWARD(Result, Name, quiet, last, parameters, arguments)
#define QUASTOR_CALL_PAIRS_own(Result, Name, last, parameters, arguments)
#define QUASTOR_CALL_PAIRS_FORWARD(Result, Name, binding, last, parameters, arguments)        \
  Result Ri##Name(QUASTOR_UNPAREN parameters, ...) {                                          \
    RenderContext* context = QUASTOR_CONTEXT_##binding;                                       \
    if (context == nullptr) return quastor::NoResult<Result>();                               \
    QUASTOR_COLLECT_PAIRS(last);                                                              \
    return context->Name##V(QUASTOR_UNPAREN arguments, n, tokens, values);                    \
  }                                                                                           \
  QUASTOR_CALL_V(Result, Name##V, binding,                                                    \
                 (QUASTOR_UNPAREN parameters, RtInt n, RtToken tokens[], RtPointer values[]), \
                 (QUASTOR_UNPAREN arguments, n, tokens, values))
#define QUASTOR_CALL_OP_call(Result, Name, parameters, arguments) \
  QUASTOR_CALL_V(Result, Name, call, parameters, arguments)
#define QUASTOR_CALL_OP_quiet(Result, Name, parameters, arguments) \
  QUASTOR_CALL_V(Result, Name, quiet, parameters, arguments)
#define QUASTOR_CALL_OP_own(Result, Name, parameters, arguments)

#define QUASTOR_CALL_OP(Result, Name, request, binding, replay, parameters, arguments) \
  QUASTOR_CALL_OP_##binding(Result, Name, parameters, arguments)
#define QUASTOR_CALL_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  QUASTOR_CALL_PAIRS_##binding(Result, Name, last, parameters, arguments)
// The vararg form of these is written out below; the V form is forwarded.
#define QUASTOR_CALL_VARARGS(Result, Name, VName, request, binding, replay, last, parameters,  \
                             arguments, more, moreArguments, attributes, vAttributes)          \
  QUASTOR_CALL_OP_##binding(Result, VName, (QUASTOR_UNPAREN parameters, QUASTOR_UNPAREN more), \
                            (QUASTOR_UNPAREN arguments, QUASTOR_UNPAREN moreArguments))

QUASTOR_RI_OPERATIONS(QUASTOR_CALL_OP, QUASTOR_CALL_PAIRS, QUASTOR_CALL_VARARGS)

// ---- Calls of their own -------------------------------------------------------

// Collects before testing the name: the "rib" options need no context.
RtVoid RiOption(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  if (quastor::IsRibOptionName(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) {
    context->OptionV(name, n, tokens, values);
  }
}
RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (quastor::IsRibOptionName(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) {
    context->OptionV(name, n, tokens, values);
  }
}
RtVoid RiMotionBegin(RtInt n, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  va_list args;
  va_start(args, n);
  quastor::MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) context->MotionBeginV(n, times.Times());
}
RtVoid RiArchiveRecord(RtToken type, const char* format, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  va_list args;
  va_start(args, format);
  context->VArchiveRecord(type, format, args);
  va_end(args);
}

}  // extern "C"
