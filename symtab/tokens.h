// Interned tokens and the two global symbol tables.
//
// InternToken reduces every token, declared name and string value the library
// keeps to one canonical copy, so that equal strings are equal pointers. The
// copies are never freed. The TokenTable (12289 buckets to start with, more
// as it fills) indexes them; the DeclarationTable (5003 to start with) holds
// the Declaration entries of symtab/declarations.h. Both are built before main, on first use if another
// translation unit's static initialisation gets there earlier, and destroyed
// at exit, the DeclarationTable first.
#ifndef QUASTOR_SYMTAB_TOKENS_H
#define QUASTOR_SYMTAB_TOKENS_H

#include "symtab/symbol_table.h"

namespace quastor {

// The tables' buckets at the start; each grows as it fills.
constexpr uint32_t tokenTableSize = 12289;
constexpr uint32_t declarationTableSize = 5003;

// Strings of up to maxPooledLength characters share the pool's chunks of
// poolChunkSize bytes; a chunk takes a string of n characters only while
// used + n + 2 < poolChunkSize, so its last two bytes stay unused. Longer
// strings get a block of their own.
constexpr int poolChunkSize = 1024;
constexpr int maxPooledLength = 15;

// The canonical copy of text, which must not be null. Equal texts, at
// whatever address, yield the same pointer; a pointer this returned is
// returned unchanged. The copy lives until the process ends. Null when
// memory for a new copy cannot be had; nothing throws.
const char* InternToken(const char* text);

// The global tables. At exit the DeclarationTable is destroyed, then the
// TokenTable; code that still reaches for a table after that (a destructor
// running later) gets a fresh, empty one that lives until the process ends,
// never a destroyed one. A table that cannot be allocated is replaced by
// one without buckets, which holds nothing.
SymbolTable& TokenTable();
SymbolTable& DeclarationTable();

// Where the pool keeps an interned string: chunk 0 is the newest chunk, 1 the
// one before it, and so on; offset is the string's place in the chunk's data.
// Both are -1 for a string outside the pool.
struct PoolPlace {
  int chunk;
  int offset;
};
PoolPlace LocateInPool(const char* text);
// Number of pool chunks, and the bytes used in chunk (0 = newest), -1 when
// there is no such chunk.
int PoolChunkCount();
int PoolChunkUsed(int chunk);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_TOKENS_H
