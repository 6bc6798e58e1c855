/*
 * Runs RibWriter calls, or a parse of given bytes, into a numbered temporary file and returns what
 * was written. Both paths end the writer's scope before reading the file back, so its destructor
 * has run by then.
 */
#include "tests/parser/parser_support.h"

#include <cstdio>

namespace quastor {
namespace test {
namespace {

int counter = 0;

std::string ReadStream(FILE* stream) {
  std::string text;
  // The stream was just written to, so its position must go back to the start before reading.
  std::rewind(stream);
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) text.append(chunk, got);
  return text;
}

}  // namespace

std::string WriteWith(const std::function<void(RibWriter&)>& calls, Encoding encoding) {
  std::string path = TemporaryPath("written" + std::to_string(++counter) + ".rib");
  {
    RtInt binary = encoding == Encoding::binary;
    RibWriter writer(path.c_str(), "binary", &binary, RI_NULL);
    calls(writer);
  }
  return ReadFile(path);
}

Parsed ParseInto(const std::string& bytes, Encoding encoding,
                 const std::function<void(RibParser&)>& setup) {
  Parsed parsed;
  std::string path = TemporaryPath("parsed" + std::to_string(++counter) + ".rib");
  FILE* messages = std::tmpfile();
  {
    RtInt binary = encoding == Encoding::binary;
    RibWriter writer(path.c_str(), "binary", &binary, RI_NULL);
    // Declared after the writer it refers to, so it is destroyed first.
    RibParser parser(writer);
    parser.SetErrorStream(messages);
    if (setup) setup(parser);
    parsed.errors = parser.ParseBuffer(bytes.data(), bytes.size(), "in.rib");
  }
  parsed.rib = ReadFile(path);
  // The parser is gone by now, but the stream stays open until its text is copied.
  parsed.messages = ReadStream(messages);
  std::fclose(messages);
  return parsed;
}

}  // namespace test
}  // namespace quastor
