// Parameter declarations: what each token is, and so how many values it
// carries.
//
// A declaration is a storage class, a type and an array length, written as
// text such as "constant float", "varying float[2]" or "vertex point". One
// Declaration per declared name lives in a table of declarations: each
// RibWriter has its own, so what one context declares never reaches another;
// the forms without a table work on the global DeclarationTable(). A token may
// also carry its declaration inline, class and type keywords, a space, then
// the name ("varying float Ka"); LookupDeclaration parses it on first use and
// caches it under the whole token text, in the table it was looked up in.
#ifndef QUASTOR_SYMTAB_DECLARATIONS_H
#define QUASTOR_SYMTAB_DECLARATIONS_H

#include <cstddef>  // size_t: FormatDeclaration's buffer
#include <cstdint>  // int8_t, int32_t, int64_t, INT32_MAX: the declaration fields, ValueCount

#include "ri/ri.h"
#include "symtab/symbol_table.h"  // HashString
#include "symtab/tokens.h"

namespace quastor {

// Type codes; 10 to 15 have no name and parsing never produces them.
constexpr int typeNone = 0, typeFloat = 1, typePoint = 2, typeColor = 3, typeString = 4,
              typeInteger = 5, typeVector = 6, typeNormal = 7, typeHpoint = 8, typeMatrix = 9,
              typeMpoint = 16;
// Storage class codes; parsing always yields 1 to 6. Face-varying and
// face-vertex values sit on the corners of each face: one per face corner.
constexpr int classNone = 0, classConstant = 1, classUniform = 2, classVarying = 3, classVertex = 4,
              classFacevarying = 5, classFacevertex = 6;

// Largest array length a declaration holds: the largest RtInt. Lengths are
// clamped into 0..maxDeclarationCount, so no value count taken from a
// declaration is ever negative or wrapped, and every value of any array a
// declaration can name is written.
constexpr int maxDeclarationCount = INT32_MAX;

// Room for any text FormatDeclaration writes, NUL included.
constexpr size_t declarationTextSize = 32;

// One declared name, 32 bytes, kept by a Declarations table.
class Declaration {
 public:
  // key is the table key (the interned declared name, or the whole inline
  // token text); declaredToken the interned bare name. Neither is owned.
  // Class and type start as none, the count as 1.
  Declaration(const char* key, const char* declaredToken);
  // The same with key's hash, HashString(key), already known.
  Declaration(const char* key, const char* declaredToken, uint32_t keyHash);

  // FormatDeclaration with this declaration's class, type and count.
  char* Format(char* buffer, size_t bufferSize) const;

  const char* name;     // the key
  const char* token;    // interned bare name: what Declare returns
  uint32_t hash;        // HashString of name
  int32_t count;        // array length, 1 without brackets, 0..maxDeclarationCount
  int8_t type;          // type code
  int8_t storageClass;  // storage class code
};

// A table of declarations, one entry per key. The entries lie in blocks of
// declarationBlockSize that never move, so a Declaration found stays where
// it is for the table's life (Declare changes it in place); an index of
// 4-byte slots, at most half full and doubled as it fills, finds them by
// open addressing. So an entry costs its 32 bytes and 8 to 16 of index;
// the texts are the interned ones, shared with every other table. Nothing
// is ever removed. Nothing is allocated before the first entry, and
// nothing throws: when memory cannot be had the entry is refused.
class Declarations {
 public:
  static constexpr uint32_t declarationBlockSize = 512;

  Declarations() = default;
  ~Declarations();
  Declarations(const Declarations&) = delete;
  Declarations& operator=(const Declarations&) = delete;

  // The entry keyed by key's text (not null), or null: one hash, then the
  // slots from its home on, comparing hash, pointer, then characters.
  Declaration* Find(const char* key) const { return Find(key, HashString(key)); }
  // The same with key's hash, HashString(key), already known.
  Declaration* Find(const char* key, uint32_t hash) const;
  // Enters a new entry keyed by key (interned; not a key of this table yet)
  // for token, with class and type none and count 1. Null when memory for
  // it cannot be had.
  Declaration* Add(const char* key, const char* token) { return Add(key, token, HashString(key)); }
  // The same with key's hash, HashString(key), already known.
  Declaration* Add(const char* key, const char* token, uint32_t hash);
  // The number of entries.
  uint32_t Size() const { return size_; }

 private:
  static constexpr int blockShift = 9;
  static_assert(declarationBlockSize == 1u << blockShift, "blocks are indexed by shifting");
  Declaration& At(uint32_t index) const {
    return blocks_[index >> blockShift][index & (declarationBlockSize - 1)];
  }
  uint32_t Home(uint32_t hash) const { return (hash * 0x9E3779B9u) >> shift_; }
  void Place(uint32_t index);
  bool GrowIndex();
  bool AddBlock();

