// RibLexer: splits a RIB byte stream into tokens, ASCII and binary mixed.
//
// It holds one window of the input: the token being read and what follows
// it up to the end of the last chunk read, so its memory is bounded by the
// longest single token (and a chunk), not by the input. Memory that a source
// lends (a buffer being parsed) is read where it lies, the window being the
// lent bytes themselves; only a token cut by their end is copied. Binary definitions
// (0314 requests, 0315 strings) are taken in here and never show as tokens.
#ifndef QUASTOR_PARSER_RIB_LEXER_H
#define QUASTOR_PARSER_RIB_LEXER_H

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t
#include <memory>
#include <string>
#include <unordered_map>

#include "parser/rib_pool.h"
#include "parser/rib_source.h"
#include "ri/ri.h"

namespace quastor {

// The integers and floats of a request, binary arrays read straight into
// the floats.
using RibInts = RibPool<RtInt>;
using RibFloats = RibPool<RtFloat>;

// One number as text gave it.
struct RibNumber {
  bool isInteger;  // no point, no exponent, and within RtInt
  RtInt integer;
  RtFloat real;  // the value as a float, also for integers
  bool tooLarge = false;  // beyond the range of a float: real is an infinity
};

// Reads the number at text (ASCII: sign, digits, point, exponent; not inf or
// nan), which must be followed by a byte that is not part of it (a NUL
// does). Returns the end of the number, or null when text starts none.
const char* ParseRibNumber(const char* text, RibNumber* number);

// The elements of one numeric array: integers while all are integers; at
// the first that is not, those read so far move to floats, and the rest go
// there too.
struct RibNumberSink {
  RibInts* ints;
  size_t intsFrom;  // where this array's integers begin in ints
  RibFloats* floats;
  bool isFloat = false;
  // ReadNumbers returns once the two pools hold more numbers than this, so
  // that the caller can hold a request to its size limit.
  size_t room = static_cast<size_t>(-1);

  void AddInteger(RtInt value) {
    if (isFloat) {
      floats->push_back(static_cast<RtFloat>(value));
    } else {
      ints->push_back(value);
    }
  }
  void AddFloat(RtFloat value) {
    if (!isFloat) MoveToFloats();
    floats->push_back(value);
  }
  void Add(const RibNumber& number) {
    if (number.isInteger) {
      AddInteger(number.integer);
    } else {
      AddFloat(number.real);
    }
  }
  void MoveToFloats() {
    for (size_t i = intsFrom; i < ints->size(); ++i) {
      floats->push_back(static_cast<RtFloat>((*ints)[i]));
    }
    ints->resize(intsFrom);
    isFloat = true;
  }
};

class RibLexer {
 public:
  enum class Kind {
    End,         // no more input
    Name,        // a request name (text), ASCII or a defined request
    Integer,     // integer
    Float,       // real
    String,      // text
    ArrayBegin,  // "["
    ArrayEnd,    // "]"
    FloatArray,  // a binary float array of count floats: read them with ReadFloats
    Comment,     // "#": text after it, one leading space dropped
    Structure,   // "##": text after it
    Error,       // text: what was wrong; the bad bytes are passed over
  };
  struct Token {
    Kind kind = Kind::End;
    RtInt integer = 0;
    RtFloat real = 0;
    uint32_t count = 0;
    std::string text;
    long line = 1;         // where the token began
    long long offset = 0;  // byte offset of its first byte
    bool binary = false;   // binary-encoded
    // An Error that is no value (bad bytes, a request code nothing
    // defined, a definition that failed before the end of the input): it
    // ends the request before it instead of failing it.
    bool outsideValues = false;
  };

  // No string or name is kept longer than tokenLimit bytes: a longer one is
  // passed over and reported.
  explicit RibLexer(ByteSource& source, size_t tokenLimit = static_cast<size_t>(-1));

