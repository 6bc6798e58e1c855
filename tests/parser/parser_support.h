// Test helpers for the parser: write calls with a RibWriter, parse bytes
// into another, and collect what the parser reported.
#ifndef QUASTOR_TESTS_PARSER_PARSER_SUPPORT_H
#define QUASTOR_TESTS_PARSER_PARSER_SUPPORT_H

#include <functional>
#include <string>

#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace test {

// Everything a RibWriter of that encoding writes for the calls, header and
// final newline included.
std::string WriteWith(const std::function<void(RibWriter&)>& calls, Encoding encoding);

struct Parsed {
  std::string rib;       // what the second writer wrote, header included
  std::string messages;  // what the parser printed
  int errors = 0;        // what ParseBuffer returned
};

// Parses bytes (named "in.rib") into a RibWriter of that encoding; setup
// may install hooks on the parser first.
Parsed ParseInto(const std::string& bytes, Encoding encoding,
                 const std::function<void(RibParser&)>& setup = nullptr);

}  // namespace test
}  // namespace quastor

#endif  // QUASTOR_TESTS_PARSER_PARSER_SUPPORT_H
