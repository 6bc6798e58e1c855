/*
 * Lexes a RIB stream and records, for the request at a given offset, the kind and count of each
 * argument, with the text of single strings but no array contents. At moves forward from request
 * to request, ReadArguments collects one request's arguments, and ReadArray counts one bracketed
 * array. They share token_, the one token of lookahead: ReadArguments stops on the next request's
 * name, where At goes on. The stream isn't rewound, so offsets have to be asked for in ascending
 * order.
 */
#include "ribtool/request_shapes.h"

namespace quastor {

using Kind = RibLexer::Kind;

RequestShapes::RequestShapes(FILE* file)
    : source_(Decompressing(FileSource(file))), lexer_(*source_) {}

const std::vector<ArgumentShape>* RequestShapes::At(long long offset) {
  if (!started_) {
    lexer_.Next(token_);
    started_ = true;
  }
  for (;;) {
    switch (token_.kind) {
      case Kind::End:
        return nullptr;
      case Kind::Name: {
        // Already past offset; token_ stays put, so a later call can still match this request.
        // Asking twice for one offset gives null the second time.
        if (token_.offset > offset) return nullptr;
        const bool wanted = token_.offset == offset;
        const bool read = ReadArguments();
        // The pointer is to a member that the next request read overwrites.
        if (wanted) return read ? &arguments_ : nullptr;
        continue;  // token_ holds what ended that request
      }
      case Kind::FloatArray: {
        std::string error;
        floats_.clear();
        lexer_.ReadFloats(token_.count, floats_, error);
        break;
      }
      default:
        break;
    }
    lexer_.Next(token_);
  }
}

bool RequestShapes::ReadArguments() {
  arguments_.clear();
  bool ok = true;
  lexer_.Next(token_);
  for (;;) {
    switch (token_.kind) {
      case Kind::Name:
      case Kind::End:
        return ok;
      case Kind::Integer:
      case Kind::Float:
        arguments_.push_back({ArgumentShape::Kind::number, 1, std::string()});
        break;
      case Kind::String:
        arguments_.push_back({ArgumentShape::Kind::string, 1, token_.text});
        break;
      case Kind::FloatArray: {
        std::string error;
        floats_.clear();
        // ReadFloats stands before ok so that it runs even after an earlier failure; otherwise the
        // array's data would be left for the lexer to take as tokens.
        ok = lexer_.ReadFloats(token_.count, floats_, error) && ok;
        arguments_.push_back({ArgumentShape::Kind::numberArray, token_.count, std::string()});
        break;
      }
      case Kind::ArrayBegin: {
        ArgumentShape shape{ArgumentShape::Kind::numberArray, 0, std::string()};
        if (!ReadArray(&shape)) {
          ok = false;
          // A name or the end inside an array closes the request, so token_ is looked at again,
          // not skipped.
          if (token_.kind == Kind::Name || token_.kind == Kind::End) continue;
        }
        arguments_.push_back(shape);
        break;
      }
      case Kind::Comment:
      case Kind::Structure:
        break;
      case Kind::ArrayEnd:
      case Kind::Error:
        ok = false;
        break;
    }
    lexer_.Next(token_);
  }
}

// After "[": counts the elements up to "]", which token_ then holds.
bool RequestShapes::ReadArray(ArgumentShape* shape) {
  bool ok = true, strings = false, numbers = false;
  for (;;) {
    ints_.clear();
    floats_.clear();
    RibNumberSink sink{&ints_, 0, &floats_};
    lexer_.ReadNumbers(sink);
    const size_t read = ints_.size() + floats_.size();
    shape->count += read;
    numbers = numbers || read > 0;
    lexer_.Next(token_);
    switch (token_.kind) {
      case Kind::ArrayEnd:
        if (strings) shape->kind = ArgumentShape::Kind::stringArray;
        // [] counts as an empty number array; [1 "a"] has count 2 but fails for mixing kinds.
        return ok && !(strings && numbers);
      case Kind::Integer:
      case Kind::Float:
        ++shape->count;
        numbers = true;
        break;
      case Kind::String:
        ++shape->count;
        strings = true;
        break;
      case Kind::FloatArray: {
        std::string error;
        floats_.clear();
        ok = lexer_.ReadFloats(token_.count, floats_, error) && ok;
        shape->count += token_.count;
        numbers = true;
        break;
      }
      case Kind::Comment:
      case Kind::Structure:
        break;
      case Kind::ArrayBegin:
      case Kind::Error:
        ok = false;
        break;
      case Kind::Name:
      case Kind::End:
        return false;
    }
  }
}

}  // namespace quastor
