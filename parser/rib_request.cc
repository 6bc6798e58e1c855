// Typed access to a collected request: signature checks, conversions and
// parameter lists.
#include "parser/rib_request.h"

#include <cstdio>   // snprintf
#include <cstring>  // strcmp

namespace quastor {
namespace {

using Kind = RibArgument::Kind;

// Integer and Float are the scalar number kinds; Float and FloatVector convert the first to the
// second as they read it.
bool IsNumber(Kind k) { return k == Kind::Integer || k == Kind::Float; }
// An empty array counts as numeric, since nothing in it tells what values it would have held; the
// S letter takes it as well.
bool IsNumericArray(Kind k) {
  return k == Kind::IntegerArray || k == Kind::FloatArray || k == Kind::EmptyArray;
}

// Names the kind that was given, while LetterName names the one that was wanted. Both results
// carry their article, as they go straight into messages of the form "must be ..., not ...".
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Integer:
      return "an integer";
    case Kind::Float:
      return "a float";
    case Kind::String:
      return "a string";
    case Kind::IntegerArray:
      return "an integer array";
    case Kind::FloatArray:
      return "a float array";
    case Kind::StringArray:
      return "a string array";
    case Kind::EmptyArray:
      return "an empty array";
  }
  return "a value";
}

const char* LetterName(char letter) {
  switch (letter) {
    case 'i':
      return "an integer";
    case 'f':
      return "a float";
    case 's':
      return "a string";
    case 'I':
      return "an integer array";
    case 'F':
      return "a float array";
    case 'S':
      return "a string array";
    case 'h':
      return "a handle (integer or string)";
    case 'b':
      return "a basis (name or 16 floats)";
  }
  return "a value";
}

// Decides by kind, and by count where an array may stand for a scalar. What a letter accepts must
// stay within what its accessor can read: Int looks only into ints, so i takes no float, while
// Float goes by the kind, so f may take an integer.
bool Matches(char letter, const RibArgument& a) {
  switch (letter) {
    case 'i':
      return a.kind == Kind::Integer || (a.kind == Kind::IntegerArray && a.count == 1);
    // An array of one is as good as a scalar because first is the place of its first value in
    // either case: [1.5] and 1.5 are read alike.
    case 'f':
      return IsNumber(a.kind) ||
             ((a.kind == Kind::IntegerArray || a.kind == Kind::FloatArray) && a.count == 1);
    case 's':
      return a.kind == Kind::String || (a.kind == Kind::StringArray && a.count == 1);
    case 'I':
      return a.kind == Kind::IntegerArray || a.kind == Kind::EmptyArray;
    case 'F':
      return IsNumericArray(a.kind);
    case 'S':
      return a.kind == Kind::StringArray || a.kind == Kind::EmptyArray;
    case 'h':
      return a.kind == Kind::Integer || a.kind == Kind::String;
    // Exactly 16 values, as BasisOf copies that many. An array of one string is not taken, since
    // BasisOf treats every kind but String as numbers.
    case 'b':
      return a.kind == Kind::String ||
             ((a.kind == Kind::IntegerArray || a.kind == Kind::FloatArray) && a.count == 16);
  }
  return false;
}

// Messages count arguments from 1, the code from 0: index 0 is "argument 1".
std::string Ordinal(size_t i) { return "argument " + std::to_string(i + 1); }

// Why a declaration text is refused, from the word FindUnknownDeclarationWord
// or FindUnknownInlineWord found.
std::string Refusal(const char* word, int length) {
  return length == 0 ? "no type" : "unknown word \"" + std::string(word, length) + "\"";
}

}  // namespace

std::string RibStreamState::Declare(const char* name, const char* text) {
  // Nothing is entered for an empty text, so an earlier declaration of the name stays in force.
  if (text == nullptr || text[0] == '\0') return "";
  const char* word;
  int length;
  // This has to come before ParseDeclaration, which changes the table.
  if (FindUnknownDeclarationWord(text, &word, &length)) return Refusal(word, length);
  ParseDeclaration(declarations, name, text, nullptr, 0);
  return "";
}

std::string RibStreamState::InlineRefusal(const char* token) {
  const char* word;
  int length;
  return FindUnknownInlineWord(token, &word, &length) ? Refusal(word, length) : "";
}

