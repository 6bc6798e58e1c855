#include <cassert>  // assert: no null text
#include <cstdint>  // int32_t: bytes used in a chunk
#include <cstdlib>  // atexit, malloc
#include <cstring>  // memcpy, strlen
#include <new>      // nothrow: no allocation failure throws

#include "symtab/param_list.h"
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
// reachable from here until the process ends, also after the TokenTable's
// entries are gone, so leak checkers count them as held, not lost.
struct LongString {
  LongString* older;
};
LongString* newestLongString = nullptr;

SymbolTable* tokenTable = nullptr;
SymbolTable* declarationTable = nullptr;
bool tablesCreated = false;
bool exitStarted = false;

// Each table is unhooked before it is destroyed, so that a destructor that
// interns or looks something up meanwhile gets a fresh table, not this one.
void DestroyTokenTable() {
  exitStarted = true;
  SymbolTable* table = tokenTable;
  tokenTable = nullptr;
  delete table;
}

void DestroyDeclarationTable() {
  exitStarted = true;
  SymbolTable* table = declarationTable;
  declarationTable = nullptr;
  delete table;
}

// Builds the TokenTable, then the DeclarationTable, registering each one's
// destruction as it is built, so that exit destroys the DeclarationTable
// first; then resets the parameter list counters. Only the first call does
// all of that; a table asked for again once exit has destroyed it is rebuilt
// and left for the process's end.
void CreateTables() {
  if (tokenTable == nullptr) {
    tokenTable = new (std::nothrow) SymbolTable(tokenTableSize);
    if (tokenTable != nullptr && !exitStarted) std::atexit(DestroyTokenTable);
  }
  if (declarationTable == nullptr) {
    declarationTable = new (std::nothrow) SymbolTable(declarationTableSize);
    if (declarationTable != nullptr && !exitStarted) std::atexit(DestroyDeclarationTable);
  }
  if (!tablesCreated) {
    tablesCreated = true;
    ResetParamListStats();
  }
}

// Makes sure the tables exist before main even if nothing interns earlier.
struct TablesAtStartUp {
  TablesAtStartUp() { CreateTables(); }
} tablesAtStartUp;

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

// Stands in for a global table that could not be allocated: it has no
// buckets, so it holds nothing and refuses every entry.
SymbolTable& NoTable() {
  static SymbolTable none(0);
  return none;
}

SymbolTable& TokenTable() {
  if (tokenTable == nullptr) CreateTables();
  return tokenTable != nullptr ? *tokenTable : NoTable();
}

SymbolTable& DeclarationTable() {
  if (declarationTable == nullptr) CreateTables();
  return declarationTable != nullptr ? *declarationTable : NoTable();
}

const char* InternToken(const char* text) {
  assert(text != nullptr);
  SymbolTable& table = TokenTable();
  if (const SymbolEntry* found = table.Lookup(text)) return found->name;
  const size_t length = std::strlen(text);
  char* copy =
      length > static_cast<size_t>(maxPooledLength) ? LongPlaceFor(length) : PoolPlaceFor(length);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length + 1);
  // A copy that cannot be indexed stays in the pool, unused: equal texts
  // must keep giving one pointer, so it is not handed out.
  SymbolEntry* entry = new (std::nothrow) SymbolEntry(copy);
  if (entry == nullptr) return nullptr;
  if (table.Insert(entry, 0) != 0) {  // only a table without buckets refuses
    delete entry;
    return nullptr;
  }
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
