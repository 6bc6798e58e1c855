/*
 * Keeps named entries in a chained hash table whose chains run from newest to oldest, so a later
 * entry hides an earlier one of the same name. Insert stamps each entry with the current level and
 * scope, and Lookup accepts only entries whose scope is still open. Levels and scopes are
 * independent: RemoveLevel deletes the entries of a level, while PopScope at most unlinks those of
 * a scope. Entries are linked through their own next field, and the destructor deletes those still
 * in the table.
 */
#include "symtab/symbol_table.h"

#include <cstdint>  // INT32_MAX, int64_t: counters that stop at their largest value
#include <cstring>  // strcmp: name comparison after hash and pointer
#include <new>      // nothrow: buckets that cannot be had leave the table empty

namespace quastor {

namespace {

// Equal hashes first, then the same pointer (interned names), and only then
// the characters.
inline bool SameName(const SymbolEntry* entry, uint32_t hash, const char* name) {
  return entry->hash == hash && (entry->name == name || std::strcmp(entry->name, name) == 0);
}

// Adds amount to a usage counter. A long run can pass the counters' 32-bit
// range (every parameter of every statement is a lookup); they stop at the
// largest value instead of overflowing.
inline void Count(int32_t& counter, int64_t amount) {
  const int64_t sum = static_cast<int64_t>(counter) + amount;
  counter = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

}  // namespace

uint32_t HashString(const char* text) {
  uint32_t h = 0;
  if (text == nullptr) return h;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    // At most 28 bits are in use before each round, so the shift loses none: "ab" gives 0x61, then
    // 0x610 + 0x62 = 0x672. Higher bits are folded into bits 4 to 7 and cleared below.
    h = (h << 4) + *p;
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h ^= g;
    }
  }
  return h;
}

// Keeps the pointer, not a copy, and hashes only here, so the text must outlive the entry and stay
// unchanged.
SymbolEntry::SymbolEntry(const char* entryName)
    : name(entryName), hash(HashString(entryName)), level(0), scope(0), next(nullptr) {}

SymbolEntry::~SymbolEntry() {}

// The trailing () nulls every bucket. A failed allocation gives size_ 0, which Insert and Lookup
// test before taking a hash modulo size_.
SymbolTable::SymbolTable(uint32_t bucketCount, Growth growth)
    : buckets_(new (std::nothrow) SymbolEntry*[bucketCount]()),
      size_(buckets_ != nullptr ? bucketCount : 0),
      grows_(growth == Growth::doubling) {}

SymbolTable::~SymbolTable() {
  for (uint32_t i = 0; i < size_; ++i) {
    while (SymbolEntry* head = buckets_[i]) {
      buckets_[i] = head->next;
      delete head;
    }
  }
  delete[] buckets_;
}

bool SymbolTable::Visible(int32_t entryScope, int32_t innermostScope) const {
  // With no scope pushed, nothing is visible. An entry added before the first push carries the id
  // that this push saves in slot 0, and becomes visible with it.
  if (depth_ < 0) return false;
  if (entryScope == innermostScope) return true;
  for (int32_t slot = depth_; slot >= 0; --slot) {
    if (scopeStack_[slot] == entryScope) return true;
  }
  return false;
}

void SymbolTable::Grow() {
  // Above this limit size_ * 2 + 1 would wrap around.
  if (size_ > (UINT32_MAX - 1) / 2) return;
  const uint32_t grown = size_ * 2 + 1;
  SymbolEntry** buckets = new (std::nothrow) SymbolEntry*[grown]();
  if (buckets == nullptr) return;
  // Each old chain is moved head first onto the heads of the new chains,
  // which reverses it; reversing every new chain then gives back the order
  // of the entries of each name (they all come from one old chain).
  for (uint32_t i = 0; i < size_; ++i) {
    SymbolEntry* e = buckets_[i];
    while (e != nullptr) {
      SymbolEntry* next = e->next;
      SymbolEntry** head = &buckets[e->hash % grown];
      e->next = *head;
      *head = e;
      e = next;
    }
  }
  for (uint32_t i = 0; i < grown; ++i) {
    // Entries A, B, C of one new bucket stand as C, B, A after the first pass and as A, B, C again
    // after this one.
    SymbolEntry* reversed = nullptr;
    SymbolEntry* e = buckets[i];
    while (e != nullptr) {
      SymbolEntry* next = e->next;
      e->next = reversed;
      reversed = e;
      e = next;
    }
    buckets[i] = reversed;
  }
  delete[] buckets_;
  buckets_ = buckets;
  size_ = grown;
}