// Makes the request ready to be filled again. The name, the context and the stream keep their
// values, so a new request must set its name. Pointers obtained from String, Strings, Ints or
// Floats must not be used after this.
void RibRequest::Clear() {
  arguments.clear();
  ints.clear();
  floats.clear();
  characters.clear();
  stringStarts.clear();
  strings.clear();
  converted_.clear();
  parameters.clear();
  failure.clear();
  warnings.clear();
}

void RibRequest::Release() {
  Clear();
  // Swapping with an empty temporary gives the memory up with it; clear alone may keep the
  // capacity.
  std::vector<RibArgument>().swap(arguments);
  ints.release();
  floats.release();
  std::string().swap(characters);
  std::vector<size_t>().swap(stringStarts);
  std::vector<RtString>().swap(strings);
  std::vector<std::vector<RtFloat>>().swap(converted_);
}

// Appending to characters may move its buffer, so places are collected first and turned into
// pointers here, after the last string. With "abc" and "P" read, the starts are 0 and 4, the NUL
// of "abc" lying at 3.
void RibRequest::ResolveStrings() {
  strings.resize(stringStarts.size());
  for (size_t i = 0; i < stringStarts.size(); ++i) {
    strings[i] = const_cast<RtString>(characters.data() + stringStarts[i]);
  }
}

// The first message wins; later ones are dropped. The result is false every time, so a check can
// end with return Fail(...).
bool RibRequest::Fail(std::string message) {
  if (failure.empty()) failure = std::move(message);
  return false;
}

void RibRequest::Warn(std::string message) { warnings.push_back(std::move(message)); }

// Compares the number of arguments first and their kinds second. Every letter but P stands for one
// argument, and signature[i] is matched with arguments[i], so P has to be the last letter.
bool RibRequest::Check(const char* signature) {
  size_t fixed = 0;
  bool list = false;
  for (const char* s = signature; *s; ++s) {
    if (*s == 'P') {
      list = true;
    } else {
      ++fixed;
    }
  }
  // "bibi" wants exactly 4 arguments; "sIIP" wants 3 or more, the rest being the list.
  if (arguments.size() < fixed || (!list && arguments.size() > fixed)) {
    std::string wanted;
    for (const char* s = signature; *s && *s != 'P'; ++s) {
      if (!wanted.empty()) wanted += ", ";
      wanted += LetterName(*s);
    }
    if (wanted.empty()) wanted = "none";
    return Fail("takes " + std::to_string(fixed) + " argument" + (fixed == 1 ? "" : "s") +
                (list ? " and a parameter list" : "") + " (" + wanted + "), not " +
                std::to_string(arguments.size()));
  }
  // The count is settled, so arguments[i] exists for each i below fixed. Arguments after those are
  // left for Params.
  for (size_t i = 0; i < fixed; ++i) {
    if (!Matches(signature[i], arguments[i])) {
      return Fail(Ordinal(i) + " must be " + LetterName(signature[i]) + ", not " +
                  KindName(arguments[i].kind));
    }
  }
  return true;
}

// Reads ints without a look at the kind, so the argument must have matched i, or h and then turned
// out not to be a string.
RtInt RibRequest::Int(size_t i) const { return ints[arguments[i].first]; }

RtFloat RibRequest::Float(size_t i) const {
  const RibArgument& a = arguments[i];
  return a.kind == Kind::Integer || a.kind == Kind::IntegerArray
             ? static_cast<RtFloat>(ints[a.first])
             : floats[a.first];
}

// Needs ResolveStrings to have run. An array of one gives its only string.
RtString RibRequest::String(size_t i) const { return strings[arguments[i].first]; }

// The result is not null even for an empty array or one of another kind: it is then a static zero
// shared by all requests, which must not be written to.
RtInt* RibRequest::Ints(size_t i) {
  static RtInt none = 0;
  const RibArgument& a = arguments[i];
  bool integers = a.kind == Kind::Integer || a.kind == Kind::IntegerArray;
  return a.count == 0 || !integers ? &none : ints.data() + a.first;
}

// Floats are handed out where they lie in the pool. Integers are copied into a new vector of
// converted_ at every call, and the copy lasts until Clear or Release.
RtFloat* RibRequest::Floats(size_t i) {
  static RtFloat none = 0;
  const RibArgument& a = arguments[i];
  if (a.count == 0 || a.kind == Kind::EmptyArray || a.kind == Kind::String ||
      a.kind == Kind::StringArray) {
    return &none;
  }
  if (a.kind == Kind::Float || a.kind == Kind::FloatArray) return floats.data() + a.first;
  // When converted_ grows, its inner vectors are moved and keep their buffers, so pointers
  // returned by earlier calls stay valid.
  converted_.emplace_back(ints.begin() + static_cast<ptrdiff_t>(a.first),
                          ints.begin() + static_cast<ptrdiff_t>(a.first + a.count));
  return converted_.back().data();
}

