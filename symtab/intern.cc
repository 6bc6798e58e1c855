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

// A string too long for the pool is stored behind a link to the previously
// stored one. Nothing frees these blocks; the chain keeps every one of them
// reachable from here until the process ends, so leak checkers count them
// as held, not lost.
struct LongString {
  LongString* older;
};
LongString* newestLongString = nullptr;

// The index of the interned copies: open addressing, at most half full.
// Constant-initialised, and never freed, like the copies it finds.
const char** internSlots = nullptr;  // null: empty
uint32_t internCapacity = 0;         // a power of two
int internShift = 32;                // 32 - log2(internCapacity)
uint32_t internCount = 0;

uint32_t InternHome(uint32_t hash) { return (hash * 0x9E3779B9u) >> internShift; }

// The slot holding text's copy, or the empty slot where it belongs.
const char** InternSlot(const char* text, uint32_t hash) {
  for (uint32_t slot = InternHome(hash);; slot = (slot + 1) & (internCapacity - 1)) {
    const char** at = &internSlots[slot];
    if (*at == nullptr || *at == text || std::strcmp(*at, text) == 0) return at;
  }
}

// Doubles the index (1024 slots to start with). The copies' hashes are not
// kept: each is hashed again, once a doubling.
bool GrowIntern() {
  if (internCapacity > UINT32_MAX / 4) return false;
  const uint32_t grown = internCapacity == 0 ? 1024 : internCapacity * 2;
  const char** slots = new (std::nothrow) const char*[grown]();
  if (slots == nullptr) return false;
  const char** old = internSlots;
  const uint32_t oldCapacity = internCapacity;
  internSlots = slots;
  internCapacity = grown;
  internShift = 32;
  for (uint32_t n = grown; n > 1; n >>= 1) --internShift;
  for (uint32_t i = 0; i < oldCapacity; ++i) {
    if (old[i] != nullptr) *InternSlot(old[i], HashString(old[i])) = old[i];
  }
  delete[] old;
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

char* LongPlaceFor(size_t length) {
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
  return *InternSlot(text, HashString(text));
}

uint32_t InternedCount() { return internCount; }

const char* InternToken(const char* text) {
  assert(text != nullptr);
  const uint32_t hash = HashString(text);
  if (internCount != 0) {
    if (const char* found = *InternSlot(text, hash)) return found;
  }
  ResetCountersOnce();  // the first call of all comes here
  // Room in the index first, so that a copy is made only when it can be
  // found again: at most half full, and when a larger index cannot be had,
  // the one there is takes copies while a slot stays empty.
  if ((uint64_t{internCount} + 1) * 2 > internCapacity && !GrowIntern() &&
      uint64_t{internCount} + 2 > internCapacity) {
    return nullptr;
  }
  const size_t length = std::strlen(text);
  char* copy =
      length > static_cast<size_t>(maxPooledLength) ? LongPlaceFor(length) : PoolPlaceFor(length);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length + 1);
  *InternSlot(copy, hash) = copy;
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