// Returns 1 for a refused entry, which the table does not take over, but also for a duplicate that
// allowDuplicate let in. Namesakes count whatever their scope.
int SymbolTable::Insert(SymbolEntry* entry, int allowDuplicate) {
  if (size_ == 0) return 1;
  // Must come before head is taken, since head points into the array that Grow replaces.
  if (grows_ && entries_ >= size_) Grow();
  SymbolEntry** head = &buckets_[entry->hash % size_];
  int duplicate = 0;
  for (const SymbolEntry* e = *head; e != nullptr; e = e->next) {
    if (SameName(e, entry->hash, entry->name)) {
      if (allowDuplicate == 0) return 1;
      duplicate = 1;
    }
  }
  entry->next = *head;
  entry->level = level_;
  entry->scope = currentScope_;
  *head = entry;
  ++entries_;
  Count(stats_.entriesAdded, 1);
  if (entry->next == nullptr) Count(stats_.distinctBuckets, 1);
  return duplicate;
}

SymbolEntry* SymbolTable::Lookup(const char* name) {
  const uint32_t hash = HashString(name);
  Count(stats_.lookups, 1);
  SymbolEntry* result = nullptr;
  int64_t steps = 0;
  if (size_ != 0) {
    for (SymbolEntry* e = buckets_[hash % size_]; e != nullptr; e = e->next) {
      if (SameName(e, hash, name) && Visible(e->scope, currentScope_)) {
        result = e;
        break;
      }
      ++steps;
    }
  }
  Count(stats_.chainSteps, steps);
  Count(result != nullptr ? stats_.found : stats_.misses, 1);
  return result;
}

// Continues toward older entries and judges visibility from entry's own scope, not the current
// one.
SymbolEntry* SymbolTable::LookupNext(const SymbolEntry* entry) const {
  for (SymbolEntry* e = entry->next; e != nullptr; e = e->next) {
    if (std::strcmp(e->name, entry->name) == 0 && Visible(e->scope, entry->scope)) return e;
  }
  return nullptr;
}

int32_t SymbolTable::RaiseLevel() { return ++level_; }

void SymbolTable::RemoveLevel(int32_t removedLevel) {
  for (uint32_t i = 0; i < size_; ++i) {
    SymbolEntry** link = &buckets_[i];
    while (SymbolEntry* e = *link) {
      if (e->level == removedLevel) {
        *link = e->next;
        delete e;
        --entries_;
      } else {
        link = &e->next;
      }
    }
  }
  // Entries of higher levels stay in the table, so levels should be removed innermost first.
  level_ = removedLevel - 1;
}

void SymbolTable::PushScope() {
  if (depth_ + 1 >= scopeStackSize) {
    // Counted so that as many later pops are ignored and pushes and pops still pair up.
    ++refusedPushes_;
    return;
  }
  ++depth_;
  scopeStack_[depth_] = currentScope_;
  // A fresh id for each push keeps entries left behind by PopScope(0) hidden from later scopes.
  currentScope_ = nextScopeId_++;
}

void SymbolTable::PopScope(int removeEntries) {
  if (refusedPushes_ > 0) {
    --refusedPushes_;
    return;
  }
  if (depth_ < 0) return;
  if (removeEntries != 0) {
    for (uint32_t i = 0; i < size_; ++i) {
      SymbolEntry** link = &buckets_[i];
      while (SymbolEntry* e = *link) {
        if (e->scope == currentScope_) {
          *link = e->next;
          e->next = nullptr;
          --entries_;
        } else {
          link = &e->next;
        }
      }
    }
  }
  // Restored only after the loop, which compares with the id of the scope being closed.
  currentScope_ = scopeStack_[depth_];
  --depth_;
}

void SymbolTable::PrintStatistics(FILE* stream) const {
  std::fprintf(stream, "Symbol table statistics:\n");
  std::fprintf(stream, "  %d entries added to table in %d distinct buckets\n", stats_.entriesAdded,
               stats_.distinctBuckets);
  std::fprintf(stream, "  %g%% of buckets used, avg. %g entries per bucket.\n",
               stats_.distinctBuckets * 100.0 / size_,
               static_cast<double>(stats_.entriesAdded) / stats_.distinctBuckets);
  std::fprintf(stream, "  %d total lookups, %d found, %d misses.\n", stats_.lookups, stats_.found,
               stats_.misses);
  std::fprintf(stream, "  %d extra chain walking steps (%g probes per lookup)\n", stats_.chainSteps,
               static_cast<double>(stats_.chainSteps) / stats_.lookups + 1.0);
  std::fflush(stream);
}

void SymbolTable::ForEach(void (*callback)(SymbolEntry* entry)) {
  for (uint32_t i = 0; i < size_; ++i) {
    SymbolEntry* e = buckets_[i];
    while (e != nullptr) {
      callback(e);
      // Read after the callback, which therefore must not delete or unlink its entry.
      e = e->next;
    }
  }
}

}  // namespace quastor
