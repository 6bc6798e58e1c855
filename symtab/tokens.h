// Placeholder until the symbol tables land.
#ifndef QUASTOR_SYMTAB_TOKENS_H
#define QUASTOR_SYMTAB_TOKENS_H
namespace quastor {
const char* InternToken(const char* text);
}
#endif
