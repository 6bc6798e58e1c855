// The conventions every quastor-rib command shares, applied before the
// command reads its arguments: "--name=value" is "--name value" (and
// "-jN" is "-j N") for each option that takes a value, "--" ends the
// options, and "--help" or "-h" among the options asks for the command's
// own help.
#ifndef QUASTOR_RIBTOOL_COMMAND_LINE_H
#define QUASTOR_RIBTOOL_COMMAND_LINE_H

#include <cstddef>  // size_t: the request size limit
#include <memory>
#include <string>
#include <vector>

namespace quastor {

class NormalisedArguments {
 public:
  int count() const { return static_cast<int>(pointers_.size()); }
  char** values() { return pointers_.data(); }
  // Appends one argument.
  void Add(std::string argument);

 private:
  std::vector<std::unique_ptr<std::string>> storage_;
  std::vector<char*> pointers_;
};

// The options of command that take a value (e.g. "-o", "--indent"); null
// for an unknown command.
const std::vector<std::string>* ValueOptions(const std::string& command);

// Rewrites the arguments of command (those after its name) into out.
// After "--", a name that begins with "-" (but "-" itself, standard input)
// becomes "./name", the same file, which no command reads as an option;
// "--" itself goes. Returns whether help was asked for (out is then
// incomplete). The value of an option taking one is never read as an
// option: "-o --help" names a file.
bool NormaliseArguments(const std::string& command, int argc, char* const* argv,
                        NormalisedArguments* out);

// Reads a size in bytes: decimal digits, optionally followed by K, M or G
// (or k, m, g) for 1024, 1024^2 or 1024^3 bytes. False for anything else,
// for 0 and for more than most.
bool ParseByteSize(const char* text, size_t most, size_t* bytes);

// The largest request size limit a command takes (the parser's own most).
constexpr size_t mostRequestSizeLimit = size_t{16} << 30;

// Takes every "--max-request SIZE" out of arguments (normalised for
// command), keeping the rest in order; *limit is set to the last SIZE
// given. The value of another option is left alone ("-o --max-request"
// names a file). False, with *refusal saying why, when a SIZE is missing
// or not one ParseByteSize reads with mostRequestSizeLimit.
bool TakeRequestSizeLimit(const std::string& command, NormalisedArguments* arguments, size_t* limit,
                          std::string* refusal);

// The request size limit every parser of the tool is given: the command
// line's --max-request, else the parser's default.
size_t ToolRequestSizeLimit();
void SetToolRequestSizeLimit(size_t bytes);

// The help of one command, taken from the tool's usage and help texts: the
// usage lines that name it, its paragraphs of the command list (each
// begins "  command" at the margin of two spaces), and the paragraphs after
// that list (the conventions and the exit status).
std::string CommandHelp(const std::string& command, const char* usage, const char* help);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_COMMAND_LINE_H