  void Next(Token& token);
  // After a FloatArray token: appends its count floats to out, growing out
  // as the bytes arrive. False when the input ends first (error says so).
  bool ReadFloats(uint32_t count, RibFloats& out, std::string& error);
  // After a FloatArray token: passes over its count floats, keeping none.
  bool SkipFloats(uint32_t count, std::string& error);
  // Inside an array: reads the ASCII numbers that follow, with the white
  // space between them, into sink. Stops before anything else.
  void ReadNumbers(RibNumberSink& sink);

  // The longest string or name kept from now on (the room its request has
  // left).
  void SetTokenLimit(size_t bytes) { tokenLimit_ = bytes; }

  long Line() const { return line_; }
  long long Offset() const { return base_ + static_cast<long long>(p_ - window_); }
  // Set when the source failed (not at a plain end of input).
  const std::string& SourceFailure() const { return source_.Failure(); }

 private:
  // Keeps the bytes from keep on, moves them to the front and reads more;
  // keep and p_ follow the move. False when nothing more came. An empty
  // window takes the bytes a source lends in place of a read; the lent
  // bytes used up, what is kept of them is copied into the owned window.
  bool Refill(const char*& keep);
  // Whether the token from p_ on ends before end_, so that a number read
  // from p_ is not cut by the window's end: a byte that is no name character
  // lies between (a number, and letters after it, end at one). At the end of
  // the input the owned window's NUL ends it.
  bool EndsInWindow() const;
  // At least n bytes from p_ on; false at the end of the input.
  bool Need(size_t n);
  // Counts the line end at q, a CR or an LF. Until the first LF, lines end
  // at CR as well (a file of CR line ends; the LF of a CRLF then adds none);
  // from the first LF on only at LF, so that a CR in a string or comment
  // of such a file is no line end.
  void CountLineEnd(const char* q) {
    if (*q == '\n') {
      if (lineFeeds_ || (q > window_ ? q[-1] : beforeWindow_) != '\r') ++line_;
      lineFeeds_ = true;
    } else if (!lineFeeds_) {
      ++line_;
    }
  }
  void SkipSpace();
  void ReadToken(Token& token);
  void ReadName(Token& token);
  void ReadNumber(Token& token);
  void ReadBadBytes(Token& token);
  void ReadString(Token& token);
  // The escape at p_ (a backslash) inside a string, into text; problem
  // takes the first thing wrong. False when the input ends inside it.
  bool ReadEscape(std::string& text, std::string& problem);
  void ReadComment(Token& token);
  void ReadBinary(Token& token);
  void ReadBinaryNumber(Token& token, unsigned code);
  void ReadBinaryStringToken(Token& token, unsigned code);
  void ReadBinaryDouble(Token& token);
  void ReadDefinition(Token& token, unsigned code);
  bool ReadBinaryString(size_t length, std::string& text, Token& token);
  void Fail(Token& token, std::string message);
  void FailOutsideValues(Token& token, std::string message);
  // The input ended inside a token: nothing is left to read.
  void CutShort(Token& token, const char* message);

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;  // bytes of buffer_, the NUL after end_ excluded
  // The window: buffer_ or, while lent_, the source's own memory, which
  // ends at end_ (nothing after it is read). In buffer_, *end_ is NUL.
  const char* window_;
  bool lent_ = false;
  const char* p_;
  const char* end_;
  bool eof_ = false;
  char beforeWindow_ = '\0';  // the input byte before buffer_[0]
  bool lineFeeds_ = false;    // an LF was met: lines end at LF only
  size_t tokenLimit_;
  long line_ = 1;
  long long base_ = 0;                                 // input offset of buffer_[0]
  std::unordered_map<int, std::string> requests_;      // 0314 definitions
  std::unordered_map<uint32_t, std::string> strings_;  // 0315 definitions
};

}  // namespace quastor

#endif  // QUASTOR_PARSER_RIB_LEXER_H
