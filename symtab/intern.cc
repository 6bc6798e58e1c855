#include <cassert>  // assert: no null text
#include <cstdint>  // int32_t, uint32_t, uint64_t: bytes used in a chunk, the index
#include <cstdlib>  // malloc
#include <cstring>  // memcpy, strcmp, strlen
#include <new>      // nothrow: no allocation failure throws

#include "symtab/declarations.h"  // Declarations: the global table
#include "symtab/param_list.h"
#include "symtab/symbol_table.h"  // HashString
#include "symtab/tokens.h"

namespace quastor {

namespace {

// Short strings are packed one after the other, each with its NUL.
struct PoolChunk {
  char data[poolChunkSize];
  int32_t used;
  PoolChunk* older;
  // skip[n]: an older chunk; none of the chunks between this one and it
  // fits a string of n characters.
  PoolChunk* skip[maxPooledLength + 1];
};

// Every pointer below is constant-initialised to null before any dynamic
// initialisation runs, so first use from another translation unit's static
// initialiser finds a consistent state.
PoolChunk* newestChunk = nullptr;

// A string too long for the pool and the packed blocks is stored behind a
// link to the previously stored one. Nothing frees these blocks; the chain
// keeps every one of them reachable from here until the process ends, so
// leak checkers count them as held, not lost.
struct LongString {
  LongString* older;
};
LongString* newestLongString = nullptr;

// The index of the interned copies: open addressing, at most three
// quarters full, each slot a copy's address and, beside it in an array of
// their own, its hash: a probe compares hashes, which lie sixteen to a cache
// line, and reads a text only when they are equal; and the index doubles
// without reading any text. Constant-initialised, and never freed, like the
// copies it finds.
const char** internSlots = nullptr;  // null: empty
uint32_t* internHashes = nullptr;
uint32_t internCapacity = 0;  // a power of two
int internShift = 32;         // 32 - log2(internCapacity)
uint32_t internCount = 0;

uint32_t InternHome(uint32_t hash) { return (hash * 0x9E3779B9u) >> internShift; }

// The slot holding text's copy, or the empty slot where it belongs.
uint32_t InternSlot(const char* text, uint32_t hash) {
  for (uint32_t slot = InternHome(hash);; slot = (slot + 1) & (internCapacity - 1)) {
    const char* at = internSlots[slot];
    if (at == nullptr) return slot;
    if (internHashes[slot] == hash && (at == text || std::strcmp(at, text) == 0)) return slot;
  }
}

// Doubles the index (1024 slots to start with).
bool GrowIntern() {
  if (internCapacity > UINT32_MAX / 4) return false;
  const uint32_t grown = internCapacity == 0 ? 1024 : internCapacity * 2;
  const char** slots = new (std::nothrow) const char*[grown]();
  uint32_t* hashes = slots != nullptr ? new (std::nothrow) uint32_t[grown] : nullptr;
  if (hashes == nullptr) {
    delete[] slots;
    return false;
  }
  const char** oldSlots = internSlots;
  uint32_t* oldHashes = internHashes;
  const uint32_t oldCapacity = internCapacity;
  internSlots = slots;
  internHashes = hashes;
  internCapacity = grown;
  internShift = 32;
  for (uint32_t n = grown; n > 1; n >>= 1) --internShift;
  for (uint32_t i = 0; i < oldCapacity; ++i) {
    if (oldSlots[i] == nullptr) continue;
    uint32_t slot = InternHome(oldHashes[i]);
    while (internSlots[slot] != nullptr) slot = (slot + 1) & (internCapacity - 1);
    internSlots[slot] = oldSlots[i];
    internHashes[slot] = oldHashes[i];
  }
  delete[] oldSlots;
  delete[] oldHashes;
  return true;
}

// The parameter list counters are reset once, before main.
bool countersReset = false;
void ResetCountersOnce() {
  if (countersReset) return;
  countersReset = true;
  ResetParamListStats();
}

struct CountersAtStartUp {
  CountersAtStartUp() { ResetCountersOnce(); }
} countersAtStartUp;

inline bool Fits(const PoolChunk* chunk, int32_t n) {
  return chunk->used + n + 2 < poolChunkSize;
}

// The chunk the walk from chunk towards the oldest finds first that a
// string of n characters fits, or null. A chunk that a string of n
// characters no longer fits never fits one again (chunks only fill), so the
// walk jumps over such runs by the chunks' skip links, and shortens the links
// it follows: the walk from the newest chunk costs no more as chunks pile up.
PoolChunk* FirstFitting(PoolChunk* chunk, int32_t n) {
  while (chunk != nullptr && !Fits(chunk, n)) {
    PoolChunk* next = chunk->skip[n];
    if (next != nullptr && !Fits(next, n)) chunk->skip[n] = next->skip[n];
    chunk = next;
  }
  return chunk;
}

char* PoolPlaceFor(size_t length) {
  const int32_t n = static_cast<int32_t>(length);
  PoolChunk* chunk = FirstFitting(newestChunk, n);
  if (chunk == nullptr) {
    chunk = new (std::nothrow) PoolChunk;
    if (chunk == nullptr) return nullptr;
    chunk->used = 0;
    chunk->older = newestChunk;
    for (PoolChunk*& link : chunk->skip) link = newestChunk;
    newestChunk = chunk;
  }
  char* place = chunk->data + chunk->used;
  chunk->used += n + 1;
  return place;
}

// Strings of up to maxPackedLength characters are packed one after the
// other into blocks of packedBlockSize bytes, whose first bytes hold the
// link to the older block (so they stay reachable, as the long strings
// do): no header and no allocation of their own.
struct PackedBlock {
  PackedBlock* older;
  char data[packedBlockSize - sizeof(PackedBlock*)];
};
PackedBlock* newestPackedBlock = nullptr;
size_t packedUsed = 0;  // bytes of newestPackedBlock's data taken

char* PackedPlaceFor(size_t length) {
  if (newestPackedBlock == nullptr || packedUsed + length + 1 > sizeof newestPackedBlock->data) {
    PackedBlock* block = new (std::nothrow) PackedBlock;
    if (block == nullptr) return nullptr;
    block->older = newestPackedBlock;
    newestPackedBlock = block;
    packedUsed = 0;
  }
  char* place = newestPackedBlock->data + packedUsed;
  packedUsed += length + 1;
  return place;
}

char* LongPlaceFor(size_t length) {
  if (length <= static_cast<size_t>(maxPackedLength)) return PackedPlaceFor(length);
  void* block = std::malloc(sizeof(LongString) + length + 1);
  if (block == nullptr) return nullptr;
  LongString* link = static_cast<LongString*>(block);
  link->older = newestLongString;
  newestLongString = link;
  return static_cast<char*>(block) + sizeof(LongString);
}

}  // namespace

Declarations& DeclarationTable() {
  // Never destroyed: a destructor that runs at exit still finds it whole.
  static union Holder {
    Holder() : table() {}
    ~Holder() {}
    Declarations table;
  } holder;
  return holder.table;
}

const char* FindInterned(const char* text) {
  if (internCount == 0) return nullptr;
  return internSlots[InternSlot(text, HashString(text))];
}

uint32_t InternedCount() { return internCount; }

const char* InternToken(const char* text) {
  assert(text != nullptr);
  return InternToken(text, HashString(text));
}

const char* InternToken(const char* text, uint32_t hash) {
  assert(text != nullptr);
  if (internCount != 0) {
    if (const char* found = internSlots[InternSlot(text, hash)]) return found;
  }
  ResetCountersOnce();  // the first call of all comes here
  // Room in the index first, so that a copy is made only when it can be
  // found again: at most three quarters full, and when a larger index
  // cannot be had, the one there is takes copies while a slot stays empty.
  if ((uint64_t{internCount} + 1) * 4 > uint64_t{internCapacity} * 3 && !GrowIntern() &&
      uint64_t{internCount} + 2 > internCapacity) {
    return nullptr;
  }
  const size_t length = std::strlen(text);
  char* copy =
      length > static_cast<size_t>(maxPooledLength) ? LongPlaceFor(length) : PoolPlaceFor(length);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length + 1);
  const uint32_t slot = InternSlot(copy, hash);
  internSlots[slot] = copy;
  internHashes[slot] = hash;
  ++internCount;
  return copy;
}

PoolPlace LocateInPool(const char* text) {
  int index = 0;
  for (const PoolChunk* chunk = newestChunk; chunk != nullptr; chunk = chunk->older, ++index) {
    // Compare as integers: pointers into different chunks are not ordered.
    const uintptr_t start = reinterpret_cast<uintptr_t>(chunk->data);
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    if (at >= start && at < start + static_cast<uintptr_t>(chunk->used)) {
      return PoolPlace{index, static_cast<int>(at - start)};
    }
  }
  return PoolPlace{-1, -1};
}

int PoolChunkCount() {
  int count = 0;
  for (const PoolChunk* chunk = newestChunk; chunk != nullptr; chunk = chunk->older) ++count;
  return count;
}

int PoolChunkUsed(int chunk) {
  const PoolChunk* c = newestChunk;
  for (int i = 0; c != nullptr && i < chunk; ++i) c = c->older;
  return chunk >= 0 && c != nullptr ? c->used : -1;
}

}  // namespace quastor
