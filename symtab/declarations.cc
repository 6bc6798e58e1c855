#include "symtab/declarations.h"

#include <cstdint>  // INT32_MAX, UINT32_MAX, int64_t, uint64_t: counts and sizes that never wrap
#include <cstdio>   // snprintf: FormatDeclaration
#include <cstring>  // memchr, memcmp, strlen: bounded keyword matching; strcmp: keys
#include <new>      // nothrow, placement: no allocation failure throws

namespace quastor {

namespace {

// length must equal the length of text, since matching compares that many bytes. code is what
// MatchKeyword hands back; the inline list leaves it 0 because only the matched length counts
// there.
struct Keyword {
  const char* text;
  int length;
  int code;
};

// Declaration strings: classes, then types, each list tried in this order.
const Keyword classKeywords[] = {{"uniform", 7, classUniform},
                                 {"varying", 7, classVarying},
                                 {"vertex", 6, classVertex},
                                 {"constant", 8, classConstant},
                                 {"facevarying", 11, classFacevarying},
                                 {"facevertex", 10, classFacevertex}};
// "integer" must stay ahead of "int". Matching is by prefix, so "int" first would stop
// "integer[3]" at "eger[3]", the bracket would not be seen and the length would stay 1.
const Keyword typeKeywords[] = {
    {"float", 5, typeFloat},   {"integer", 7, typeInteger}, {"int", 3, typeInteger},
    {"point", 5, typePoint},   {"color", 5, typeColor},     {"string", 6, typeString},
    {"vector", 6, typeVector}, {"normal", 6, typeNormal},   {"hpoint", 6, typeHpoint},
    {"matrix", 6, typeMatrix}, {"mpoint", 6, typeMpoint}};

const Keyword referenceKeyword = {"reference", 9, 0};

// Inline declarations, each word tried once in this order.
const Keyword inlineKeywords[] = {{"constant", 8, 0}, {"uniform", 7, 0},      {"varying", 7, 0},
                                  {"vertex", 6, 0},   {"facevarying", 11, 0}, {"facevertex", 10, 0},
                                  {"reference", 9, 0},
                                  {"float", 5, 0},    {"integer", 7, 0},      {"int", 3, 0},
                                  {"point", 5, 0},    {"vector", 6, 0},       {"normal", 6, 0},
                                  {"hpoint", 6, 0},   {"color", 5, 0},        {"string", 6, 0},
                                  {"matrix", 6, 0},   {"mpoint", 6, 0}};

const char* const classNames[] = {"",       "constant",    "uniform",   "varying",
                                  "vertex", "facevarying", "facevertex"};
const char* const typeNames[] = {"",       "float",  "point",  "color",  "string", "integer",
                                 "vector", "normal", "hpoint", "matrix", "",       "",
                                 "",       "",       "",       "",       "mpoint"};
constexpr int typeCodeCount = static_cast<int>(sizeof typeNames / sizeof typeNames[0]);
constexpr int classCodeCount = static_cast<int>(sizeof classNames / sizeof classNames[0]);

using Parsed = DeclarationParts;

// The length test comes first so that memcmp never reads past end. What follows the keyword is not
// checked, so "floats" starts with "float".
bool StartsWith(const char* p, const char* end, const Keyword& keyword) {
  return end - p >= keyword.length && std::memcmp(p, keyword.text, keyword.length) == 0;
}

const char* SkipSpaces(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  return p;
}

// Without a match both p and *code stay as they were, so the caller's default stands and parsing
// goes on at the same place.
template <size_t n>
const char* MatchKeyword(const char* p, const char* end, const Keyword (&keywords)[n], int* code) {
  for (const Keyword& keyword : keywords) {
    if (StartsWith(p, end, keyword)) {
      *code = keyword.code;
      return p + keyword.length;
    }
  }
  return p;
}

bool IsAtoiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal number from p as atoi does, but never past end and with
// the result clamped into 0..maxDeclarationCount instead of overflowing.
int ReadArrayLength(const char* p, const char* end) {
  while (p < end && IsAtoiSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Held at one above the maximum, value times 10 plus a digit stays far inside 64 bits, and any
    // further digit, even 0, lands above the maximum again.
    if (value > maxDeclarationCount) value = int64_t{maxDeclarationCount} + 1;  // stays saturated
  }
  if (negative) return 0;
  return value > maxDeclarationCount ? maxDeclarationCount : static_cast<int>(value);
}

// Parses the declaration text in [p, end). *typeAt, when given, is set to
// where the type keyword belongs.
Parsed ParseText(const char* p, const char* end, const char** typeAt = nullptr) {
  Parsed parsed = {classUniform, typeNone, 1};
  p = SkipSpaces(p, end);
  p = MatchKeyword(p, end, classKeywords, &parsed.storageClass);
  p = SkipSpaces(p, end);
  // "reference" before the type: each element is a string naming another
  // node's output of that type, so the values are strings, one an element.
  const bool reference = StartsWith(p, end, referenceKeyword) &&
                         (end - p == referenceKeyword.length || p[referenceKeyword.length] == ' ');
  if (reference) p = SkipSpaces(p + referenceKeyword.length, end);
  if (typeAt != nullptr) *typeAt = p;
  p = MatchKeyword(p, end, typeKeywords, &parsed.type);
  if (reference && parsed.type != typeNone) parsed.type = typeString;
  p = SkipSpaces(p, end);
  if (p < end && *p == '[') parsed.count = ReadArrayLength(p + 1, end);
  return parsed;
}

// Characters of the word at p: up to the next space or "[", or end.
int WordLength(const char* p, const char* end) {
  const char* q = p;
  while (q < end && *q != ' ' && *q != '[') ++q;
  return static_cast<int>(q - p);
}

// Key and token are left alone, so a record can be redeclared while pointers to it stay valid. The
// parser's codes, at most 16, fit int8_t.
void Apply(Declaration* declaration, const Parsed& parsed) {
  declaration->storageClass = static_cast<int8_t>(parsed.storageClass);
  declaration->type = static_cast<int8_t>(parsed.type);
  declaration->count = parsed.count;
}

RtToken Enter(Declarations& table, const char* name, const Parsed& parsed, const char* key,
              int forceNew) {
  if (forceNew == 0) {
    if (Declaration* existing = LookupDeclaration(table, name)) {
      Apply(existing, parsed);
      return existing->token;
    }
  }
  const uint32_t nameHash = HashString(name);
  const char* token = InternToken(name, nameHash);
  const uint32_t keyHash = key != nullptr ? HashString(key) : nameHash;
  const char* keyText = key != nullptr ? InternToken(key, keyHash) : token;
  if (token == nullptr || keyText == nullptr) return nullptr;
  // A key that is already taken leaves the table as it is.
  if (table.Find(keyText, keyHash) != nullptr) return token;
  Declaration* declaration = table.Add(keyText, token, keyHash);
  if (declaration == nullptr) return nullptr;
  Apply(declaration, parsed);
  return token;
}

}  // namespace

Declaration::Declaration(const char* key, const char* declaredToken)
    : Declaration(key, declaredToken, HashString(key)) {}

Declaration::Declaration(const char* key, const char* declaredToken, uint32_t keyHash)
    : name(key),
      token(declaredToken),
      hash(keyHash),
      count(1),
      type(typeNone),
      storageClass(classNone) {}

char* Declaration::Format(char* buffer, size_t bufferSize) const {
  return FormatDeclaration(buffer, bufferSize, storageClass, type, count);
}

static_assert(sizeof(Declaration) <= 32, "a declaration takes 32 bytes of its table");

Declarations::~Declarations() {
  delete[] slots_;
  for (uint32_t i = 0; i < blockCount_; ++i) ::operator delete(blocks_[i]);
  delete[] blocks_;
}

Declaration* Declarations::Find(const char* key, uint32_t hash) const {
  if (size_ == 0) return nullptr;
  for (uint32_t slot = Home(hash);; slot = (slot + 1) & (capacity_ - 1)) {
    const uint32_t number = slots_[slot];
    if (number == 0) return nullptr;
    Declaration& entry = At(number - 1);
    if (entry.hash == hash && (entry.name == key || std::strcmp(entry.name, key) == 0)) {
      return &entry;
    }
  }
}

void Declarations::Place(uint32_t index) {
  uint32_t slot = Home(At(index).hash);
  while (slots_[slot] != 0) slot = (slot + 1) & (capacity_ - 1);
  slots_[slot] = index + 1;
}

// Doubles the index (512 slots to start with) and places every entry again
// by its kept hash: no text is read.
bool Declarations::GrowIndex() {
  if (capacity_ > UINT32_MAX / 4) return false;
  const uint32_t grown = capacity_ == 0 ? 512 : capacity_ * 2;
  uint32_t* slots = new (std::nothrow) uint32_t[grown]();
  if (slots == nullptr) return false;
  delete[] slots_;
  slots_ = slots;
  capacity_ = grown;
  shift_ = 32;
  for (uint32_t n = grown; n > 1; n >>= 1) --shift_;
  for (uint32_t index = 0; index < size_; ++index) Place(index);
  return true;
}

bool Declarations::AddBlock() {
  if (blockCount_ == blockRoom_) {
    const uint32_t room = blockRoom_ == 0 ? 8 : blockRoom_ * 2;
    Declaration** blocks = new (std::nothrow) Declaration*[room];
    if (blocks == nullptr) return false;
    for (uint32_t i = 0; i < blockCount_; ++i) blocks[i] = blocks_[i];
    delete[] blocks_;
    blocks_ = blocks;
    blockRoom_ = room;
  }
  void* block = ::operator new(sizeof(Declaration) * declarationBlockSize, std::nothrow);
  if (block == nullptr) return false;
  blocks_[blockCount_++] = static_cast<Declaration*>(block);
  return true;
}

Declaration* Declarations::Add(const char* key, const char* token, uint32_t hash) {
  if (size_ == UINT32_MAX - 1) return nullptr;
  // Half full at most; when a larger index cannot be had, the one there is
  // takes entries while a slot stays empty, so every probe still ends.
  if ((uint64_t{size_} + 1) * 2 > capacity_ && !GrowIndex() && size_ + 2 > capacity_) {
    return nullptr;
  }
  if ((size_ >> blockShift) == blockCount_ && !AddBlock()) return nullptr;
  Declaration* entry = new (&At(size_)) Declaration(key, token, hash);
  Place(size_);
  ++size_;
  return entry;
}

DeclarationParts ParseDeclarationText(const char* text) {
  if (text == nullptr) text = "";
  return ParseText(text, text + std::strlen(text));
}

Declaration* EnterDeclaration(Declarations& table, RtToken token, const DeclarationParts& parts) {
  Declaration* declaration = table.Find(token);
  if (declaration == nullptr) declaration = table.Add(token, token);
  if (declaration != nullptr) Apply(declaration, parts);
  return declaration;
}

RtToken ParseDeclaration(Declarations& table, const char* name, const char* text, const char* key,
                         int forceNew) {
  if (text == nullptr) text = "";
  const Parsed parsed = ParseText(text, text + std::strlen(text));
  if (parsed.type == typeNone) return nullptr;
  return Enter(table, name, parsed, key, forceNew);
}

RtToken ParseDeclaration(const char* name, const char* text, const char* key, int forceNew) {
  return ParseDeclaration(DeclarationTable(), name, text, key, forceNew);
}

Declaration* LookupDeclaration(Declarations& table, const char* token) {
  while (*token == ' ') ++token;
  const uint32_t hash = HashString(token);
  if (Declaration* found = table.Find(token, hash)) return found;
  const int length = DeclarationPrefixLength(token);
  if (length == 0) return nullptr;
  const char* name = token + length;
  while (*name == ' ') ++name;
  // The prefix is parsed in place, bounded by its length: no copy to cut it.
  const Parsed parsed = ParseText(token, token + length);
  if (parsed.type == typeNone) return nullptr;  // class words only
  // Not a key of the table (just looked): entered under the whole text.
  const char* bare = InternToken(name);
  const char* key = InternToken(token, hash);
  if (bare == nullptr || key == nullptr) return nullptr;
  Declaration* declaration = table.Add(key, bare, hash);
  if (declaration != nullptr) Apply(declaration, parsed);
  return declaration;
}

Declaration* LookupDeclaration(const char* token) {
  return LookupDeclaration(DeclarationTable(), token);
}

bool FindUnknownDeclarationWord(const char* text, const char** word, int* length) {
  if (text == nullptr) text = "";
  const char* const end = text + std::strlen(text);
  const char* typeAt = nullptr;
  // For "varying flaot" the type belongs at offset 8, so the word is "flaot" with length 5. The
  // outputs are written only on refusal, and *word points into text, not to a copy.
  if (ParseText(text, end, &typeAt).type != typeNone) return false;
  *word = typeAt;
  *length = WordLength(typeAt, end);
  return true;
}

bool FindUnknownInlineWord(const char* token, const char** word, int* length) {
  while (*token == ' ') ++token;
  const int prefix = DeclarationPrefixLength(token);
  if (prefix == 0) return false;
  const char* typeAt = nullptr;
  if (ParseText(token, token + prefix, &typeAt).type != typeNone) return false;
  // Class words only: the word the type should have been is the one where
  // the type belongs, or, past the last class word, the first of the name.
  const char* const end = token + std::strlen(token);
  // With two class words, as in "constant uniform float x", typeAt lies inside the prefix and the
  // word is "uniform". The end used here is that of the whole token, since the word may belong to
  // the name.
  if (typeAt == token + prefix) typeAt = SkipSpaces(typeAt, end);
  *word = typeAt;
  *length = WordLength(typeAt, end);
  return true;
}

// Keywords are tried in list order while p advances, so the order of words matters: "varying
// float[3] Ka" gives 17, the offset of "Ka", but "float varying Ka" gives 6, because "varying" was
// already tried when "float" matched.
int DeclarationPrefixLength(const char* text) {
  const char* const end = text + std::strlen(text);
  const char* p = text;
  for (const Keyword& keyword : inlineKeywords) {
    if (!StartsWith(p, end, keyword)) continue;
    const char after = p[keyword.length];  // the NUL at worst
    // A keyword that ends the text does not count, so a parameter simply named "float" has no
    // inline declaration.
    if (after != ' ' && after != '[') continue;
    p += keyword.length;
    if (after == '[') {
      const char* close = static_cast<const char*>(std::memchr(p, ']', end - p));
      // An unclosed bracket swallows the rest of the text, leaving an empty name.
      p = close != nullptr ? close + 1 : end;
    }
    p = SkipSpaces(p, end);
  }
  return static_cast<int>(p - text);
}

const char* TypeName(int type) { return type >= 0 && type < typeCodeCount ? typeNames[type] : ""; }

const char* ClassName(int storageClass) {
  return storageClass >= 0 && storageClass < classCodeCount ? classNames[storageClass] : "";
}

// The longest text for a parsed declaration, "facevarying integer[2147483647]", has 31 characters,
// which with the NUL fills declarationTextSize exactly.
char* FormatDeclaration(char* buffer, size_t bufferSize, int storageClass, int type, int count) {
  if (bufferSize == 0) return buffer;
  const int written =
      std::snprintf(buffer, bufferSize, "%s %s", ClassName(storageClass), TypeName(type));
  if (written < 0) {
    buffer[0] = '\0';
    return buffer;
  }
  // snprintf returns the length the full text would have had. Held to the position of the NUL, it
  // keeps the suffix inside the buffer: with 8 bytes, "varying float" returns 13, at becomes 7,
  // and one byte remains for the terminator.
  const size_t at =
      static_cast<size_t>(written) < bufferSize ? static_cast<size_t>(written) : bufferSize - 1;
  if (count > 1) {
    std::snprintf(buffer + at, bufferSize - at, "[%d]", count);
  } else if (count < 0) {
    std::snprintf(buffer + at, bufferSize - at, "[]");
  }
  return buffer;
}

}  // namespace quastor
