// RequestShapes: how many values each argument of a request holds, as the
// stream gave them. The parser hands a context only as many values as the
// class counts take, so a checker that must also see surplus values reads
// the same bytes a second time with a lexer of its own, following the
// parser request by request.
#ifndef QUASTOR_RIBTOOL_REQUEST_SHAPES_H
#define QUASTOR_RIBTOOL_REQUEST_SHAPES_H

#include <cstddef>  // size_t
#include <cstdio>   // FILE
#include <memory>
#include <string>
#include <vector>

#include "parser/rib_lexer.h"
#include "parser/rib_source.h"

namespace quastor {

struct ArgumentShape {
  enum class Kind { number, string, numberArray, stringArray };
  Kind kind;
  size_t count;      // values held; 1 for a number or a string
  std::string text;  // a string's text
};

class RequestShapes {
 public:
  // Reads file (gzip inflated) from its current position; the caller
  // closes it after this is gone.
  explicit RequestShapes(FILE* file);
  RequestShapes(const RequestShapes&) = delete;
  RequestShapes& operator=(const RequestShapes&) = delete;

  // The arguments of the request whose name begins at byte offset of the
  // (inflated) input, passing over every request before it. Null when no
  // request begins there, or when its arguments do not read (the parser
  // reports those). Offsets must be asked for in increasing order; the
  // result lasts until the next call.
  const std::vector<ArgumentShape>* At(long long offset);

 private:
  // Reads the arguments after the name in token_ into arguments_; leaves
  // token_ at what ended them. False when they do not read.
  bool ReadArguments();
  bool ReadArray(ArgumentShape* shape);

  std::unique_ptr<ByteSource> source_;
  RibLexer lexer_;
  RibLexer::Token token_;
  bool started_ = false;
  std::vector<ArgumentShape> arguments_;
  RibFloats floats_;  // a binary float array's values, dropped once counted
  RibInts ints_;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_REQUEST_SHAPES_H
