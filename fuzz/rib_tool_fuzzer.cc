// Arbitrary bytes through quastor-rib's own code: convert (or print) them,
// convert that output again and once more, and check the input and the
// converted output as check does. The first byte chooses the encodings and
// the command; the rest is the input, as a stream, so gzip is inflated as
// the tool inflates it.
//
// Whatever the first conversion reports about the input, what it wrote is
// a clean stream: converting it again reports nothing (no parser message,
// no writer message, no error counted), and a conversion of that is
// byte for byte the same (converting is a fixed point from the second
// time on). The checker, over anything, only reports. A hang or memory
// without bound ends the run through libFuzzer's -timeout and
// -rss_limit_mb.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/scratch_files.h"
#include "fuzz/stderr_capture.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "ribtool/indenting_context.h"
#include "ribtool/rib_checker.h"
#include "ribtool/rib_copy.h"

namespace {

using quastor::fuzz::Check;
using quastor::fuzz::ReadAll;

std::string Scratch(const char* name) { return quastor::fuzz::Scratch("rib_tool_fuzzer", name); }

// Where the checker's reports and the first pass's messages go: they are
// formatted as the tool formats them, then dropped.
FILE* NullStream() {
  static FILE* const null = std::fopen("/dev/null", "w");
  Check(null != nullptr, "opening the null device");
  return null;
}

// What the first byte of an input chooses.
struct Mode {
  RtInt firstBinary;  // the encoding of the first conversion
  RtInt laterBinary;  // and of the second and third
  bool print;         // every pass as print does it: ASCII, indented
  int indent;         // print's spaces per level
  bool archives;      // check --archive
};

// One run of convert (or print) over one input stream into path, as the
// tool's main makes it: the writer's own messages go where the parser's
// do. Returns the errors the parser counted.
int Convert(FILE* input, const Mode& mode, RtInt binary, const std::string& path) {
  RtInt encoding = mode.print ? 0 : binary;
  quastor::RibWriter writer(path.c_str(), "binary", &encoding, RI_NULL);
  quastor::IndentingContext printer(writer, mode.indent);
  const quastor::RibInput inputs[] = {{input, "fuzz"}};
  const int errors =
      quastor::CopyRib(writer, mode.print ? &printer : nullptr, inputs, 1, stderr);
  Check(writer.FlushStream() == 0 && !writer.Failed(), "the scratch output is written");
  Check(writer.Close(), "the scratch output is closed");
  return errors;
}

// Converts the file at from into to; the pass must report nothing.
void ConvertClean(const std::string& from, const Mode& mode, const std::string& to,
                  const char* what) {
  FILE* input = std::fopen(from.c_str(), "rb");
  Check(input != nullptr, "opening a converted output");
  quastor::fuzz::StandardErrorCapture messages;
  const int errors = Convert(input, mode, mode.laterBinary, to);
  std::fclose(input);
  const std::string text = messages.Take();
  if (errors != 0 || !text.empty()) {
    std::fprintf(stderr, "%d errors; messages:\n%s", errors, text.c_str());
  }
  Check(errors == 0 && text.empty(), what);
}

// check over one input stream, as the tool's main sets it up, without
// following references (they name files).
void CheckStream(FILE* input, const Mode& mode) {
  quastor::RibChecker checker(NullStream());
  checker.SetNotes(true);
  checker.SetArchives(mode.archives);
  quastor::RibParser parser(checker);
  checker.SetParser(&parser);
  parser.SetMessageHook([&](const std::string& where, const std::string& text) {
    checker.ParserMessage(where, text);
  });
  parser.SetUnknownRequestHook(
      [&](const quastor::RawRequest& request) { checker.UnknownRequest(request); });
  parser.SetCommentHook([](const char*, const char*) {});
  checker.BeginInput();
  parser.ParseStream(input, "fuzz");
  checker.FinishInput();
}

// The raw input as a stream, as the tool reads a file or standard input.
FILE* OpenBytes(const uint8_t* data, size_t size) {
  FILE* stream = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb")
                          : std::fopen("/dev/null", "rb");
  Check(stream != nullptr, "opening the input as a stream");
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  Mode mode;
  mode.firstBinary = choice & 1;
  mode.laterBinary = (choice >> 1) & 1;
  mode.print = (choice >> 2 & 7) == 7;  // one input in eight prints
  mode.indent = (choice >> 5) & 3;
  mode.archives = (choice >> 7) & 1;
  ++data;
  --size;

  const std::string first = Scratch("first.rib"), second = Scratch("second.rib"),
                    third = Scratch("third.rib");
  {
    quastor::fuzz::StandardErrorSilenced silenced;
    FILE* input = OpenBytes(data, size);
    Convert(input, mode, mode.firstBinary, first);
    std::fclose(input);
    input = OpenBytes(data, size);
    CheckStream(input, mode);
    std::fclose(input);
    input = std::fopen(first.c_str(), "rb");
    Check(input != nullptr, "opening the first output");
    CheckStream(input, mode);
    std::fclose(input);
  }
  ConvertClean(first, mode, second, "the converted input converts again without a message");
  const std::string once = ReadAll(first), twice = ReadAll(second);
  // A second conversion in the first one's encoding that gave the same
  // bytes has shown the fixed point already: a third would repeat it.
  if (twice == once && mode.firstBinary == mode.laterBinary) return 0;
  ConvertClean(second, mode, third, "the second conversion converts without a message");
  Check(ReadAll(third) == twice, "converting the converted input is a fixed point");
  return 0;
}
