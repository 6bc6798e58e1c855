/*
 * Checks how a declaration text such as "varying float[2]" becomes a table entry with a class, a
 * type and a count, how that entry is found again, and how it is turned back into text. Entries
 * arise in two ways: ParseDeclaration files a text under a name or a separate key, and
 * LookupDeclaration parses a token that carries its own declaration in front of the name. Both
 * work on one global table, so tests that declare take fresh names from UniqueName and compare
 * table sizes with a size read just before. Tokens are interned, so comparing them compares
 * pointers, not text.
 */
#include "symtab/declarations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quastor {
namespace {

// The global tables live for the whole test program: every test declares
// names of its own.
std::string UniqueName(const char* stem) {
  // One counter serves all stems, so two tests may share a stem: "Ka" is used twice below and gets
  // a different number each time.
  static int serial = 0;
  return std::string(stem) + "_" + std::to_string(serial++);
}

// A null key files the entry under the name itself, which is why the lookup by name below finds
// it.
TEST(ParseDeclaration, DeclarationStrings) {
  struct Case {
    const char* text;
    int storageClass;
    int type;
    int count;
  };
  // A missing class means uniform and a missing length means 1, while empty or unreadable brackets
  // give 0. The length counts only directly after the type, spaces aside: "float [ 4 ]" gives 4,
  // but in "float x[2]" the x comes between and the count stays 1.
  const Case cases[] = {
      {"float", classUniform, typeFloat, 1},
      {"varying float[2]", classVarying, typeFloat, 2},
      {"vertex point", classVertex, typePoint, 1},
      {"   vertex    point", classVertex, typePoint, 1},
      {"int[2]", classUniform, typeInteger, 2},
      {"integer", classUniform, typeInteger, 1},
      {"float [ 4 ]", classUniform, typeFloat, 4},
      {"color[]", classUniform, typeColor, 0},
      {"varyingcolor", classVarying, typeColor, 1},
      {"constantmpoint[3]", classConstant, typeMpoint, 3},
      {"uniform hpoint", classUniform, typeHpoint, 1},
      {"vertex normal", classVertex, typeNormal, 1},
      {"constant string", classConstant, typeString, 1},
      {"varying vector", classVarying, typeVector, 1},
      {"matrix", classUniform, typeMatrix, 1},
      // Keywords are prefixes: a word that begins with one counts as it.
      {"varying floatx", classVarying, typeFloat, 1},
      {"vertexpoint", classVertex, typePoint, 1},
      {"facevarying float[2]", classFacevarying, typeFloat, 2},
      {"facevertex normal", classFacevertex, typeNormal, 1},
      {"float x[2]", classUniform, typeFloat, 1},
      {"float[3]junk", classUniform, typeFloat, 3},
      {"float[\t+5]", classUniform, typeFloat, 5},
      {"float[x]", classUniform, typeFloat, 0},
      // Every length an RtInt holds is kept; longer ones are clamped to the
      // largest, and none is negative or wrapped.
      {"float[32767]", classUniform, typeFloat, 32767},
      {"float[-3]", classUniform, typeFloat, 0},
      {"float[40000]", classUniform, typeFloat, 40000},
      {"float[65538]", classUniform, typeFloat, 65538},
      {"float[2147483647]", classUniform, typeFloat, INT32_MAX},
      {"float[2147483648]", classUniform, typeFloat, INT32_MAX},
      {"float[99999999999]", classUniform, typeFloat, INT32_MAX},
      {"float[-99999999999]", classUniform, typeFloat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string name = UniqueName("parse");
    const RtToken token = ParseDeclaration(name.c_str(), c.text, nullptr, 0);
    // Compares pointers: the token returned must be the interned one, not merely equal text.
    EXPECT_EQ(token, InternToken(name.c_str()));
    const Declaration* declaration = LookupDeclaration(name.c_str());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->token, token);
    EXPECT_EQ(declaration->storageClass, c.storageClass);
    EXPECT_EQ(declaration->type, c.type);
    EXPECT_EQ(declaration->count, c.count);
  }
}

// A text with no type where the type belongs declares nothing; the word
// found there is what a caller reports. An earlier declaration stays.
TEST(ParseDeclaration, TextsWithoutATypeAreRefused) {
  struct Case {
    const char* text;
    const char* word;  // as FindUnknownDeclarationWord cuts it out
  };
  // The word reported is the one standing where the type belongs, after a class if there is one.
  // In "varying flaot" the class is taken and "flaot" is left; in "frobnicate float" no class
  // matches, so the first word is at fault although a type follows. A bracket ends the word, so
  // "uniform fl[3]" gives "fl" and "constant [2]" gives an empty word.
  const Case cases[] = {
      {"varying flaot", "flaot"},
      {"varying colour", "colour"},
      {"colour", "colour"},
      {"frobnicate float", "frobnicate"},
      {"  vertx  point", "vertx"},
      {"\tfloat", "\tfloat"},  // only the space is white space
      {"varying", ""},
      {"constant [2]", ""},
      {"varying vertex", "vertex"},
      {"uniform fl[3]", "fl"},
      {"", ""},
      {"   ", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    const char* word = nullptr;
    // No word has this length, so an empty word, length 0, differs from a length that was never
    // set.
    int length = -1;
    ASSERT_TRUE(FindUnknownDeclarationWord(c.text, &word, &length));
    EXPECT_EQ(std::string(word, static_cast<size_t>(length)), c.word);
    const std::string name = UniqueName("refused");
    // The table already holds entries of other cases and tests, so only the change in size says
    // anything.
    const uint32_t added = DeclarationTable().Size();
    EXPECT_EQ(ParseDeclaration(name.c_str(), c.text, nullptr, 0), nullptr);
    EXPECT_EQ(LookupDeclaration(name.c_str()), nullptr);
    EXPECT_EQ(DeclarationTable().Size(), added);
    EXPECT_EQ(ParseDeclarationText(c.text).type, typeNone);

    // Now the name is taken: the refused text must still return null, and the color declared here
    // must survive it.
    ParseDeclaration(name.c_str(), "color", nullptr, 0);
    EXPECT_EQ(ParseDeclaration(name.c_str(), c.text, nullptr, 0), nullptr);
    ASSERT_NE(LookupDeclaration(name.c_str()), nullptr);
    EXPECT_EQ(LookupDeclaration(name.c_str())->type, typeColor);
  }
  const char* word = nullptr;
  int length = 0;
  EXPECT_FALSE(FindUnknownDeclarationWord("varying float[2]", &word, &length));
  EXPECT_FALSE(FindUnknownDeclarationWord("vertex mpoint", &word, &length));
  // Still null from its initialization: when nothing is wrong, the word is not written.
  EXPECT_EQ(word, nullptr);
}

// Class words with no type after them are no inline declaration: nothing is
// declared or cached, and the word where the type belongs is found.
TEST(LookupDeclaration, InlineClassWithoutTypeIsRefused) {
  struct Case {
    const char* token;
    const char* word;
  };
  // Here the token holds the name as well. In "  uniform Ka" the name itself stands where the type
  // belongs, so "Ka" is reported; in "constant[2] x" the bracket follows the class at once, so the
  // word is empty.
  const Case cases[] = {
      {"varying flaot typo", "flaot"}, {"varying colour c", "colour"}, {"  uniform Ka", "Ka"},
      {"varying vertex x", "vertex"},  {"constant[2] x", ""},          {"facevarying ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const uint32_t added = DeclarationTable().Size();
    EXPECT_EQ(LookupDeclaration(c.token), nullptr);
    // The same lookup again: had the first one stored an entry for the refused text, this one
    // would find it.
    EXPECT_EQ(LookupDeclaration(c.token), nullptr);
    EXPECT_EQ(DeclarationTable().Size(), added);
    const char* word = nullptr;
    int length = -1;
    ASSERT_TRUE(FindUnknownInlineWord(c.token, &word, &length));
    EXPECT_EQ(std::string(word, static_cast<size_t>(length)), c.word);
  }
  // Declared names and accepted inline declarations have nothing to find.
  for (const char* token : {"varying float x", "plainName", "float uniform Ka", "floaty x"}) {
    SCOPED_TRACE(token);
    const char* word = nullptr;
    int length = 0;
    // "floaty x" counts as a plain name, because a type word opens an inline declaration only when
    // a space or bracket follows it. "float uniform Ka" is accepted with float as its type, and
    // the rest is the name.
    EXPECT_FALSE(FindUnknownInlineWord(token, &word, &length));
  }
}

// Thousands of keys: the index doubles again and again and the entries
// fill block after block; each is found by its key's text from any buffer,
// and stays where it was first put.
TEST(Declarations, EntriesStayWhereTheyAreAsTheTableGrows) {
  // A table of the test's own, so its size starts at 0 and can be compared with count directly.
  Declarations table;
  EXPECT_EQ(table.Find("k0"), nullptr);
  // Five blocks' worth of entries and three more, so that a sixth block is begun but not filled.
  const int count = 5 * static_cast<int>(Declarations::declarationBlockSize) + 3;
  std::vector<std::string> names;
  std::vector<Declaration*> entries;
  for (int i = 0; i < count; ++i) {
    names.push_back("k" + std::to_string(i));
    const char* key = InternToken(names.back().c_str());
    ASSERT_EQ(table.Find(key), nullptr);
    Declaration* entry = table.Add(key, key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, key);
    EXPECT_EQ(entry->hash, HashString(key));
    EXPECT_EQ(entry->count, 1);
    // The count serves as a serial number here: reading i back later shows that the entry kept its
    // contents as well as its address.
    entry->count = i;
    entries.push_back(entry);
  }
  EXPECT_EQ(table.Size(), static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    // The copy puts the text in another buffer than the interned key, so the entry can only be
    // found by comparing text, not pointers.
    const Declaration* found = table.Find(std::string(names[i]).c_str());
    ASSERT_EQ(found, entries[i]) << names[i];
    EXPECT_EQ(found->count, i);
  }
  // The names run from k0 to k(count - 1), so this is the first one never added.
  EXPECT_EQ(table.Find(("k" + std::to_string(count)).c_str()), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
}

TEST(ParseDeclaration, RedeclarationChangesTheEntryInPlace) {
  const std::string name = UniqueName("Ka");
  const RtToken first = ParseDeclaration(name.c_str(), "float", nullptr, 0);
  Declaration* declaration = LookupDeclaration(name.c_str());
  const uint32_t entries = DeclarationTable().Size();
  const std::string sameText = name;
  EXPECT_EQ(ParseDeclaration(sameText.c_str(), "varying color[3]", nullptr, 0), first);
  // The same address as before the second declaration: pointers that callers hold see the new
  // class, type and count.
  EXPECT_EQ(LookupDeclaration(name.c_str()), declaration);
  EXPECT_EQ(DeclarationTable().Size(), entries);
  EXPECT_EQ(declaration->storageClass, classVarying);
  EXPECT_EQ(declaration->type, typeColor);
  EXPECT_EQ(declaration->count, 3);

  // Forcing a new entry under a key that is taken leaves the table as it was.
  const uint32_t added = DeclarationTable().Size();
  // With 1 as the last argument the earlier declaration wins. The call still returns the name's
  // token, but the matrix text is not applied and the color stays, unlike the call with 0 above,
  // which overwrote the entry.
  EXPECT_EQ(ParseDeclaration(name.c_str(), "matrix", nullptr, 1), first);
  EXPECT_EQ(DeclarationTable().Size(), added);
  EXPECT_EQ(LookupDeclaration(name.c_str())->type, typeColor);
}

TEST(ParseDeclaration, KeyDiffersFromToken) {
  const std::string name = UniqueName("keyed");
  const std::string key = "uniform point " + name;
  // The entry is filed under the key while its token is the bare name. Looking up the bare name
  // therefore finds nothing, as the last check shows.
  const RtToken token = ParseDeclaration(name.c_str(), "point", key.c_str(), 1);
  const Declaration* declaration = LookupDeclaration(key.c_str());
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->name, InternToken(key.c_str()));
  EXPECT_EQ(declaration->token, token);
  EXPECT_EQ(LookupDeclaration(name.c_str()), nullptr);
}

TEST(DeclarationPrefixLength, InlinePrefixes) {
  struct Case {
    const char* text;
    int length;
  };
  // The length is the offset at which the name begins, spaces before it included: "varying color
  // Cs" gives 7 + 1 + 5 + 1 = 14. It is 0 when the text is a plain name, and also for a lone
  // "float", which nothing follows. A bracket left open runs to the end of the text, so "float[3
  // x" gives all 9 characters.
  const Case cases[] = {
      {"varying color Cs", 14},
      {"uniform  float  x", 16},
      {"float[3] x", 9},
      {"float[3 x", 9},
      {"float", 0},
      {"floaty x", 0},
      {"float uniform Ka", 6},
      {"int x", 4},
      {"integer x", 8},
      {"color[2]", 8},
      {"vertex[] point p", 15},
      {"Ka", 0},
      {"", 0},
      {"constant mpoint m", 16},
      {"point vector v", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeclarationPrefixLength(c.text), c.length);
  }
}

TEST(LookupDeclaration, InlineDeclarationIsParsedOnceAndCached) {
  const std::string name = UniqueName("inline");
  const std::string text = "varying color " + name;
  const uint32_t added = DeclarationTable().Size();
  Declaration* declaration = LookupDeclaration(text.c_str());
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->storageClass, classVarying);
  EXPECT_EQ(declaration->type, typeColor);
  EXPECT_EQ(declaration->count, 1);
  EXPECT_EQ(declaration->token, InternToken(name.c_str()));
  // The entry's name is the whole inline text and its token only the part after the prefix, so one
  // name can have several inline declarations side by side.
  EXPECT_EQ(declaration->name, InternToken(text.c_str()));
  EXPECT_EQ(DeclarationTable().Size(), added + 1);

  EXPECT_EQ(LookupDeclaration(text.c_str()), declaration);
  // Leading spaces are not part of the key, so this reaches the same entry instead of adding a
  // second one.
  EXPECT_EQ(LookupDeclaration(("  " + text).c_str()), declaration);
  EXPECT_EQ(DeclarationTable().Size(), added + 1);
  EXPECT_EQ(LookupDeclaration(name.c_str()), nullptr);
}

TEST(LookupDeclaration, InlineDeclarationLeavesTheBareNameAlone) {
  const std::string name = UniqueName("st");
  ParseDeclaration(name.c_str(), "uniform point", nullptr, 0);
  const Declaration* bare = LookupDeclaration(name.c_str());
  // Adds a second entry with the same token. The pointer to the first one is used again below,
  // which relies on entries not moving when the table grows.
  const Declaration* inlined = LookupDeclaration(("varying float[2] " + name).c_str());
  ASSERT_NE(inlined, nullptr);
  EXPECT_NE(inlined, bare);
  EXPECT_EQ(inlined->token, bare->token);
  EXPECT_EQ(inlined->storageClass, classVarying);
  EXPECT_EQ(inlined->type, typeFloat);
  EXPECT_EQ(inlined->count, 2);
  EXPECT_EQ(LookupDeclaration(name.c_str()), bare);
  EXPECT_EQ(bare->storageClass, classUniform);
  EXPECT_EQ(bare->type, typePoint);
  EXPECT_EQ(bare->count, 1);
}

TEST(LookupDeclaration, KeywordsOnlyBeforeTheirTurn) {
  EXPECT_EQ(LookupDeclaration("float"), nullptr);
  const std::string name = UniqueName("Ka");
  // A class word counts only before the type. After "float " the prefix is over, so "uniform"
  // becomes part of the token, and the uniform class checked below is the default, not that word.
  const Declaration* declaration = LookupDeclaration(("float uniform " + name).c_str());
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->storageClass, classUniform);
  EXPECT_EQ(declaration->type, typeFloat);
  EXPECT_EQ(declaration->token, InternToken(("uniform " + name).c_str()));
}

TEST(LookupDeclaration, LongPrefixIsParsedWhole) {
  struct Case {
    std::string prefix;
    int storageClass;
    int type;
    int count;
  };
  // Long enough to push the type or length far into the text: in the first case "normal" starts
  // only at offset 107. A parser that looked at just the first few dozen characters would miss it.
  const std::string spaces(100, ' ');
  const Case cases[] = {
      {"varying" + spaces + "normal ", classVarying, typeNormal, 1},
      {"vertex float[" + spaces + "12" + spaces + "] ", classVertex, typeFloat, 12},
      {"float[" + std::string(60, ' ') + "345] ", classUniform, typeFloat, 345},
      {"color[" + std::string(200, '7') + "]" + spaces, classUniform, typeColor, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix.size());
    const std::string name = UniqueName("longPrefix");
    const std::string text = c.prefix + name;
    // The prefix must end exactly where the name begins; otherwise the token would lose characters
    // or gain some.
    ASSERT_EQ(DeclarationPrefixLength(text.c_str()), static_cast<int>(c.prefix.size()));
    const Declaration* declaration = LookupDeclaration(text.c_str());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->token, InternToken(name.c_str()));
    EXPECT_EQ(declaration->storageClass, c.storageClass);
    EXPECT_EQ(declaration->type, c.type);
    EXPECT_EQ(declaration->count, c.count);
  }
}

