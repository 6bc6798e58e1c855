// Interned tokens and the global table of declarations.
//
// InternToken reduces every token, declared name and string value the library
// keeps to one canonical copy, so that equal strings are equal pointers. The
// copies are never freed. An open-addressed index of 12-byte slots (the
// copy's address and its hash), at most three quarters full and doubled as
// it fills, finds them: a name costs its text and 16 to 32 bytes of index.
// DeclarationTable() holds the declarations of the forms of
// symtab/declarations.h that take no table. Both can be used from static
// initialisation (on first use, whatever the order of the translation
// units) to the process's end: neither is ever destroyed, so code that runs
// at exit finds them whole.
#ifndef QUASTOR_SYMTAB_TOKENS_H
#define QUASTOR_SYMTAB_TOKENS_H

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t

namespace quastor {

class Declarations;

// Strings of up to maxPooledLength characters share the pool's chunks of
// poolChunkSize bytes; a chunk takes a string of n characters only while
// used + n + 2 < poolChunkSize, so its last two bytes stay unused. Longer
// strings, up to maxPackedLength characters, are packed one after the other
// into blocks of packedBlockSize bytes (a new block when the newest has no
// room); longer ones still get a block of their own.
constexpr int poolChunkSize = 1024;
constexpr int maxPooledLength = 15;
constexpr int maxPackedLength = 255;
constexpr size_t packedBlockSize = 64 * 1024;

// The canonical copy of text, which must not be null. Equal texts, at
// whatever address, yield the same pointer; a pointer this returned is
// returned unchanged. The copy lives until the process ends. Null when
// memory for a new copy cannot be had; nothing throws.
const char* InternToken(const char* text);
// The same with text's hash, HashString(text), already known.
const char* InternToken(const char* text, uint32_t hash);

// The canonical copy of text's characters when it has been interned, else
// null; interns nothing.
const char* FindInterned(const char* text);
// The number of texts interned.
uint32_t InternedCount();

// The global table of declarations.
Declarations& DeclarationTable();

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
