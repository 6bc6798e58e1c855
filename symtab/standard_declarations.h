// The standard vocabulary every context starts with.
#ifndef QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
#define QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H

#include "ri/context.h"
#include "symtab/declarations.h"  // Declarations

namespace quastor {

// Enters the 181 standard parameter declarations into table (a declaration
// of the same name already there is overwritten), interns the 66 other
// standard tokens, and points the token variables of the binding at their
// interned copies. Writes nothing. Every RibWriter fills its own table so as
// it opens; a reader of RIB can fill one of its own. Returns false when
// memory ran out and some declaration or token is missing; a variable whose
// token could not be interned keeps its value.
bool DeclareStandardTokens(Declarations& table);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_STANDARD_DECLARATIONS_H
