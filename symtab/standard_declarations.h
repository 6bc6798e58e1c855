// The standard vocabulary every context starts with.
#ifndef QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
#define QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H

#include "ri/context.h"

namespace quastor {

// While nonzero, a context's Declare writes a Declare statement. 0 at
// program start; every RibWriter sets it to 1 when it opens, and
// StandardDeclarations clears it while it runs.
extern int echoDeclarations;

// Declares the 181 standard parameter tokens and interns 66 more through
// context->Declare, with echoDeclarations cleared so that no Declare
// statement is written, and points the token variables of the binding at
// their interned copies. A client's redeclaration of a standard token lasts
// until the next context runs this again.
void StandardDeclarations(RenderContext* context);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
