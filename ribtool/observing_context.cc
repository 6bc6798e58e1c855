// Every operation of ObservingContext: the vararg forms collect their
// arguments and call the V form; each other operation reports its request,
// then calls the same operation of the target.
#include "ribtool/observing_context.h"

#include "symtab/declarations.h"  // ParseDeclaration
#include "symtab/tokens.h"        // InternToken

// Must be defined before the include below, which uses it as the class whose vararg forms it
// defines.
#define QUASTOR_VARARG_CLASS ObservingContext
#include "common/vararg_forms.h"

namespace quastor {

// A null or empty declaration adds nothing to the table: the name is merely interned, so the
// caller still gets a token for it.
RtToken ObservingContext::DeclareHere(const char* name, const char* declaration) {
  if (declaration != nullptr && declaration[0] != '\0') {
    return ParseDeclaration(name, declaration, nullptr, 0);
  }
  return InternToken(name);
}

// BeforeRequest comes first so that a subclass can act ahead of the target, as IndentingContext
// does to put its spaces before the request. Returning the call also works where Result is void,
// so one body serves every result type.
#define QUASTOR_OBSERVE_OP(Result, Name, request, binding, replay, parameters, arguments) \
  Result ObservingContext::Name parameters {                                              \
    BeforeRequest(request, 0, nullptr);                                                   \
    if (target_ != nullptr) return target_->Name arguments;                               \
    return Unforwarded<Result> arguments;                                                 \
  }
// The parameters arrive in parentheses; QUASTOR_UNPAREN strips these so that n, tokens and values
// can follow in the same list. SurfaceV, for one, reports "Surface" with its n tokens.
#define QUASTOR_OBSERVE_PAIRS(Result, Name, request, binding, replay, last, parameters, arguments) \
  Result ObservingContext::Name##V(QUASTOR_UNPAREN parameters, RtInt n, RtToken tokens[],          \
                                   RtPointer values[]) {                                           \
    BeforeRequest(request, n, tokens);                                                             \
    if (target_ != nullptr) return target_->Name##V(QUASTOR_UNPAREN arguments, n, tokens, values); \
    return Unforwarded<Result>(QUASTOR_UNPAREN arguments, n, tokens, values);                      \
  }
// These operations have no token list to show, so BeforeRequest gets 0 and null, although further
// arguments are passed on.
#define QUASTOR_OBSERVE_VARARGS(Result, Name, VName, request, binding, replay, last, parameters, \
                                arguments, more, moreArguments, attributes, vAttributes)         \
  Result ObservingContext::VName(QUASTOR_UNPAREN parameters, QUASTOR_UNPAREN more) {             \
    BeforeRequest(request, 0, nullptr);                                                          \
    if (target_ != nullptr) {                                                                    \
      return target_->VName(QUASTOR_UNPAREN arguments, QUASTOR_UNPAREN moreArguments);           \
    }                                                                                            \
    return Unforwarded<Result>(QUASTOR_UNPAREN arguments, QUASTOR_UNPAREN moreArguments);        \
  }
// Defines the operations by running the shared list through the three macros, so one added to the
// list is forwarded without a change here.
QUASTOR_RI_OPERATIONS(QUASTOR_OBSERVE_OP, QUASTOR_OBSERVE_PAIRS, QUASTOR_OBSERVE_VARARGS)
#undef QUASTOR_OBSERVE_VARARGS
#undef QUASTOR_OBSERVE_PAIRS
#undef QUASTOR_OBSERVE_OP

}  // namespace quastor
