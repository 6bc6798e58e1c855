// Arbitrary bytes as a RIB stream, parsed into a writer of either encoding
// (the first byte chooses). The parser must neither crash nor read outside
// its input, and what it replayed must read back: parsing the writer's
// output again gives no error and exactly the same bytes. What the writer
// reports on stderr (undeclared parameters, refused declarations: most
// arbitrary inputs have some) is thrown away.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_files.h"
#include "fuzz/stderr_capture.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"

namespace {

using quastor::fuzz::Check;
using quastor::fuzz::ReadAll;

std::string Scratch(const char* name) { return quastor::fuzz::Scratch("rib_parser_fuzzer", name); }

// Parses bytes into a writer on path, each request held to limit bytes;
// returns the error count.
int Replay(const std::string& bytes, RtInt binary, const std::string& path,
           size_t limit = quastor::RibParser::defaultRequestSizeLimit) {
  quastor::fuzz::StandardErrorSilenced silenced;
  quastor::RibWriter writer(path.c_str(), "binary", &binary, RI_NULL);
  quastor::RibParser parser(writer);
  parser.SetErrorStream(nullptr);
  parser.SetRequestSizeLimit(limit);
  return parser.ParseBuffer(bytes.data(), bytes.size(), "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RtInt binary = data[0] & 1;
  // The second bit holds the first parse to small requests, so that what
  // passes the limit is read over and dropped whole.
  const size_t limit = data[0] & 2 ? 256 : quastor::RibParser::defaultRequestSizeLimit;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string first = Scratch("first.rib"), second = Scratch("second.rib");
  Replay(input, binary, first, limit);
  std::string written = ReadAll(first);
  // Each parser and writer has its own declarations, so the read-back types
  // every list as the first parse did, Declare statements included.
  Check(Replay(written, binary, second) == 0, "the replayed stream reads without error");
  Check(ReadAll(second) == written, "the replayed stream reads back to the same bytes");
  return 0;
}
