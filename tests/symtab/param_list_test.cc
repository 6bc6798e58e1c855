/*
 * Tests the pooled records behind param/value lists, the list operations built on them, and the
 * counters that both update. A typical record goes from AllocEntry through InitEntry into a
 * ParamList, which from then on owns the record and its values and gives both back when cleared or
 * destroyed. Records that stay outside a list have to be handed back by the test itself, values
 * first and then the record. The fixture zeroes the shared counters before a test and checks
 * afterwards that no record is still out. Printed reports are captured in memory and compared as
 * whole strings.
 */
#include "symtab/param_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "symtab/declarations.h"
#include "symtab/tokens.h"

namespace quastor {
namespace {

// Whatever f writes to a stream, as one string.
template <typename F>
std::string Written(F f) {
  char* text = nullptr;
  size_t length = 0;
  // A memory stream brings text and length up to date only when it is flushed or closed, so fclose
  // has to come before the string is built. The buffer then belongs to the caller, hence the free.
  FILE* stream = open_memstream(&text, &length);
  f(stream);
  std::fclose(stream);
  std::string result(text, length);
  std::free(text);
  return result;
}

std::string StatsReport() {
  return Written([](FILE* stream) { PrintParamListStats(stream); });
}

// Counters start from 0 and every record goes back: the pool and the
// counters are process-wide.
class ParamListTest : public testing::Test {
 protected:
  void SetUp() override { ResetParamListStats(); }
  // Runs after the test body's locals are gone, so lists have already returned their records; what
  // this catches is a raw record that was not freed. Bytes of value data are not checked here,
  // which lets a test end with that counter at -12.
  void TearDown() override { EXPECT_EQ(GetParamListStats().entriesOutstanding, 0); }
};

// The vector dies on return, so this relies on InitEntry copying the values. The last argument is
// the source length in 4-byte words, equal to the count because a float is one word: {2, 3} gives
// count 2, 2 words, 8 bytes.
ParamEntry* FloatEntry(const char* token, std::vector<float> values) {
  return InitEntry(AllocEntry(), InternToken(token), typeFloat, classUniform,
                   static_cast<int>(values.size()), values.data(), static_cast<int>(values.size()));
}

TEST_F(ParamListTest, RecordsComeInBlocksOf32) {
  std::vector<ParamEntry*> held;
  // Uses up whatever earlier tests left in the pool, so that the next allocation must create a
  // block. The free count is read once, before the loop, because each AllocEntry lowers it.
  for (int i = FreeEntryCount(); i > 0; --i) held.push_back(AllocEntry());
  ASSERT_EQ(FreeEntryCount(), 0);

  ParamEntry* first = AllocEntry();  // a new block
  held.push_back(first);
  EXPECT_EQ(FreeEntryCount(), paramEntryBlockSize - 1);
  // Starts at 1 because first is record 0 of the block; the other 31 must follow it without gaps.
  for (int i = 1; i < paramEntryBlockSize; ++i) {
    ParamEntry* record = AllocEntry();
    held.push_back(record);
    EXPECT_EQ(record, first + i);  // the rest of the block, in address order
  }
  EXPECT_EQ(FreeEntryCount(), 0);
  held.push_back(AllocEntry());  // the 33rd: another block
  EXPECT_EQ(FreeEntryCount(), paramEntryBlockSize - 1);

  for (ParamEntry* record : held) FreeEntry(record);
}

TEST_F(ParamListTest, MostRecentlyFreedIsReusedFirst) {
  ParamEntry* a = AllocEntry();
  ParamEntry* b = AllocEntry();
  FreeEntry(a);
  FreeEntry(b);
  // The free records behave as a stack: b went back last and comes out first, then a. Both are
  // freed again below to satisfy TearDown.
  EXPECT_EQ(AllocEntry(), b);
  EXPECT_EQ(AllocEntry(), a);
  FreeEntry(a);
  FreeEntry(b);
}

TEST_F(ParamListTest, EntryCountersKeepThePeak) {
  {
    // The inner scope ends the lists' lives before the last two checks, which look at what their
    // destructors gave back.
    ParamList list;
    for (const char* token : {"plA", "plB", "plC"}) list.Append(FloatEntry(token, {1.0f}));
    ParamList other;
    // Copying takes three new records and three new arrays: 3 + 3 = 6 records, and 6 floats of 4
    // bytes make 24 bytes.
    list.CopyTo(other);
    // A reference to the live counters, so the checks after Clear see the new figures without
    // fetching them again.
    const ParamListStats& stats = GetParamListStats();
    EXPECT_EQ(stats.entriesRequested, 6);
    EXPECT_EQ(stats.entriesOutstanding, 6);
    EXPECT_EQ(stats.entriesPeak, 6);
    other.Clear();
    EXPECT_EQ(stats.entriesOutstanding, 3);
    EXPECT_EQ(stats.entriesPeak, 6);
    EXPECT_EQ(stats.dataRequested, 24);
    EXPECT_EQ(stats.dataOutstanding, 12);
    EXPECT_EQ(stats.dataPeak, 24);
  }
  // Destroying a list gives its records and values back.
  EXPECT_EQ(GetParamListStats().entriesOutstanding, 0);
  EXPECT_EQ(GetParamListStats().dataOutstanding, 0);
}

TEST_F(ParamListTest, ReportRoundsKilobytesDown) {
  struct Case {
    int peak;
    const char* report;
  };
  // 51 and 52 lie on either side of the first full kilobyte. The figures fit 20 bytes per record:
  // 51 * 20 = 1020 prints as 0 kb, 52 * 20 = 1040 as 1 kb.
  const Case cases[] = {
      {51,
       "Param/value list stats:\n"
       "    param/value entries: 51 requested, 0 outstanding, 51 peak (0 kb)\n"
       "    param/value data memory: 0k requested, 0k outstanding,  0k peak\n"},
      {52,
       "Param/value list stats:\n"
       "    param/value entries: 52 requested, 0 outstanding, 52 peak (1 kb)\n"
       "    param/value data memory: 0k requested, 0k outstanding,  0k peak\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peak);
    // SetUp runs once per test, not per case; without this reset the second case would report 51 +
    // 52 = 103 records requested.
    ResetParamListStats();
    std::vector<ParamEntry*> held;
    // All records are held at once so that the peak reaches c.peak; freeing each one straight away
    // would leave the peak at 1.
    for (int i = 0; i < c.peak; ++i) held.push_back(AllocEntry());
    for (ParamEntry* record : held) FreeEntry(record);
    EXPECT_EQ(StatsReport(), c.report);
  }
}

TEST_F(ParamListTest, ReportShowsDataInKilobytes) {
  std::vector<int> words(700, 7);  // 2800 bytes
  ParamEntry* record = InitEntry(AllocEntry(), InternToken("plData"), typeInteger, classVarying,
                                 700, words.data(), 700);
  // 2800 / 1024 is about 2.7, which the report cuts to 2k.
  EXPECT_EQ(StatsReport(),
            "Param/value list stats:\n"
            "    param/value entries: 1 requested, 1 outstanding, 1 peak (0 kb)\n"
            "    param/value data memory: 2k requested, 2k outstanding,  2k peak\n");
  // Values go first, because their size is read from the record and a freed record may be handed
  // out again. Only the outstanding figures fall; requested and peak stay.
  ReleaseValues(record);
  FreeEntry(record);
  EXPECT_EQ(StatsReport(),
            "Param/value list stats:\n"
            "    param/value entries: 1 requested, 0 outstanding, 1 peak (0 kb)\n"
            "    param/value data memory: 2k requested, 0k outstanding,  2k peak\n");
}

TEST_F(ParamListTest, InitEntryCopiesAndInternsStrings) {
  // Local arrays, so a stored pointer equal to InternToken's result can only be the interned copy.
  // The 11 characters of the first text fit the string pool, while the second is too long for it
  // and gets its own block.
  char first[] = "plStringOne";
  char second[] = "a string value longer than a pool slot";
  const char* source[] = {first, second};
  // The length counts 4-byte words, not pointers: with 8-byte pointers, two of them make 16 / 4 =
  // 4 words while the count stays 2.
  const int words = static_cast<int>(sizeof source / 4);
  ParamList list;
  list.Append(InitEntry(AllocEntry(), InternToken("plStrings"), typeString, classUniform, 2, source,
                        words));
  const char* const* values =
      static_cast<const char* const*>(list.FindValues(InternToken("plStrings")));
  ASSERT_NE(values, nullptr);
  EXPECT_NE(static_cast<const void*>(values), static_cast<const void*>(source));
  EXPECT_EQ(values[0], InternToken("plStringOne"));
  EXPECT_EQ(values[1], InternToken("a string value longer than a pool slot"));
  EXPECT_EQ(list.head->size, words * 4);
  EXPECT_EQ(list.head->count, 2);
  EXPECT_EQ(GetParamListStats().dataOutstanding, words * 4);

  // A count beyond the array interns only the pointers that are there.
  char third[] = "plStringThree";
  const char* one[] = {third};
  // Count 5 with a source of one pointer: the word length, not the count, limits how many strings
  // are read, so nothing past the end of the array is touched.
  ParamEntry* record = InitEntry(AllocEntry(), InternToken("plOne"), typeString, classUniform, 5,
                                 one, static_cast<int>(sizeof one / 4));
  EXPECT_EQ(static_cast<const char**>(record->values)[0], InternToken("plStringThree"));
  ReleaseValues(record);
  FreeEntry(record);
}

TEST_F(ParamListTest, InitEntryWithoutSourceCountsNoData) {
  ParamEntry* record =
      InitEntry(AllocEntry(), InternToken("plEmpty"), typeFloat, classVertex, 3, nullptr, 3);
  // Without a source the array is still allocated and size is still set, 3 words * 4 = 12 bytes,
  // but neither data counter goes up.
  EXPECT_NE(record->values, nullptr);
  EXPECT_EQ(record->size, 12);
  EXPECT_EQ(record->next, nullptr);
  const ParamListStats& stats = GetParamListStats();
  EXPECT_EQ(stats.dataRequested, 0);
  EXPECT_EQ(stats.dataOutstanding, 0);
  // Releasing an array that was never counted lowers the count all the same.
  ReleaseValues(record);
  EXPECT_EQ(stats.dataOutstanding, -12);
  FreeEntry(record);
}

TEST_F(ParamListTest, FindComparesPointers) {
  ParamList list;
  list.Append(FloatEntry("plFind", {0.5f}));
  const RtToken token = InternToken("plFind");
  EXPECT_EQ(list.Find(token), list.head);
  EXPECT_EQ(*static_cast<float*>(list.FindValues(token)), 0.5f);
  // The string has its own storage, so its address differs from the interned one although the
  // characters match. Names must be interned before they are looked up in a list.
  const std::string equal = "plFind";
  EXPECT_EQ(list.Find(equal.c_str()), nullptr);
  EXPECT_EQ(list.FindValues(equal.c_str()), nullptr);
}

TEST_F(ParamListTest, TakeHandsOverTheValues) {
  ParamList list;
  list.Append(FloatEntry("plTakeA", {1.0f}));
  list.Append(FloatEntry("plTakeB", {2.0f, 3.0f}));
  list.Append(FloatEntry("plTakeC", {4.0f}));
  EXPECT_EQ(GetParamListStats().dataOutstanding, 16);

  // Take unlinks the record and returns it to the pool, so 3 records become 2, and passes the
  // value array to the caller, who must free it. Its 8 bytes leave the count at once: 16 - 8 = 8.
  float* taken = static_cast<float*>(list.Take(InternToken("plTakeB")));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken[0], 2.0f);
  EXPECT_EQ(taken[1], 3.0f);
  EXPECT_EQ(GetParamListStats().dataOutstanding, 8);
  EXPECT_EQ(GetParamListStats().entriesOutstanding, 2);
  EXPECT_EQ(list.Take(InternToken("plTakeB")), nullptr);
  EXPECT_STREQ(list.head->token, "plTakeA");
  EXPECT_STREQ(list.head->next->token, "plTakeC");
  std::free(taken);

  // Removing the first record has to move head itself; plTakeB is already gone, so plTakeC becomes
  // the head.
  taken = static_cast<float*>(list.Take(InternToken("plTakeA")));  // the head
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken[0], 1.0f);
  std::free(taken);
  EXPECT_STREQ(list.head->token, "plTakeC");
}

TEST_F(ParamListTest, CopyToEmptiesTheDestinationAndKeepsOrder) {
  ParamList source;
  source.Append(FloatEntry("plCopyA", {1.0f}));
  source.Append(FloatEntry("plCopyB", {2.0f, 3.0f}));
  ParamList destination;
  destination.Append(FloatEntry("plCopyOld", {9.0f}));

  // Assign copies in the opposite direction to CopyTo, from its argument into the list it is
  // called on. The old record goes back first, so 2 + 2 = 4 records are out at the end, not 5.
  destination.Assign(source);
  ASSERT_NE(destination.head, nullptr);
  const ParamEntry* a = destination.head;
  const ParamEntry* b = a->next;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(a->token, InternToken("plCopyA"));
  EXPECT_EQ(b->token, InternToken("plCopyB"));
  // Different addresses with equal bytes show that the values were duplicated, so either list can
  // be cleared without harming the other.
  EXPECT_NE(b->values, source.head->next->values);
  EXPECT_EQ(std::memcmp(b->values, source.head->next->values, 8), 0);
  EXPECT_EQ(b->size, 8);
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(b->type, typeFloat);
  EXPECT_EQ(b->storageClass, classUniform);
  EXPECT_EQ(GetParamListStats().entriesOutstanding, 4);

  // A list copied or moved onto itself keeps its records.
  source.CopyTo(source);
  // The destination is emptied before it is filled, which would destroy the source when both are
  // the same list, so that case must leave the list alone.
  source.MoveTo(source);
  EXPECT_EQ(source.Find(InternToken("plCopyB")), source.head->next);
  EXPECT_EQ(GetParamListStats().entriesOutstanding, 4);
}

TEST_F(ParamListTest, MoveToHandsOverTheRecords) {
  ParamList source;
  source.Append(FloatEntry("plMoveA", {1.0f}));
  ParamEntry* moved = source.head;
  ParamList destination;
  destination.Append(FloatEntry("plMoveOld", {9.0f}));
  source.MoveTo(destination);
  EXPECT_EQ(source.head, nullptr);
  // The same address as before shows that the record was relinked, not copied. With plMoveOld
  // given back, one record remains.
  EXPECT_EQ(destination.head, moved);
  EXPECT_EQ(moved->next, nullptr);
  EXPECT_EQ(GetParamListStats().entriesOutstanding, 1);
}

TEST_F(ParamListTest, PrintListsEveryItem) {
  ParamList list;
  list.Append(FloatEntry("Ka", {0.5f}));
  list.Append(FloatEntry("plPrint", {1.0f, 2.0f, 3.0f}));
  // Sizes are in bytes, so three floats print as 12. The closing blank line appears even for an
  // empty list.
  EXPECT_EQ(Written([&](FILE* stream) { list.Print(stream); }),
            "Param/value list:\n"
            "  Item: Ka, size = 4\n"
            "  Item: plPrint, size = 12\n"
            "\n");
  list.Clear();
  EXPECT_EQ(Written([&](FILE* stream) { list.Print(stream); }), "Param/value list:\n\n");
}

}  // namespace
}  // namespace quastor
