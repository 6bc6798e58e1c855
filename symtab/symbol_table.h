// quastor::SymbolTable: the one hash table of the library.
//
// Buckets, each a chain of SymbolEntry records keyed by a NUL-terminated
// string, newest first; the table starts with the number of buckets it is
// given and doubles them whenever it holds as many entries as buckets,
// so that a lookup stays a short chain walk however many names it holds. On top of the chains: a scope stack,
// so that names entered in an inner scope hide outer ones and can be dropped
// again; a level stamp for bulk removal; and usage counters with a printed
// report. The table owns the entries linked into it and destroys them through
// their virtual destructor; it never owns the strings they point to.
#ifndef QUASTOR_SYMTAB_SYMBOL_TABLE_H
#define QUASTOR_SYMTAB_SYMBOL_TABLE_H

#include <cstdint>  // int32_t, uint32_t: the table's counters and hash
#include <cstdio>   // FILE: the statistics report

namespace quastor {

// The ELF (System V ABI) string hash of the bytes of text, taken unsigned.
// A null pointer and the empty string hash to 0.
uint32_t HashString(const char* text);

// The base record of every table entry. Derived records (Declaration) are
// destroyed through the virtual destructor by the table that holds them.
class SymbolEntry {
 public:
  // Stores name (not copied, not owned) and its hash; level, scope and next
  // start at 0 and are set by SymbolTable::Insert.
  explicit SymbolEntry(const char* entryName);
  virtual ~SymbolEntry();
  SymbolEntry(const SymbolEntry&) = delete;
  SymbolEntry& operator=(const SymbolEntry&) = delete;

  const char* name;
  uint32_t hash;
  int32_t level;
  int32_t scope;
  SymbolEntry* next;
};

// Number of scope stack slots. Slot 0 always holds the outermost scope 0, so
// at most scopeStackSize - 1 scopes are open on top of it.
constexpr int scopeStackSize = 256;

class SymbolTable {
 public:
  // Usage counters, all 0 at construction.
  struct Statistics {
    int32_t lookups;          // calls of Lookup
    int32_t found;            // Lookup calls that returned an entry
    int32_t misses;           // Lookup calls that returned null
    int32_t chainSteps;       // entries Lookup examined and passed over
    int32_t entriesAdded;     // successful Insert calls
    int32_t distinctBuckets;  // Insert calls that linked into an empty chain
  };

  // bucketCount is the number of buckets to start with; the tables of the
  // library use primes, and a table grows to 2n + 1 buckets from n. Growing
  // keeps the order of the entries of one name, so that what Lookup and
  // LookupNext find is the same as without it. A table without buckets
  // holds nothing: every Lookup misses and every Insert is refused. Nothing
  // throws: when the buckets cannot be allocated the table has none, and
  // Size() is 0; when more buckets cannot be had it keeps the ones it has.
  // A fixed table keeps bucketCount buckets whatever it holds.
  enum class Growth { doubling, fixed };
  explicit SymbolTable(uint32_t bucketCount, Growth growth = Growth::doubling);
  // Destroys every entry still linked, bucket by bucket, head first.
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // Links entry at the head of its chain, stamped with the current level and
  // scope, and returns 0. When an entry of the same name exists, in any
  // scope: with allowDuplicate 0 returns 1 and leaves the table unchanged
  // (entry stays the caller's); otherwise links entry in front of it all the
  // same and returns 1.
  int Insert(SymbolEntry* entry, int allowDuplicate);

  // The newest visible entry named name (not null), or null. Visible means
  // the depth is not negative and the entry's scope is the current scope or
  // one saved on the stack. One hash and one chain walk, comparing hash, then
  // pointer, then characters; no allocation.
  SymbolEntry* Lookup(const char* name);

  // The next entry further down entry's chain with an equal name that is
  // visible from entry's own scope, or null. Changes no counter.
  SymbolEntry* LookupNext(const SymbolEntry* entry) const;

  // Raises the level stamped into entries inserted from now on, and returns
  // it. RemoveLevel with that value undoes it.
  int32_t RaiseLevel();
  // Destroys every entry whose level is removedLevel, keeping the order of the
  // others, and sets the table's level to removedLevel - 1.
  void RemoveLevel(int32_t removedLevel);

  // Opens a new scope (ids are never reused). With all scopeStackSize slots
  // in use no scope is opened: the call is counted, and the PopScope that
  // matches it closes nothing and removes nothing, so pushes and pops stay
  // paired; names inserted meanwhile belong to the innermost open scope.
  void PushScope();
  // Closes the innermost scope. With removeEntries nonzero its entries are
  // first unlinked, not destroyed: whoever holds them owns them again. After
  // one PopScope more than PushScope the depth is -1 and nothing is visible;
  // a PopScope at depth -1 does nothing.
  void PopScope(int removeEntries);

  // Writes the statistics report to stream and flushes it.
  void PrintStatistics(FILE* stream) const;

  // Calls callback once per entry, buckets in index order, each chain head to
  // tail. The callback must not unlink or destroy the entry it is given.
  void ForEach(void (*callback)(SymbolEntry* entry));

  // The number of buckets.
  uint32_t Size() const { return size_; }
  // The number of entries linked.
  uint32_t Entries() const { return entries_; }
  int32_t Level() const { return level_; }
  int32_t CurrentScope() const { return currentScope_; }
  // Index of the top used scope stack slot: 0 at construction, -1 after one
  // PopScope too many.
  int32_t Depth() const { return depth_; }
  const Statistics& Stats() const { return stats_; }

 private:
  bool Visible(int32_t entryScope, int32_t innermostScope) const;
  // Rehashes into 2n + 1 buckets.
  void Grow();

  SymbolEntry** buckets_;
  uint32_t size_;
  uint32_t entries_ = 0;
  bool grows_;
  int32_t level_ = 0;
  int32_t currentScope_ = 0;
  int32_t nextScopeId_ = 1;
  int32_t scopeStack_[scopeStackSize] = {};
  int32_t depth_ = 0;
  int32_t refusedPushes_ = 0;  // PushScope calls made with the stack full
  Statistics stats_ = {};
};

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_SYMBOL_TABLE_H
