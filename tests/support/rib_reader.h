// Test helper: reads RIB back as the writer writes it, so that tests and
// fuzzers can check output by its structure: statements, their keywords,
// strings, numbers and arrays, in both encodings.
#ifndef QUASTOR_TESTS_SUPPORT_RIB_READER_H
#define QUASTOR_TESTS_SUPPORT_RIB_READER_H

#include <cstddef>
#include <string>
#include <vector>

namespace quastor {
namespace test {

// One argument of a statement.
struct RibValue {
  enum class Kind { string, number, array };
  Kind kind = Kind::number;
  // string: its characters with the escapes undone; number: the text as
  // written ("" for a binary float).
  std::string text;
  double number = 0;
  // array: the elements, all numbers or all strings.
  std::vector<RibValue> elements;
  // A number or array in the binary float encoding.
  bool binary = false;
};

// A keyword and everything up to the next keyword.
struct RibStatement {
  std::string keyword;
  std::vector<RibValue> arguments;
};

struct RibFile {
  std::vector<RibStatement> statements;
  // The text of every comment line, after its "#" and without the newline.
  std::vector<std::string> comments;
  // Empty when the whole input was read; otherwise the first fault, with its
  // byte offset, and statements holds what came before it.
  std::string error;
};

// Reads RIB: white space, "#" comments to the end of the line, quoted
// strings with the escapes \\, \" and \n only (a raw newline inside a string
// is a fault), decimal numbers (and inf, nan as the C library prints them),
// "[" "]" arrays of numbers or of strings, 0xA4 and a four-byte float,
// 0xC8 to 0xCB with one to four count bytes and that many four-byte floats
// (all most significant byte first), and keywords, which must be statement
// names. Anything else is a fault.
RibFile ReadRib(const std::string& bytes);

// True for the names of the statements the writer can write.
bool IsRibKeyword(const std::string& word);

// A parameter: a string argument and the array that follows it, if any.
struct RibParameter {
  std::string token;
  const RibValue* values;  // null: no array follows the token
};

// The parameters from argument first to the end of the statement; false
// if anything there is neither a token string nor an array following one.
bool ReadParameters(const RibStatement& statement, size_t first,
                    std::vector<RibParameter>* parameters);

// Every string of the statement in order, the elements of string arrays
// included.
std::vector<std::string> Strings(const RibStatement& statement);

// One line per statement, for whole-output comparisons by structure: the
// keyword, then each argument: a string in double quotes (with the escapes),
// a number as %g, an array as [n] (its element count) or as its strings,
// binary numbers and arrays marked with a "b" ("b[12]").
std::string Summary(const RibFile& file);

}  // namespace test
}  // namespace quastor

#endif  // QUASTOR_TESTS_SUPPORT_RIB_READER_H
