// quastor::RibParser: reads a RIB stream and replays it into a RenderContext.
//
// Every request the context has an operation for reaches that operation (the
// V form where there is one) with arguments of the C types: integers as
// RtInt, floats as RtFloat, strings as RtString, parameter lists typed by the
// stream's declarations and counted by the primitive's class counts. Requests
// it has none for reach the unknown-request hook with their raw arguments.
// ASCII and binary RIB may be mixed freely; gzip-compressed input is
// recognised by its magic bytes.
#ifndef QUASTOR_PARSER_RIB_PARSER_H
#define QUASTOR_PARSER_RIB_PARSER_H

#include <cstddef>  // size_t
#include <cstdio>   // FILE
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ri/context.h"

namespace quastor {

class Declaration;

// A run of values that lie elsewhere: a view, valid while the hook that
// got it runs.
template <typename T>
struct RibSpan {
  const T* items = nullptr;
  size_t count = 0;

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const T* data() const { return items; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }
  const T& operator[](size_t i) const { return items[i]; }
};

// One argument of a request as the stream gave it, as a view of the values
// the parser holds.
struct RibValue {
  enum class Kind { Integer, Float, String, IntegerArray, FloatArray, StringArray };
  Kind kind;
  // For Integer and Float, the one value is in ints[0] or floats[0]. A number
  // written with a decimal point or exponent, or encoded as a binary float,
  // is a Float; an array holding any float is a FloatArray, an empty array
  // an IntegerArray. Only the span of the kind's type holds values.
  RibSpan<RtInt> ints;
  RibSpan<RtFloat> floats;
  RibSpan<RtString> strings;
};

class RibRequest;

// The arguments of a raw request. The parser keeps each argument in a few
// bytes beside its values and makes a RibValue of it when asked; a client
// may also give a list of RibValues of its own.
class RibValueList {
 public:
  RibValueList() = default;
  // values is kept as a pointer: it must outlive the list.
  explicit RibValueList(const std::vector<RibValue>& values)
      : given_(values.data()), count_(values.size()) {}
  RibValueList(const RibRequest* request, size_t count) : request_(request), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  RibValue operator[](size_t i) const;

  class Iterator {
   public:
    Iterator(const RibValueList* list, size_t i) : list_(list), i_(i) {}
    RibValue operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const RibValueList* list_;
    size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }

 private:
  const RibValue* given_ = nullptr;
  const RibRequest* request_ = nullptr;
  size_t count_ = 0;
};

// A request the context has no operation for (e.g. a later RI request), or
// a request the caller asked to see raw. Its values are views, valid while
// the hook runs.
struct RawRequest {
  std::string name;
  RibValueList arguments;
};

// One parameter of the request being handled, as the stream gave it.
struct RibParameter {
  const char* token;               // as written, an inline declaration included
  const Declaration* declaration;  // by the parser's declarations; null when undeclared
  size_t values;                   // values given; 0 for a token standing bare
};

// Where the request being handled began.
struct RibLocation {
  const char* source;  // the name given for the input ("-" for standard input)
  long line;           // 1-based line of an ASCII request, 0 when binary
  long long offset;    // byte offset of the request in the (uncompressed) input
};

class RibParser {
 public:
  // Messages about malformed input go to errors (standard error by
  // default), one line each: "source:line: request: message" for ASCII
  // input, "source: byte N: request: message" for binary.
  explicit RibParser(RenderContext& context);
  ~RibParser();
  RibParser(const RibParser&) = delete;
  RibParser& operator=(const RibParser&) = delete;

  // Called for every request the context has no operation for, with all
  // its arguments up to the next request name, and for every "version"
  // request (which is checked, 3.x, not replayed). Without a hook, unknown
  // requests are reported as errors.
  void SetUnknownRequestHook(std::function<void(const RawRequest&)> hook);
  // When on (and a hook is set), every request reaches the unknown-request
  // hook raw, those the context has operations for too, and the context
  // gets none: for reading a stream as it was written (comparing two, say).
  // Off by default.
  void SetAllRequestsRaw(bool on);
  // Requests for which which(request name, its first argument when that is
  // a string, else null) is true reach the unknown-request hook raw, as
  // SetAllRequestsRaw does for all; the others go on as before.
  void SetRawWhen(std::function<bool(const char* request, const char* firstString)> which);
  // Called for each "#" comment (type "comment", the text after "#" and one
  // space, without the newline) and "##" structure comment (type
  // "structure", the text after "##"), in stream order: a comment among a
  // request's arguments comes after that request. Without a hook they are
  // replayed as context.ArchiveRecord(type, "%s", text), all but a
  // "##RenderMan RIB" line at the very start of an input, which a writing
  // context writes itself.
  void SetCommentHook(std::function<void(const char* type, const char* text)> hook);
  // Where diagnostics are printed; null silences them (they are still
  // counted).
  void SetErrorStream(FILE* errors);
  // When on, a parameter given more values than its class counts take is
  // reported as a warning naming how many are left out (the context gets
  // only those the counts take). Off by default.
  void SetSurplusValuesReported(bool on);
  // Called for each diagnostic instead of printing it, with its place as a
  // message begins ("source:line", "source: byte N" or "source") and the
  // rest ("request: message", or the message alone); still counted.
  void SetMessageHook(std::function<void(const std::string& where, const std::string& text)> hook);
  // The most bytes one request may hold (its values as the parser keeps
  // them, strings and names included); a larger one is reported and passed
  // over, nothing of it kept. The default, 1 GiB, is beyond any real scene;
  // at most 16 GiB.
  void SetRequestSizeLimit(size_t bytes);
  static constexpr size_t defaultRequestSizeLimit = size_t{1} << 30;
  // An input's messages past this many are counted, not printed; the last
  // line of its messages then says how many there were.
  static constexpr int messagesShown = 100;

  // Each returns the number of errors found in that input. A file that cannot
  // be opened counts as one error. source names the input in messages.
  // Nothing throws out of them: running out of memory is reported as an
  // error, and that input is read no further.
  // Input is read in chunks (gzip is inflated as it is read), so memory
  // follows the largest single request, not the input. Declarations made
  // by one input last into the next; so do the stream's handles.
  int ParseFile(const char* path);
  int ParseStream(FILE* file, const char* source);
  int ParseBuffer(const void* data, size_t size, const char* source);

  // The request being handled, valid inside a context operation or hook.
  RibLocation Location() const;
  // Errors over all inputs so far.
  int ErrorCount() const;

  // For a context that checks what the parser hands it against the stream
  // itself (surplus values a parameter list drops, say), inside a context
  // operation: every parameter of the request's list in stream order, the
  // undeclared ones (which the context does not get) too; empty for a
  // request without a list. Lasts until the next request.
  const std::vector<RibParameter>& Parameters() const;
  // The declaration of token (inline ones included) in the declarations the
  // parser types parameter lists by, or null.
  const Declaration* Lookup(const char* token) const;
  // Inside the operation of a LightSource, AreaLightSource or ObjectBegin:
  // the handle the stream gives it, "#" and the number or the name; empty
  // for any other request.
  std::string StreamHandle() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quastor

#endif  // QUASTOR_PARSER_RIB_PARSER_H
