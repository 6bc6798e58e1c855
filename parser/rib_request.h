// One request as the parser collected it, and the typed access the request
// handlers use to hand it to a context.
#ifndef QUASTOR_PARSER_RIB_REQUEST_H
#define QUASTOR_PARSER_RIB_REQUEST_H

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t
#include <string>
#include <vector>

#include "parser/rib_lexer.h"  // RibFloats
#include "parser/rib_parser.h"
#include "symtab/basis_steps.h"
#include "symtab/declarations.h"           // Declaration, Declarations, ClassCounts
#include "symtab/standard_declarations.h"  // DeclareStandardTokens

namespace quastor {

// An argument: where its values lie in the request's pools, in 12 bytes
// (a request's size limit keeps its counts and places within 32 bits).
struct RibArgument {
  enum class Kind : uint8_t {
    Integer,
    Float,
    String,
    IntegerArray,
    FloatArray,
    StringArray,
    EmptyArray
  };
  Kind kind;
  uint32_t count;
  uint32_t first;  // into ints, floats or strings
};

// A parameter list ready for a V form.
struct RibParamList {
  std::vector<RtToken> tokens;
  std::vector<RtPointer> values;
  RtInt Count() const { return static_cast<RtInt>(tokens.size()); }
  RtToken* Tokens() { return tokens.data(); }
  RtPointer* Values() { return values.data(); }
};

// Handles by the stream's name for them, compactly: every name's text one
// after the other in one block, an entry of 16 bytes per name and an
// open-addressed index of 4-byte slots, at most half full. Used like a map:
// find gives an entry with the handle in second, or end(); [] adds a name.
template <typename Handle>
class RibHandleMap {
 public:
  struct Entry {
    uint32_t offset;  // of the name's text in names_
    uint32_t hash;
    Handle second;
  };

  Entry* find(const std::string& name) {
    if (index_.empty()) return nullptr;
    const uint32_t hash = HashString(name.c_str());
    for (size_t slot = Home(hash);; slot = (slot + 1) & (index_.size() - 1)) {
      const uint32_t at = index_[slot];
      if (at == 0) return nullptr;
      Entry& entry = entries_[at - 1];
      if (entry.hash == hash && name == names_.c_str() + entry.offset) return &entry;
    }
  }
  Entry* end() { return nullptr; }

  Handle& operator[](const std::string& name) {
    if (Entry* found = find(name)) return found->second;
    if ((entries_.size() + 1) * 2 > index_.size()) Grow();
    const uint32_t hash = HashString(name.c_str());
    entries_.push_back({static_cast<uint32_t>(names_.size()), hash, Handle()});
    names_.append(name.c_str(), name.size() + 1);
    Place(static_cast<uint32_t>(entries_.size()));
    return entries_.back().second;
  }

  size_t size() const { return entries_.size(); }

 private:
  void Place(uint32_t number) {
    const uint32_t hash = entries_[number - 1].hash;
    size_t slot = Home(hash);
    while (index_[slot] != 0) slot = (slot + 1) & (index_.size() - 1);
    index_[slot] = number;
  }
  // The string hash keeps runs of similar names close; multiplied, its top
  // bits spread them over the index.
  size_t Home(uint32_t hash) const { return (hash * 0x9E3779B9u) >> shift_; }
  void Grow() {
    std::vector<uint32_t>(index_.empty() ? 16 : index_.size() * 2).swap(index_);
    shift_ = 32;
    for (size_t n = index_.size(); n > 1; n >>= 1) --shift_;
    for (uint32_t number = 1; number <= entries_.size(); ++number) Place(number);
  }

  std::string names_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> index_;  // 0: empty, else an entry's number (its index + 1)
  int shift_ = 32;               // 32 - log2 of the index's size
};

// The parser's state that lasts across requests: what handlers read and
// change besides the request itself.
struct RibStreamState {
  // Set by Basis, saved and restored by the blocks that save the attributes,
  // as the writer keeps them.
  BasisSteps basisSteps;
  // Whether Params warns of values beyond the class counts.
  bool reportSurplusValues = false;
  // Handles by the stream's name for them: "#n" for a number, the text for
  // a string.
  RibHandleMap<RtLightHandle> lights;
  RibHandleMap<RtObjectHandle> objects;
  // The declarations the lists are typed by, this parser's own as each
  // writer has its own: the standard ones, the stream's Declare statements
  // and the inline declarations of its tokens, entered and parsed by the
  // functions the writer uses. A standard declaration that memory ran out
  // for is missing, and its tokens are reported as undeclared.
  Declarations declarations;

