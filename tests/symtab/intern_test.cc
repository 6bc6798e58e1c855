#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "symtab/declarations.h"
#include "symtab/tokens.h"

namespace quastor {
namespace {

// A string of length characters (3 to 15 or more) that was never interned.
std::string FreshString(int length) {
  static int serial = 0;
  for (;;) {
    std::string text = "#" + std::to_string(serial++);
    text.resize(static_cast<size_t>(length), '.');
    if (FindInterned(text.c_str()) == nullptr) return text;
  }
}

int TotalPoolUsed() {
  int total = 0;
  for (int i = 0; i < PoolChunkCount(); ++i) total += PoolChunkUsed(i);
  return total;
}

// Interns 15-character strings until they need a new chunk, which then holds
// 16 bytes; every older chunk is left too full for 15 characters.
void StartFreshChunk() {
  const int chunks = PoolChunkCount();
  for (int i = 0; i < 100000 && PoolChunkCount() == chunks; ++i)
    InternToken(FreshString(15).c_str());
  ASSERT_EQ(PoolChunkCount(), chunks + 1);
  ASSERT_EQ(PoolChunkUsed(0), 16);
}

// Fills the newest chunk up to target bytes with fresh short strings.
void FillNewestChunkTo(int target) {
  for (int remaining = target - PoolChunkUsed(0); remaining > 0;
       remaining = target - PoolChunkUsed(0)) {
    ASSERT_GE(remaining, 4);
    const int length = remaining >= 20 ? 15 : remaining <= 16 ? remaining - 1 : 10;
    const char* copy = InternToken(FreshString(length).c_str());
    ASSERT_EQ(LocateInPool(copy).chunk, 0);
  }
}

// Many strings of every pooled length: each lands where a walk of the
// chunks from the newest to the oldest puts it, the first chunk with
// used + n + 2 below the chunk size, though the pool finds it by an index
// of the chunks' room.
TEST(InternToken, PoolPlacesAsTheWalkFromTheNewestChunk) {
  std::vector<int> used;  // the model: bytes used per chunk, newest first
  for (int i = 0; i < PoolChunkCount(); ++i) used.push_back(PoolChunkUsed(i));
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int length = 8 + static_cast<int>((seed >> 16) % 8);  // 8 to 15
    size_t chunk = 0;
    while (chunk < used.size() && used[chunk] + length + 2 >= poolChunkSize) ++chunk;
    int offset;
    if (chunk == used.size()) {
      used.insert(used.begin(), 0);
      chunk = 0;
    }
    offset = used[chunk];
    used[chunk] += length + 1;
    const char* copy = InternToken(FreshString(length).c_str());
    const PoolPlace place = LocateInPool(copy);
    ASSERT_EQ(static_cast<int>(chunk), place.chunk) << "string " << i;
    ASSERT_EQ(offset, place.offset) << "string " << i;
  }
}

TEST(InternToken, EqualTextsGiveOnePointer) {
  const char* first = InternToken("Ka");
  char buffer[] = {'K', 'a', 0};
  const char* second = InternToken(buffer);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, static_cast<const char*>(buffer));
  EXPECT_STREQ(first, "Ka");
  EXPECT_EQ(InternToken(first), first);

  const std::string longText = "a token long enough for its own block";
  const char* longCopy = InternToken(longText.c_str());
  EXPECT_EQ(InternToken(std::string(longText).c_str()), longCopy);
  EXPECT_EQ(InternToken(longCopy), longCopy);
  EXPECT_EQ(longText, longCopy);
}

TEST(InternToken, FifteenCharactersPoolSixteenDoNot) {
  const std::string fifteen = FreshString(15);
  const std::string sixteen = FreshString(16);
  const int used = TotalPoolUsed();
  const char* pooled = InternToken(fifteen.c_str());
  EXPECT_GE(LocateInPool(pooled).chunk, 0);
  EXPECT_EQ(TotalPoolUsed(), used + 16);
  const char* own = InternToken(sixteen.c_str());
  EXPECT_EQ(LocateInPool(own).chunk, -1);
  EXPECT_EQ(TotalPoolUsed(), used + 16);
  EXPECT_EQ(sixteen, own);
}

// Strings too long for the pool, up to maxPackedLength characters, are
// packed one after the other (a new block only when the newest is full);
// longer ones are each on their own.
TEST(InternToken, LongerStringsPackedUpToTheirLimit) {
  for (const int length : {16, 100, maxPackedLength, maxPackedLength + 1}) {
    SCOPED_TRACE(length);
    const char* previous = InternToken(FreshString(length).c_str());
    int adjacent = 0;
    for (int i = 0; i < 1000; ++i) {
      const char* copy = InternToken(FreshString(length).c_str());
      EXPECT_EQ(LocateInPool(copy).chunk, -1);
      adjacent += copy == previous + length + 1;
      previous = copy;
    }
    // A 64 KiB block holds at least 255 strings of 255 characters.
    EXPECT_GE(adjacent, length <= maxPackedLength ? 996 : 0);
    EXPECT_LE(adjacent, length <= maxPackedLength ? 1000 : 0);
  }
}