// Works as Ints does, except that the shared element is a null string.
RtString* RibRequest::Strings(size_t i) {
  static RtString none = nullptr;
  const RibArgument& a = arguments[i];
  bool text = a.kind == Kind::String || a.kind == Kind::StringArray;
  return a.count == 0 || !text ? &none : strings.data() + a.first;
}

// The number 3 gives "#3" and the string "3" gives "3", so those two name different handles.
std::string RibRequest::HandleKey(size_t i) const {
  const RibArgument& a = arguments[i];
  // A name may come as a string or, where a string is taken, as an array
  // of one (Light's handle).
  if (a.kind == Kind::String || a.kind == Kind::StringArray) return a.count > 0 ? String(i) : "";
  return "#" + std::to_string(ints[a.first]);
}

// Tries the array form first: for n = 3, [1 0 0] returns 1 and 1 0 0 returns 3, which tells the
// caller how far to move on. A longer array is accepted and its first n values are taken. An empty
// array fits neither form and fails.
size_t RibRequest::FloatVector(size_t first, size_t n, RtFloat* out) {
  if (first < arguments.size()) {
    const RibArgument& a = arguments[first];
    if (a.kind == Kind::IntegerArray || a.kind == Kind::FloatArray) {
      if (a.count < n) {
        Fail(Ordinal(first) + " needs " + std::to_string(n) + " floats, not " +
             std::to_string(a.count));
        return 0;
      }
      const RtFloat* values = Floats(first);
      for (size_t k = 0; k < n; ++k) out[k] = values[k];
      return 1;
    }
  }
  // The size test keeps the loop from reading past the last argument.
  if (first + n <= arguments.size()) {
    bool all = true;
    for (size_t k = 0; k < n; ++k) all = all && IsNumber(arguments[first + k].kind);
    if (all) {
      for (size_t k = 0; k < n; ++k) out[k] = Float(first + k);
      return n;
    }
  }
  Fail(Ordinal(first) + " must be an array of " + std::to_string(n) + " floats");
  return 0;
}

// Reads ahead in the list, because Params needs class counts and for some requests those depend on
// the number of vertices found here.
RtInt RibRequest::VertexCountFromP(size_t first) {
  for (size_t i = first; i + 1 < arguments.size(); i += 2) {
    if (arguments[i].kind != Kind::String) continue;
    const Declaration* d = stream->Lookup(String(i));
    if (d == nullptr || d->token == nullptr) continue;
    if (std::strcmp(d->token, "P") != 0 && std::strcmp(d->token, "Pw") != 0) continue;
    // As declared now: the writer writes as many value sets of it as there
    // are vertices only when its class follows the vertices.
    bool perVertex = d->storageClass == classVertex || d->storageClass == classVarying ||
                     d->storageClass == classFacevarying || d->storageClass == classFacevertex;
    // The values of one vertex: a point has 3, so 12 values make 4 vertices and 13 are refused. An
    // array declaration multiplies this by its length, in 64 bits so that the product does not
    // overflow.
    long long per = static_cast<long long>(ValuesPerElement(d->type)) * d->count;
    // A per of 0 would divide by zero below. The search goes on, as a later token may still serve.
    if (!perVertex || per == 0) continue;
    size_t values = arguments[i + 1].count;
    if (values % static_cast<unsigned long long>(per) != 0) {
      Fail("\"" + std::string(String(i)) + "\" holds " + std::to_string(values) +
           " values, not a whole number of vertices");
      return -1;
    }
    unsigned long long vertices = values / static_cast<unsigned long long>(per);
    // Held at the largest RtInt, because a wrapped, negative number would look like the failure
    // result.
    return vertices > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<RtInt>(vertices);
  }
  return 0;
}