  RibStreamState() { DeclareStandardTokens(declarations); }

  // The declaration of token (inline ones included), or null.
  const Declaration* Lookup(const char* token) { return LookupDeclaration(declarations, token); }
  // Enters a Declare statement of the stream as a writer does: an empty
  // text only names the token. A text the writer refuses (no type, or an
  // unknown word where the type belongs) leaves the table as it is and
  // returns why; otherwise returns "".
  std::string Declare(const char* name, const char* text);
  // Why the inline declaration of token is refused, or "" when it is not.
  static std::string InlineRefusal(const char* token);
};

class RibRequest {
 public:
  std::string name;
  std::vector<RibArgument> arguments;
  RibInts ints;
  RibFloats floats;
  std::string characters;            // every string, each ended by a NUL
  std::vector<size_t> stringStarts;  // into characters
  std::vector<RtString> strings;     // pointers into characters, by index

  RenderContext* context = nullptr;
  RibStreamState* stream = nullptr;

  void Clear();
  // Clear, and gives the pools' memory back.
  void Release();
  // The bytes the request holds so far, as its size limit counts them.
  size_t Bytes() const {
    return (ints.size() + floats.size()) * 4 + characters.size() +
           stringStarts.size() * sizeof(size_t) + arguments.size() * sizeof(RibArgument) +
           name.size();
  }
  // Makes strings point at the characters; called once all are read.
  void ResolveStrings();

  size_t Count() const { return arguments.size(); }
  const RibArgument& At(size_t i) const { return arguments[i]; }

  // Checks the fixed arguments against a signature, one letter each:
  // i integer, f float (an integer will do), s string, I integer array, F
  // float array, S string array, h handle (integer or string), b basis (a
  // name or an array of 16). A trailing P takes the rest as a parameter list.
  // A scalar may also be given as an array of one. False, with a message,
  // when they do not match.
  bool Check(const char* signature);

  // Typed access; valid after Check.
  RtInt Int(size_t i) const;
  RtFloat Float(size_t i) const;
  RtString String(size_t i) const;
  RtInt Size(size_t i) const { return static_cast<RtInt>(arguments[i].count); }
  RtInt* Ints(size_t i);
  RtFloat* Floats(size_t i);  // integers are converted
  RtString* Strings(size_t i);
  // The handle key of argument i.
  std::string HandleKey(size_t i) const;

  // n floats from argument first: one array of at least n, or n scalars.
  // Returns the number of arguments used, 0 (with a message) when neither.
  size_t FloatVector(size_t first, size_t n, RtFloat* out);

  // The parameter list from argument first on, typed by the declarations
  // and counted by counts. Undeclared tokens are reported and left out;
  // anything else wrong fails the request.
  bool Params(size_t first, const ClassCounts& counts, RibParamList* list);
  // The number of vertices "P" or "Pw" gives in the list from argument
  // first: its values over the values of one element of its declaration (3
  // for the standard point, 4 for the hpoint), when its class follows the
  // vertices (vertex, varying or a face class); 0 when there is no such
  // parameter; -1 (with a message) when the values do not divide evenly.
  RtInt VertexCountFromP(size_t first);

  // Fails the request: message tells what was wrong.
  bool Fail(std::string message);
  // Reports a problem that does not stop the request.
  void Warn(std::string message);

  // The list Params read last, as the stream gave it (RibParser::Parameters).
  std::vector<RibParameter> parameters;

  // Set by Fail; the parser reports it.
  std::string failure;
  std::vector<std::string> warnings;

 private:
  std::vector<std::vector<RtFloat>> converted_;  // integers given for floats
};

// Runs the request: finds its handler and calls the context. False when the
// request has no handler (an unknown request).
bool DispatchRequest(RibRequest& request);

}  // namespace quastor

#endif  // QUASTOR_PARSER_RIB_REQUEST_H
