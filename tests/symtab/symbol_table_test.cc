#include "symtab/symbol_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quastor {
namespace {

// An entry that counts its destruction.
class CountedEntry : public SymbolEntry {
 public:
  CountedEntry(const char* entryName, int* destroyed)
      : SymbolEntry(entryName), destroyed_(destroyed) {}
  ~CountedEntry() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

std::string Report(const SymbolTable& table) {
  char* text = nullptr;
  size_t length = 0;
  FILE* stream = open_memstream(&text, &length);
  table.PrintStatistics(stream);
  std::fclose(stream);
  std::string result(text, length);
  std::free(text);
  return result;
}

TEST(HashString, ElfHashValues) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  const Case cases[] = {{nullptr, 0},
                        {"", 0},
                        {"a", 97},
                        {"ab", (97u << 4) + 98},
                        {"printf", 0x077905a6},  // folds the top bits back in
                        {"abcdefghijklmnopqrstuvwxyz", 0x08d1e00a}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    EXPECT_EQ(HashString(c.text), c.hash);
  }
  const char high[] = {'\xff', '\x80', 0};  // bytes count as unsigned
  EXPECT_EQ(HashString(high), (0xffu << 4) + 0x80);
}

TEST(SymbolTable, RefusedDuplicateLeavesTableUnchanged) {
  SymbolTable table(7);
  SymbolEntry* first = new SymbolEntry("name");
  SymbolEntry second("name");  // refused, so it stays ours
  EXPECT_EQ(table.Insert(first, 0), 0);
  EXPECT_EQ(table.Insert(&second, 0), 1);
  EXPECT_EQ(table.Lookup("name"), first);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(second.next, nullptr);
  EXPECT_EQ(table.Stats().entriesAdded, 1);

  // An existing entry refuses a newcomer even from a scope no longer visible.
  SymbolEntry again("hidden");
  table.PushScope();
  ASSERT_EQ(table.Insert(new SymbolEntry("hidden"), 0), 0);
  table.PopScope(0);
  EXPECT_EQ(table.Lookup("hidden"), nullptr);
  EXPECT_EQ(table.Insert(&again, 0), 1);
  EXPECT_EQ(table.Stats().entriesAdded, 2);
}

TEST(SymbolTable, AllowedDuplicateGoesInFront) {
  int destroyed = 0;
  {
    SymbolTable table(7);
    SymbolEntry* older = new CountedEntry("twice", &destroyed);
    SymbolEntry* newer = new CountedEntry("twice", &destroyed);
    EXPECT_EQ(table.Insert(older, 1), 0);
    EXPECT_EQ(table.Insert(newer, 1), 1);
    EXPECT_EQ(newer->next, older);
    EXPECT_EQ(table.Lookup("twice"), newer);
    EXPECT_EQ(table.LookupNext(newer), older);
    EXPECT_EQ(table.LookupNext(older), nullptr);
    // An equal string at another address finds the entry too.
    const std::string copy = "twice";
    EXPECT_EQ(table.Lookup(copy.c_str()), newer);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(SymbolTable, InnerScopeHidesOuterEntries) {
  for (int removeEntries : {0, 1}) {
    SCOPED_TRACE(removeEntries);
    int destroyed = 0;
    SymbolEntry* innerShared = new CountedEntry("shared", &destroyed);
    SymbolEntry* innerOnly = new CountedEntry("inner", &destroyed);
    {
      SymbolTable table(7);
      SymbolEntry* outerShared = new CountedEntry("shared", &destroyed);
      ASSERT_EQ(table.Insert(outerShared, 0), 0);
      table.PushScope();
      EXPECT_EQ(table.Depth(), 1);
      EXPECT_EQ(table.CurrentScope(), 1);
      ASSERT_EQ(table.Insert(innerShared, 1), 1);
      ASSERT_EQ(table.Insert(innerOnly, 0), 0);
      EXPECT_EQ(table.Lookup("shared"), innerShared);
      EXPECT_EQ(table.LookupNext(innerShared), outerShared);
      EXPECT_EQ(table.Lookup("inner"), innerOnly);

      table.PopScope(removeEntries);
      EXPECT_EQ(table.Depth(), 0);
      EXPECT_EQ(table.CurrentScope(), 0);
      EXPECT_EQ(table.Lookup("shared"), outerShared);
      EXPECT_EQ(table.Lookup("inner"), nullptr);

      // Scope ids are never reused: a new scope does not revive the old one.
      table.PushScope();
      EXPECT_EQ(table.CurrentScope(), 2);
      EXPECT_EQ(table.Lookup("inner"), nullptr);
      table.PopScope(0);
      if (removeEntries != 0) {
        // Unlinked, not destroyed: the two inner entries are ours again.
        EXPECT_EQ(innerShared->next, nullptr);
        EXPECT_EQ(innerOnly->next, nullptr);
        EXPECT_EQ(destroyed, 0);
      }
    }
    if (removeEntries != 0) {
      EXPECT_EQ(destroyed, 1);
      delete innerShared;
      delete innerOnly;
    }
    EXPECT_EQ(destroyed, 3);
  }
}

TEST(SymbolTable, LookupCountsChainSteps) {
  SymbolTable oneBucket(1, SymbolTable::Growth::fixed);
  SymbolEntry* a = new SymbolEntry("a");
  oneBucket.Insert(a, 0);
  oneBucket.Insert(new SymbolEntry("b"), 0);
  oneBucket.Insert(new SymbolEntry("c"), 0);
  EXPECT_EQ(oneBucket.Stats().distinctBuckets, 1);
  EXPECT_EQ(oneBucket.Lookup("a"), a);  // third in the chain c, b, a
  EXPECT_EQ(oneBucket.Stats().chainSteps, 2);
  EXPECT_EQ(oneBucket.Stats().found, 1);
  EXPECT_EQ(oneBucket.Lookup("d"), nullptr);
  EXPECT_EQ(oneBucket.Stats().chainSteps, 5);

  SymbolTable table(7);
  EXPECT_EQ(table.Lookup("nothing"), nullptr);
  const SymbolTable::Statistics& stats = table.Stats();
  EXPECT_EQ(stats.lookups, 1);
  EXPECT_EQ(stats.misses, 1);
  EXPECT_EQ(stats.chainSteps, 0);
}

// A long run passes the counters' 32-bit range; they stop at the largest
// value. Every lookup of a missing name here passes over the whole chain;
// the 2^31 steps take seconds optimized, half a minute in a sanitized debug
// build, which leaves the test to the optimized one.
TEST(SymbolTable, CountersStopAtTheirLargestValue) {
#ifndef NDEBUG
  GTEST_SKIP() << "2^31 chain steps: left to optimized builds";
#endif
  constexpr int64_t entries = 4096;
  constexpr int64_t lookups = (int64_t{INT32_MAX} + entries) / entries + 1;
  SymbolTable oneBucket(1, SymbolTable::Growth::fixed);
  for (int64_t i = 0; i < entries; ++i) oneBucket.Insert(new SymbolEntry("same"), 1);
  for (int64_t i = 0; i < lookups; ++i) ASSERT_EQ(nullptr, oneBucket.Lookup("missing"));
  EXPECT_EQ(INT32_MAX, oneBucket.Stats().chainSteps);
  EXPECT_EQ(lookups, oneBucket.Stats().lookups);
  EXPECT_EQ(lookups, oneBucket.Stats().misses);
}

TEST(SymbolTable, StatisticsReport) {
  SymbolTable table(4);
  SymbolEntry* a = new SymbolEntry("a");  // 97 % 4 = 1
  SymbolEntry* b = new SymbolEntry("b");  // 98 % 4 = 2
  SymbolEntry* e = new SymbolEntry("e");  // 101 % 4 = 1
  table.Insert(a, 0);
  table.Insert(b, 0);
  table.Insert(e, 0);
  EXPECT_EQ(table.Lookup("a"), a);         // one step past "e"
  EXPECT_EQ(table.Lookup("b"), b);         // at the head
  EXPECT_EQ(table.Lookup("zz"), nullptr);  // 2074 % 4 = 2: one step past "b"
  EXPECT_EQ(table.Lookup("d"), nullptr);   // 100 % 4 = 0: empty bucket
  EXPECT_EQ(Report(table),
            "Symbol table statistics:\n"
            "  3 entries added to table in 2 distinct buckets\n"
            "  50% of buckets used, avg. 1.5 entries per bucket.\n"
            "  4 total lookups, 2 found, 2 misses.\n"
            "  2 extra chain walking steps (1.5 probes per lookup)\n");
}

std::string* visited = nullptr;
void RecordName(SymbolEntry* entry) { *visited += std::string(entry->name) + " "; }

TEST(SymbolTable, ForEachWalksBucketsInOrderNewestFirst) {
  SymbolTable table(4);
  for (const char* name : {"a", "b", "e", "d"}) table.Insert(new SymbolEntry(name), 0);
  std::string names;
  visited = &names;
  table.ForEach(RecordName);
  visited = nullptr;
  EXPECT_EQ(names, "d e a b ");
}

TEST(SymbolTable, RemoveLevelDestroysOnlyThatLevel) {
  int destroyed = 0;
  SymbolTable table(1);
  table.Insert(new CountedEntry("p", &destroyed), 0);
  EXPECT_EQ(table.RaiseLevel(), 1);
  table.Insert(new CountedEntry("q", &destroyed), 0);
  EXPECT_EQ(table.RaiseLevel(), 2);
  table.Insert(new CountedEntry("r", &destroyed), 0);

  table.RemoveLevel(1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(table.Level(), 0);
  std::string names;
  visited = &names;
  table.ForEach(RecordName);
  visited = nullptr;
  EXPECT_EQ(names, "r p ");

  SymbolTable empty(0);
  empty.RemoveLevel(7);
  EXPECT_EQ(empty.Level(), 6);
}

TEST(SymbolTable, TableWithoutBucketsHoldsNothing) {
  SymbolTable table(0);
  SymbolEntry entry("x");
  EXPECT_EQ(table.Insert(&entry, 0), 1);
  EXPECT_EQ(table.Lookup("x"), nullptr);
  EXPECT_EQ(table.Stats().misses, 1);
}

TEST(SymbolTable, PushBeyondFullStackOpensNoScope) {
  SymbolTable table(7);
  for (int i = 1; i < scopeStackSize; ++i) table.PushScope();
  ASSERT_EQ(table.Depth(), scopeStackSize - 1);
  const int32_t innermost = table.CurrentScope();
  ASSERT_EQ(innermost, scopeStackSize - 1);

  table.PushScope();  // every slot in use
  table.PushScope();
  EXPECT_EQ(table.Depth(), scopeStackSize - 1);
  EXPECT_EQ(table.CurrentScope(), innermost);
  table.Insert(new SymbolEntry("deep"), 0);

  // The pops that match the refused pushes close nothing.
  table.PopScope(1);
  table.PopScope(1);
  EXPECT_EQ(table.Depth(), scopeStackSize - 1);
  EXPECT_NE(table.Lookup("deep"), nullptr);

  // The next pop closes the innermost real scope, which holds "deep".
  table.PopScope(0);
  EXPECT_EQ(table.Depth(), scopeStackSize - 2);
  EXPECT_EQ(table.CurrentScope(), innermost - 1);
  EXPECT_EQ(table.Lookup("deep"), nullptr);

  // With room again, a push opens a fresh scope.
  table.PushScope();
  EXPECT_EQ(table.Depth(), scopeStackSize - 1);
  EXPECT_EQ(table.CurrentScope(), innermost + 1);
}

TEST(SymbolTable, PopBelowMinusOneDoesNothing) {
  SymbolTable table(7);
  table.Insert(new SymbolEntry("outer"), 0);
  table.PopScope(0);
  EXPECT_EQ(table.Depth(), -1);
  EXPECT_EQ(table.Lookup("outer"), nullptr);  // nothing is visible at depth -1

  table.PopScope(1);
  table.PopScope(0);
  EXPECT_EQ(table.Depth(), -1);
  EXPECT_EQ(table.CurrentScope(), 0);

  table.PushScope();
  EXPECT_EQ(table.Depth(), 0);
  EXPECT_NE(table.Lookup("outer"), nullptr);  // scope 0 is in slot 0 again
}

// A table that grows finds what one of fixed size finds: the same entry
// for every name, and the same entries of one name after it, through
// duplicates, scopes and levels.
TEST(SymbolTable, GrowingFindsWhatAFixedTableFinds) {
  SymbolTable fixed(7, SymbolTable::Growth::fixed);
  SymbolTable growing(7);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("name" + std::to_string(i % 1000));
  std::vector<SymbolEntry*> inFixed, inGrowing;  // by insertion
  int32_t level = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i % 500 == 0) {
      fixed.PushScope();
      growing.PushScope();
    }
    if (i % 700 == 0) {
      level = fixed.RaiseLevel();
      growing.RaiseLevel();
    }
    SymbolEntry* a = new SymbolEntry(names[i].c_str());
    SymbolEntry* b = new SymbolEntry(names[i].c_str());
    const int allow = i % 3 == 0 ? 0 : 1;
    const int fixedResult = fixed.Insert(a, allow);
    ASSERT_EQ(fixedResult, growing.Insert(b, allow));
    if (allow == 0 && fixedResult != 0) {
      delete a;
      delete b;
      continue;
    }
    inFixed.push_back(a);
    inGrowing.push_back(b);
  }
  EXPECT_GT(growing.Size(), 7u);
  EXPECT_EQ(7u, fixed.Size());
  // The position of each entry in insertion order names it in both tables.
  auto Index = [](const std::vector<SymbolEntry*>& all, const SymbolEntry* e) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == e) return static_cast<long>(i);
    }
    return -1L;
  };
  auto Compare = [&]() {
    for (int i = 0; i < 1001; ++i) {
      const std::string name = "name" + std::to_string(i);
      SymbolEntry* f = fixed.Lookup(name.c_str());
      SymbolEntry* g = growing.Lookup(name.c_str());
      ASSERT_EQ(f == nullptr, g == nullptr) << name;
      while (f != nullptr) {
        ASSERT_EQ(Index(inFixed, f), Index(inGrowing, g)) << name;
        f = fixed.LookupNext(f);
        g = growing.LookupNext(g);
        ASSERT_EQ(f == nullptr, g == nullptr) << name;
      }
    }
  };
  Compare();
  fixed.PopScope(0);
  growing.PopScope(0);
  Compare();
  for (std::vector<SymbolEntry*>* all : {&inFixed, &inGrowing}) {
    for (SymbolEntry*& e : *all) {
      if (e->level == level) e = nullptr;  // about to be destroyed
    }
  }
  fixed.RemoveLevel(level);
  growing.RemoveLevel(level);
  Compare();
  EXPECT_EQ(fixed.Entries(), growing.Entries());
}

}  // namespace
}  // namespace quastor