  uint32_t* slots_ = nullptr;  // 0: empty, else an entry's index + 1
  uint32_t capacity_ = 0;      // slots, a power of two
  int shift_ = 32;             // 32 - log2(capacity_)
  Declaration** blocks_ = nullptr;
  uint32_t blockCount_ = 0;
  uint32_t blockRoom_ = 0;
  uint32_t size_ = 0;
};

// Declares name (not null) by the declaration text (null reads as ""), and
// returns the interned name. Only the space counts as white space; keywords
// are matched as prefixes. Class: "uniform", "varying", "vertex", "constant",
// "facevarying" or "facevertex", else uniform. Type: "float", "integer",
// "int" (integer), "point", "color", "string", "vector", "normal", "hpoint",
// "matrix" or "mpoint"; a text without one where the type belongs (an
// unknown word, a class alone, nothing at all) is no declaration: it is
// refused, null is returned and the table is left as it is (see
// FindUnknownDeclarationWord). Then optionally "[" and a decimal length
// read like atoi (leading white space and a sign allowed, no digits give 0),
// clamped into 0..maxDeclarationCount; without brackets the length is 1.
// Anything after is ignored.
// With forceNew 0 an existing declaration of name (found as LookupDeclaration
// finds it) is changed in place and keeps its token. Otherwise a new
// Declaration is entered, keyed by the interned key, or by the interned name
// when key is null; if that key is already taken the table stays unchanged.
// The names are interned process-wide; the declaration goes into table only.
// Null also when memory for the declaration or a name cannot be had.
RtToken ParseDeclaration(Declarations& table, const char* name, const char* text, const char* key,
                         int forceNew);
// The same on the DeclarationTable.
RtToken ParseDeclaration(const char* name, const char* text, const char* key, int forceNew);

// The class, type and array length of a declaration text, read as
// ParseDeclaration reads it (null reads as ""); type 0 for a text it refuses.
struct DeclarationParts {
  int storageClass;
  int type;
  int count;
};
DeclarationParts ParseDeclarationText(const char* text);

// Declares token, which must be interned, under itself in table with parts:
// a declaration already keyed by token is changed in place. Returns the
// declaration in the table, null when there is no memory for it.
Declaration* EnterDeclaration(Declarations& table, RtToken token, const DeclarationParts& parts);

// The declaration of token (not null; leading spaces skipped), or null when
// it is neither declared nor carries an inline declaration, or its inline
// declaration has class words but no type (see FindUnknownInlineWord), or
// there is no memory to keep the inline declaration. An
// inline
// declaration is parsed whole, whatever its length, on first use and cached
// under the whole text in table; the bare name after it is never declared
// by this.
Declaration* LookupDeclaration(Declarations& table, const char* token);
// The same on the DeclarationTable.
Declaration* LookupDeclaration(const char* token);

// Why a text is refused, for the caller to report: nothing here prints.
// FindUnknownDeclarationWord returns false when ParseDeclaration accepts
// text; otherwise it points *word at the place in text where the type
// belongs and sets *length to the characters of the word there, up to the
// next space, "[" or the end (0: no word, the type is simply missing).
// FindUnknownInlineWord does the same for a token whose inline declaration
// LookupDeclaration refuses (class words only); when the last class word is
// followed by the name, the word is the name's first word ("flaot" of
// "varying flaot Ka"). It returns false for a token without an inline
// declaration, or with one that is accepted.
bool FindUnknownDeclarationWord(const char* text, const char** word, int* length);
bool FindUnknownInlineWord(const char* token, const char** word, int* length);

// Number of characters of the inline declaration that begins text, trailing
// spaces included, or 0. A keyword counts when a space or "[" follows it;
// a "[" is passed over up to and including the next "]". Each keyword is
// tried once, in the order constant, uniform, varying, vertex, facevarying,
// facevertex, float, integer, int, point, vector, normal, hpoint, color,
// string, matrix, mpoint.
int DeclarationPrefixLength(const char* text);

// How many elements of each storage class a primitive takes; constant is
// always 1. A list that belongs to no primitive (a shader's, an option's)
// takes one element set of every class, as the defaults say.
struct ClassCounts {
  RtInt vertex = 1;
  RtInt varying = 1;
  RtInt uniform = 1;
  RtInt faceVarying = 1;  // face corners: facevarying and facevertex
};

// Values per element of type: 1 for float, integer and string; 3 for point,
// color, vector and normal; 4 for hpoint; 16 for matrix; 0 for mpoint and
// for any code without a name, which are written without values. Inline,
// as ValueCount: the writer asks both for every parameter it writes.
inline int ValuesPerElement(int type) {
  switch (type) {
    case typeFloat:
    case typeInteger:
    case typeString:
      return 1;
    case typePoint:
    case typeColor:
    case typeVector:
    case typeNormal:
      return 3;
    case typeHpoint:
      return 4;
    case typeMatrix:
      return 16;
    default:
      return 0;
  }
}

// Values a parameter of declaration carries on a primitive of counts: values
// per element x array length x the count of its class, in 0..INT32_MAX
// (negative class counts count as 0).
inline RtInt ValueCount(const Declaration& declaration, const ClassCounts& counts) {
  RtInt classCount;
  switch (declaration.storageClass) {
    case classUniform:
      classCount = counts.uniform;
      break;
    case classVarying:
      classCount = counts.varying;
      break;
    case classVertex:
      classCount = counts.vertex;
      break;
    case classFacevarying:
    case classFacevertex:
      classCount = counts.faceVarying;
      break;
    default:
      classCount = 1;
      break;
  }
  if (classCount <= 0 || declaration.count <= 0) return 0;
  // Each factor is below 2^31, so neither product passes 64 bits before it
  // is clamped.
  int64_t values = int64_t{classCount} * declaration.count;
  if (values > INT32_MAX) values = INT32_MAX;
  values *= ValuesPerElement(declaration.type);
  return values > INT32_MAX ? INT32_MAX : static_cast<RtInt>(values);
}

// Names of the codes above; "" for codes without a name.
const char* TypeName(int type);
const char* ClassName(int storageClass);

// Writes "class type", then "[count]" when count > 1 or "[]" when count < 0,
// into buffer, cut to bufferSize - 1 characters and always terminated when
// bufferSize > 0 (declarationTextSize always suffices). Returns buffer.
char* FormatDeclaration(char* buffer, size_t bufferSize, int storageClass, int type, int count);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_DECLARATIONS_H