// Class count x array length x values per element, clamped to the largest
// RtInt however large each factor is.
TEST(ValueCount, LongArraysNeverWrap) {
  struct Case {
    int storageClass, type, count;
    RtInt classCount;
    RtInt values;
  };
  // A color has 3 values, an hpoint 4 and a matrix 16, so 40000 colors for a class count of 3 make
  // 360000. The hpoint case gives 4 x 2^29 = 2^31, one more than an RtInt holds. The matrix case
  // with both factors at the largest RtInt comes to nearly 2^66, too much even for 64 bits, so
  // clamping only the finished product would not be enough. A negative class count gives 0.
  const Case cases[] = {
      {classUniform, typeFloat, 40000, 1, 40000},
      {classVarying, typeColor, 40000, 3, 360000},
      {classVertex, typeMatrix, 70000, 2, 2240000},
      {classVertex, typeMatrix, INT32_MAX, INT32_MAX, INT32_MAX},
      {classVertex, typeHpoint, 1 << 29, 1, INT32_MAX},
      {classFacevarying, typeFloat, INT32_MAX, 1, INT32_MAX},
      {classVertex, typeFloat, INT32_MAX, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Declaration declaration(InternToken("valueCount"), InternToken("valueCount"));
    declaration.storageClass = static_cast<int8_t>(c.storageClass);
    declaration.type = static_cast<int8_t>(c.type);
    declaration.count = c.count;
    ClassCounts counts;
    // All four counts get the same number, so the expected value does not depend on which of them
    // the storage class selects.
    counts.vertex = counts.varying = counts.uniform = counts.faceVarying = c.classCount;
    EXPECT_EQ(ValueCount(declaration, counts), c.values);
  }
}

TEST(FormatDeclaration, Texts) {
  struct Case {
    int storageClass;
    int type;
    int count;
    size_t bufferSize;
    const char* text;
  };
  // Lengths 0 and 1 print no brackets and -1 prints empty ones. With no class and no type only the
  // space between them is left. The buffer size includes the terminator: 8 holds the 7 letters of
  // "varying", 15 cuts after the bracket, and 1 leaves an empty string.
  const Case cases[] = {
      {classVarying, typeFloat, 2, declarationTextSize, "varying float[2]"},
      {classVarying, typeFloat, 1, declarationTextSize, "varying float"},
      {classVarying, typeFloat, 0, declarationTextSize, "varying float"},
      {classUniform, typeColor, -1, declarationTextSize, "uniform color[]"},
      {classNone, typeNone, 1, declarationTextSize, " "},
      {classConstant, typeInteger, INT_MAX, declarationTextSize, "constant integer[2147483647]"},
      // A short buffer cuts the text and keeps it terminated.
      {classVarying, typeFloat, 2, 8, "varying"},
      {classVarying, typeFloat, 2, 15, "varying float["},
      {classVarying, typeFloat, 2, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Eight bytes more than the largest size passed, so that buffer[c.bufferSize] below is inside
    // the array for each case. The fill of X makes a write past the given size visible there.
    char buffer[declarationTextSize + 8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(FormatDeclaration(buffer, c.bufferSize, c.storageClass, c.type, c.count), buffer);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.bufferSize], 'X');  // nothing written past the buffer
  }
}

TEST(FormatDeclaration, EveryClassAndTypeRoundTrips) {
  const int classes[] = {classConstant, classUniform,     classVarying,
                         classVertex,   classFacevarying, classFacevertex};
  const int types[] = {typeFloat,  typePoint,  typeColor,  typeString, typeInteger,
                       typeVector, typeNormal, typeHpoint, typeMatrix, typeMpoint};
  for (int storageClass : classes) {
    for (int type : types) {
      // The suffixes are ones that come back unchanged. "[]" would not: it is read as length 0,
      // which is printed without brackets. 40000 is more than a signed 16-bit count could hold.
      for (const char* suffix : {"", "[2]", "[40000]"}) {
        const std::string text =
            std::string(ClassName(storageClass)) + " " + TypeName(type) + suffix;
        SCOPED_TRACE(text);
        const std::string name = UniqueName("roundTrip");
        ParseDeclaration(name.c_str(), text.c_str(), nullptr, 0);
        const Declaration* declaration = LookupDeclaration(name.c_str());
        ASSERT_NE(declaration, nullptr);
        EXPECT_EQ(declaration->storageClass, storageClass);
        EXPECT_EQ(declaration->type, type);
        char buffer[declarationTextSize];
        // Formatting what was parsed must give the very text that went in, which ties the words
        // the parser accepts to those from ClassName and TypeName.
        EXPECT_EQ(std::string(declaration->Format(buffer, sizeof buffer)), text);
      }
    }
  }
}

}  // namespace
}  // namespace quastor
