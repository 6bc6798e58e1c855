// One request as the parser collected it, and the typed access the request
// handlers use to hand it to a context.
#ifndef QUASTOR_PARSER_RIB_REQUEST_H
#define QUASTOR_PARSER_RIB_REQUEST_H

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t
#include <map>
#include <string>
#include <vector>

#include "parser/rib_lexer.h"  // RibFloats
#include "parser/rib_parser.h"
#include "symtab/declarations.h"           // Declaration, ClassCounts
#include "symtab/standard_declarations.h"  // DeclareStandardTokens
#include "symtab/symbol_table.h"

namespace quastor {

// An argument: where its values lie in the request's pools.
struct RibArgument {
  enum class Kind { Integer, Float, String, IntegerArray, FloatArray, StringArray, EmptyArray };
  Kind kind;
  size_t first;  // into ints, floats or strings
  size_t count;
};

// A parameter list ready for a V form.
struct RibParamList {
  std::vector<RtToken> tokens;
  std::vector<RtPointer> values;
  RtInt Count() const { return static_cast<RtInt>(tokens.size()); }
  RtToken* Tokens() { return tokens.data(); }
  RtPointer* Values() { return values.data(); }
};

// The parser's state that lasts across requests: what handlers read and
// change besides the request itself.
struct RibStreamState {
  RtInt uStep = 3;
  RtInt vStep = 3;
  // Whether Params warns of values beyond the class counts.
  bool reportSurplusValues = false;
  // Handles by the stream's name for them: "#n" for a number, the text for
  // a string.
  std::map<std::string, RtLightHandle> lights;
  std::map<std::string, RtObjectHandle> objects;
  // The declarations the lists are typed by, this parser's own as each
  // writer has its own: the standard ones, the stream's Declare statements
  // and the inline declarations of its tokens, entered and parsed by the
  // functions the writer uses. A standard declaration that memory ran out
  // for is missing, and its tokens are reported as undeclared.
  SymbolTable declarations{declarationBuckets};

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

 private:
  static constexpr uint32_t declarationBuckets = 509;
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