// Types each token by its declaration and appends token and pointer to list at the same index. The
// member parameters also records undeclared tokens, so it can be longer than list. After a false
// result the list may be partly filled and must not be used. The pointers last no longer than the
// request's pools.
bool RibRequest::Params(size_t first, const ClassCounts& counts, RibParamList* list) {
  list->tokens.clear();
  list->values.clear();
  parameters.clear();
  size_t i = first;
  // A token and its values take two arguments, a token without values one.
  for (size_t step = 2; i < arguments.size(); i += step) {
    // Set anew on each pass, as the step of 1 holds for a single bare token.
    step = 2;
    const RibArgument& token = arguments[i];
    if (token.kind != Kind::String) {
      return Fail(Ordinal(i) + " must be a parameter token (a string), not " +
                  KindName(token.kind));
    }
    RtString text = String(i);
    const Declaration* d = stream->Lookup(text);
    // A type without values (mpoint, or a type word not known) is written
    // as the bare token: no value need follow it.
    if (d != nullptr && ValuesPerElement(d->type) == 0 &&
        (i + 1 == arguments.size() || arguments[i + 1].kind == Kind::String)) {
      // tokens and values must stay parallel, so a bare token gets a pointer too, to a shared
      // zero.
      static RtFloat none = 0;
      parameters.push_back({text, d, 0});
      list->tokens.push_back(text);
      list->values.push_back(&none);
      step = 1;
      continue;
    }
    if (i + 1 == arguments.size()) {
      return Fail("the parameter list ends with a token that has no values");
    }
    const RibArgument& value = arguments[i + 1];
    parameters.push_back({text, d, value.count});
    if (d == nullptr) {
      std::string refusal = RibStreamState::InlineRefusal(text);
      Warn(refusal.empty() ? "undeclared parameter \"" + std::string(text) + "\" left out"
                           : "inline declaration \"" + std::string(text) + "\": " + refusal +
                                 "; parameter left out");
      // The step is still 2, so the values are passed over along with their token.
      continue;
    }
    RtInt needed = ValueCount(*d, counts);
    RtPointer pointer;
    bool givenStrings = value.kind == Kind::String || value.kind == Kind::StringArray;
    bool numbers = !givenStrings;
    if (needed == 0) {
      // A declaration of no values ("float[]", "float[0]") reads none of
      // what is given: said, not dropped in silence.
      if (value.count > 0 && d->count == 0) {
        Warn("parameter \"" + std::string(text) + "\" is declared with no values; its " +
             std::to_string(value.count) + (value.count == 1 ? " value is" : " values are") +
             " left out");
      }
      // Nothing is read: any pointer of the values' own kind will do.
      bool integers = value.kind == Kind::Integer || value.kind == Kind::IntegerArray;
      pointer = !numbers   ? static_cast<RtPointer>(Strings(i + 1))
                : integers ? static_cast<RtPointer>(Ints(i + 1))
                           : static_cast<RtPointer>(Floats(i + 1));
    } else if (d->type == typeString) {
      // An empty array passes this test of kinds; where values are needed, the count test below
      // refuses it.
      if (!givenStrings && value.kind != Kind::EmptyArray) {
        return Fail("parameter \"" + std::string(text) + "\" takes strings, not numbers");
      }
      pointer = Strings(i + 1);
    } else if (d->type == typeInteger) {
      // Floats are refused for an integer parameter, whereas integers given for a float type are
      // converted by Floats.
      if (value.kind != Kind::Integer && value.kind != Kind::IntegerArray &&
          value.kind != Kind::EmptyArray) {
        return Fail("parameter \"" + std::string(text) + "\" takes integers, not " +
                    KindName(value.kind));
      }
      pointer = Ints(i + 1);
    } else {
      if (givenStrings) {
        return Fail("parameter \"" + std::string(text) + "\" takes numbers, not strings");
      }
      pointer = Floats(i + 1);
    }
    // The pointer carries no length, so too few values must stop the request before a context
    // reads past them.
    if (static_cast<long long>(value.count) < needed) {
      return Fail("parameter \"" + std::string(text) + "\" needs " + std::to_string(needed) +
                  " value" + (needed == 1 ? "" : "s") + ", not " + std::to_string(value.count));
    }
    // Surplus values do not fail the request: with 14 given and 12 needed, the warning speaks of 2
    // left out.
    if (stream->reportSurplusValues && static_cast<long long>(value.count) > needed) {
      Warn("parameter \"" + std::string(text) + "\" holds " + std::to_string(value.count) +
           " values where its class counts take " + std::to_string(needed) + ": " +
           std::to_string(static_cast<long long>(value.count) - needed) + " left out");
    }
    list->tokens.push_back(text);
    list->values.push_back(pointer);
  }
  return true;
}

}  // namespace quastor