TEST(InternToken, EmptyStringTakesOneByte) {
  const bool known = FindInterned("") != nullptr;
  const int used = TotalPoolUsed();
  const char* empty = InternToken("");
  EXPECT_EQ(*empty, '\0');
  EXPECT_GE(LocateInPool(empty).chunk, 0);
  EXPECT_EQ(TotalPoolUsed(), used + (known ? 0 : 1));
  EXPECT_EQ(InternToken(""), empty);
}

TEST(InternToken, ConsecutiveShortStringsArePacked) {
  StartFreshChunk();
  const char* a = InternToken(FreshString(3).c_str());
  const char* b = InternToken(FreshString(7).c_str());
  const char* c = InternToken(FreshString(15).c_str());
  EXPECT_EQ(LocateInPool(a).chunk, 0);
  EXPECT_EQ(LocateInPool(a).offset, 16);
  EXPECT_EQ(b, a + 4);
  EXPECT_EQ(c, b + 8);
  EXPECT_EQ(PoolChunkUsed(0), 16 + 4 + 8 + 16);
}

TEST(InternToken, ChunksKeepTwoBytesAndNewestIsTriedFirst) {
  StartFreshChunk();
  FillNewestChunkTo(poolChunkSize - 17);  // 17 bytes free

  // 15 characters need 16 bytes, but a chunk keeps its last two: new chunk.
  const int chunks = PoolChunkCount();
  const char* fifteen = InternToken(FreshString(15).c_str());
  EXPECT_EQ(PoolChunkCount(), chunks + 1);
  EXPECT_EQ(LocateInPool(fifteen).chunk, 0);
  EXPECT_EQ(LocateInPool(fifteen).offset, 0);
  EXPECT_EQ(PoolChunkUsed(1), poolChunkSize - 17);

  // 14 characters would fit in the older chunk, but the newest comes first.
  const char* fourteen = InternToken(FreshString(14).c_str());
  EXPECT_EQ(fourteen, fifteen + 16);

  // Once the newest chunk is too full, the older one takes them, leaving its
  // last two bytes unused.
  FillNewestChunkTo(poolChunkSize - 16);
  const char* older = InternToken(FreshString(14).c_str());
  EXPECT_EQ(LocateInPool(older).chunk, 1);
  EXPECT_EQ(LocateInPool(older).offset, poolChunkSize - 17);
  EXPECT_EQ(PoolChunkUsed(1), poolChunkSize - 2);
  EXPECT_EQ(PoolChunkCount(), chunks + 1);
}

// Code that runs at exit (an exit handler, a late destructor) still finds
// the tables whole: what was interned keeps its copy, and lookups and new
// declarations work.
const char* internedEarly = nullptr;

void UseTablesAtExit() {
  const Declaration* late = LookupDeclaration("vertex point lateName");
  const char* again = InternToken("interned at exit");
  std::fprintf(stderr, "late lookup %s, late intern %s\n",
               late != nullptr && late->storageClass == classVertex ? "parsed" : "failed",
               InternToken("interned at exit") == again && InternToken("early") == internedEarly &&
                       FindInterned("early") == internedEarly
                   ? "stable"
                   : "unstable");
}

TEST(GlobalTables, UsableAtExit) {
  EXPECT_EXIT(
      {
        internedEarly = InternToken("early");
        std::atexit(UseTablesAtExit);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^late lookup parsed, late intern stable\n$");
}

// Interned and declared while this file's statics are initialised, in
// whatever order the translation units run.
const char* const internedBeforeMain = InternToken("interned before main");
const Declaration* const declaredBeforeMain = LookupDeclaration("uniform color beforeMain");

TEST(GlobalTables, UsableDuringStaticInitialisation) {
  EXPECT_EQ(InternToken("interned before main"), internedBeforeMain);
  EXPECT_EQ(FindInterned("interned before main"), internedBeforeMain);
  ASSERT_NE(declaredBeforeMain, nullptr);
  EXPECT_EQ(LookupDeclaration("uniform color beforeMain"), declaredBeforeMain);
  EXPECT_EQ(declaredBeforeMain->type, typeColor);
  EXPECT_EQ(declaredBeforeMain->token, InternToken("beforeMain"));
}

// Many names: the index doubles again and again, and every copy is found
// again, under its own pointer and from another buffer alike; a name never
// interned is not found.
TEST(InternToken, EveryNameFoundAsTheIndexGrows) {
  const uint32_t before = InternedCount();
  std::vector<std::string> names;
  std::vector<const char*> copies;
  for (int i = 0; i < 100000; ++i) {
    names.push_back("grow " + std::to_string(i) + (i % 3 == 0 ? " and a longer tail" : ""));
    copies.push_back(InternToken(names.back().c_str()));
    ASSERT_NE(copies.back(), nullptr);
  }
  EXPECT_EQ(InternedCount(), before + 100000);
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(FindInterned(std::string(names[i]).c_str()), copies[i]) << names[i];
    ASSERT_EQ(InternToken(copies[i]), copies[i]);
    ASSERT_EQ(names[i], copies[i]);
  }
  EXPECT_EQ(FindInterned("grow 100000"), nullptr);
  EXPECT_EQ(InternedCount(), before + 100000);
}

}  // namespace
}  // namespace quastor
