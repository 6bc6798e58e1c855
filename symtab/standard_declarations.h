// The standard vocabulary every context starts with.
#ifndef QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
#define QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H

#include "ri/context.h"
#include "symtab/symbol_table.h"

namespace quastor {

// While nonzero, a context's Declare writes a Declare statement. 0 at
// program start; every RibWriter sets it to 1 when it opens, and
// StandardDeclarations clears it while it runs.
extern int echoDeclarations;

// Enters the 181 standard parameter declarations into table (a declaration
// of the same name already there is overwritten), interns the 66 other
// standard tokens, and points the token variables of the binding at their
// interned copies. Writes nothing. Every RibWriter fills its own table so as
// it opens; a reader of RIB can fill one of its own. Returns false when
// memory ran out and some declaration or token is missing; a variable whose
// token could not be interned keeps its value.
bool DeclareStandardTokens(SymbolTable& table);

// The same vocabulary through context->Declare, with echoDeclarations
// cleared so that no Declare statement is written, for a context that keeps
// its declarations behind Declare; also points the token variables at their
// interned copies (a variable whose Declare returns null keeps its value).
void StandardDeclarations(RenderContext* context);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
