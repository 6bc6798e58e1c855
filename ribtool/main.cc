// quastor-rib: converts RIB between its encodings, checks it, and prints it
// indented. Only RIB goes to standard output; messages go to standard
// error. Exit status: 0 success (for check: a clean stream), 1 when the
// input had errors (for check: anything found), 2 for a usage error or an
// input or output that cannot be opened.
#include <sys/stat.h>  // stat: an output that is also an input; fstat: a regular input
#include <unistd.h>    // unlink, close: check's temporary copy

#include <cerrno>   // errno: why an input or output cannot be opened
#include <cstdio>   // fopencookie: counting the parser's messages
#include <cstdlib>  // strtol
#include <cstring>  // strcmp, strerror
#include <memory>
#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "ribtool/gzip_output.h"
#include "ribtool/indenting_context.h"
#include "ribtool/rib_checker.h"
#include "ribtool/request_shapes.h"
#include "ribtool/rib_copy.h"
#include "symtab/standard_declarations.h"  // StandardDeclarations

namespace quastor {
namespace {

constexpr int exitFound = 1;
constexpr int exitUsage = 2;

const char usage[] =
    "usage: quastor-rib convert [--ascii | --binary] [--gzip] [-o OUT] [IN... | -]\n"
    "       quastor-rib check [IN... | -]\n"
    "       quastor-rib print [--indent N] [IN... | -]\n"
    "       quastor-rib --help\n";

const char help[] =
    "quastor-rib: reads RIB (ASCII, binary or both mixed, gzip-compressed or not)\n"
    "and converts, checks or prints it. Without IN, or with -, standard input is\n"
    "read. convert and print read several inputs in order as one stream; check\n"
    "checks each input on its own.\n"
    "\n"
    "  convert   writes the inputs as one RIB stream, with one header\n"
    "    --ascii   all values as text (the default)\n"
    "    --binary  floats and float arrays in the binary encoding\n"
    "    --gzip    compress the output with gzip\n"
    "    -o OUT    write to OUT instead of standard output\n"
    "  check     reports, with file and line, blocks that are not balanced,\n"
    "            requests where they are not allowed (options in a world block,\n"
    "            primitives outside one, motion blocks that do not hold one request\n"
    "            per time), undeclared parameters, parameters whose values are more\n"
    "            or fewer than the primitive's class counts take, primitives without\n"
    "            positions, malformed and unknown requests\n"
    "  print     writes ASCII RIB with nested blocks indented\n"
    "    --indent N  spaces per level (default 2)\n"
    "\n"
    "Exit status: 0 success (check: nothing found), 1 errors in the input\n"
    "(check: anything found), 2 usage error or unreadable input.\n";

// Standard error with a count of the lines written through it: every
// message of the parser (errors, and warnings such as a parameter left
// out) counts as something found in the input.
class CountedErrors {
 public:
  CountedErrors() {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* bytes, size_t size) -> ssize_t {
      auto* self = static_cast<CountedErrors*>(cookie);
      for (size_t i = 0; i < size; ++i) self->lines_ += bytes[i] == '\n';
      return static_cast<ssize_t>(std::fwrite(bytes, 1, size, stderr));
    };
    stream_ = fopencookie(this, "w", functions);
    if (stream_ != nullptr) setvbuf(stream_, nullptr, _IOLBF, 0);
  }
  ~CountedErrors() {
    if (stream_ != nullptr) std::fclose(stream_);
  }
  CountedErrors(const CountedErrors&) = delete;
  CountedErrors& operator=(const CountedErrors&) = delete;

  FILE* stream() const { return stream_ != nullptr ? stream_ : stderr; }
  long Lines() {
    std::fflush(stream());
    return lines_;
  }

 private:
  FILE* stream_;
  long lines_ = 0;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quastor-rib: %s\n%s", message.c_str(), usage);
  return exitUsage;
}

// The inputs, opened; null entries in files are failures already reported.
class Inputs {
 public:
  ~Inputs() {
    for (const RibInput& input : opened_) {
      if (input.file != stdin) std::fclose(input.file);
    }
  }
  // Opens each name ("-" is standard input; no names at all read it too).
  bool Open(const std::vector<const char*>& names) {
    if (names.empty()) {
      opened_.push_back({stdin, "-"});
      return true;
    }
    for (const char* name : names) {
      FILE* file = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
      if (file == nullptr) {
        std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", name, std::strerror(errno));
        return false;
      }
      opened_.push_back({file, name});
    }
    return true;
  }
  const RibInput* data() const { return opened_.data(); }
  int size() const { return static_cast<int>(opened_.size()); }

 private:
  std::vector<RibInput> opened_;
};

bool SameFile(const char* a, const char* b) {
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The writer takes some names for renderer pipes ("prman", "|command"):
// an output path is always a file.
std::string AsFilePath(const char* path) {
  const bool special = path[0] == '|' || std::strcmp(path, "korvel") == 0 ||
                       std::strcmp(path, "zel") == 0 || std::strcmp(path, "prman") == 0;
  return special ? std::string("./") + path : std::string(path);
}

// Whether writing failed. A failure that only the final flush meets is
// reported by the writer as it closes; flushing here lets it count.
bool OutputFailed(RibWriter& writer) {
  const bool flushed = writer.FlushStream() == 0;
  return writer.Failed() || !flushed;
}

int Convert(int argc, char** argv) {
  int binary = -1;
  bool gzip = false;
  const char* output = nullptr;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--ascii") == 0 || std::strcmp(argument, "--binary") == 0) {
      const int wanted = argument[2] == 'b';
      if (binary >= 0 && binary != wanted)
        return UsageError("--ascii and --binary exclude each other");
      binary = wanted;
    } else if (std::strcmp(argument, "--gzip") == 0) {
      gzip = true;
    } else if (std::strcmp(argument, "-o") == 0) {
      if (i + 1 == argc) return UsageError("-o needs a file name");
      output = argv[++i];
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for convert");
    } else {
      names.push_back(argument);
    }
  }
  for (const char* name : names) {
    if (output != nullptr && SameFile(output, name)) {
      return UsageError(std::string("the output ") + output + " is also an input");
    }
  }
  Inputs inputs;
  if (!inputs.Open(names)) return exitUsage;

  std::string path = output != nullptr ? AsFilePath(output) : std::string();
  GzipOutput compressed;
  std::string failure;
  if (gzip) {
    if (!compressed.Open(output != nullptr ? path.c_str() : nullptr, &failure)) {
      std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
      return exitUsage;
    }
    path = compressed.WriterPath();
  } else if (output != nullptr) {
    FILE* probe = std::fopen(path.c_str(), "wb");
    if (probe == nullptr) {
      std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", output, std::strerror(errno));
      return exitUsage;
    }
    std::fclose(probe);
  }

  int errors;
  {
    RtInt binaryOption = binary > 0;
    RibWriter writer(path.empty() ? nullptr : path.c_str(), "binary", &binaryOption, RI_NULL);
    if (gzip) compressed.ReleaseWriteEnd();
    CountedErrors messages;
    errors = CopyRib(writer, nullptr, inputs.data(), inputs.size(), messages.stream());
    errors += static_cast<int>(messages.Lines() > 0) + OutputFailed(writer);
  }
  if (gzip && !compressed.Finish(&failure)) {
    std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
    return exitFound;
  }
  return errors > 0 ? exitFound : 0;
}

int Print(int argc, char** argv) {
  long indent = 2;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--indent") == 0) {
      if (i + 1 == argc) return UsageError("--indent needs a number");
      char* end;
      indent = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || indent < 0 || indent > 64) {
        return UsageError(std::string("--indent takes a number from 0 to 64, not ") + argv[i]);
      }
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for print");
    } else {
      names.push_back(argument);
    }
  }
  Inputs inputs;
  if (!inputs.Open(names)) return exitUsage;
  RtInt ascii = 0;
  RibWriter writer(nullptr, "binary", &ascii, RI_NULL);
  IndentingContext printer(writer, static_cast<int>(indent));
  CountedErrors messages;
  const int errors = CopyRib(writer, &printer, inputs.data(), inputs.size(), messages.stream());
  return errors > 0 || messages.Lines() > 0 || OutputFailed(writer) ? exitFound : 0;
}

// An input of check read twice: once by the parser and once for the value
// counts of its requests (RequestShapes). A regular file is opened a second
// time; anything else (standard input, a pipe) is first copied to a
// temporary file, which both then read.
class TwiceReadInput {
 public:
  ~TwiceReadInput() {
    if (parsed_ != nullptr && parsed_ != stdin) std::fclose(parsed_);
    if (counted_ != nullptr) std::fclose(counted_);
  }
  bool Open(const char* name) {
    FILE* given = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
    if (given == nullptr) return Unreadable(name, errno);
    struct stat status;
    if (given != stdin && fstat(fileno(given), &status) == 0 && S_ISREG(status.st_mode)) {
      parsed_ = given;
      counted_ = std::fopen(name, "rb");
      return counted_ != nullptr || Unreadable(name, errno);
    }
    return CopyToTemporary(given, name);
  }
  FILE* parsed() const { return parsed_; }
  FILE* counted() const { return counted_; }

 private:
  static bool Unreadable(const char* name, int error) {
    std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", name, std::strerror(error));
    return false;
  }
  bool CopyToTemporary(FILE* given, const char* name) {
    const char* directory = std::getenv("TMPDIR");
    std::string path = std::string(directory != nullptr && directory[0] != '\0' ? directory : "/tmp") +
                       "/quastor-rib-XXXXXX";
    const int descriptor = mkstemp(&path[0]);
    FILE* copy = descriptor >= 0 ? fdopen(descriptor, "w+b") : nullptr;
    if (copy == nullptr) {
      const int error = errno;
      if (descriptor >= 0) close(descriptor);
      if (given != stdin) std::fclose(given);
      std::fprintf(stderr, "quastor-rib: cannot copy %s to a temporary file: %s\n", name,
                   std::strerror(error));
      return false;
    }
    counted_ = std::fopen(path.c_str(), "rb");
    unlink(path.c_str());
    char chunk[64 * 1024];
    size_t got;
    bool copied = counted_ != nullptr;
    while (copied && (got = std::fread(chunk, 1, sizeof chunk, given)) > 0) {
      copied = std::fwrite(chunk, 1, got, copy) == got;
    }
    const int error = errno;
    copied = copied && !std::ferror(given) && std::fflush(copy) == 0;
    if (given != stdin) std::fclose(given);
    if (!copied) {
      std::fclose(copy);
      std::fprintf(stderr, "quastor-rib: cannot copy %s to a temporary file: %s\n", name,
                   std::strerror(error));
      return false;
    }
    std::rewind(copy);
    parsed_ = copy;
    return true;
  }

  FILE* parsed_ = nullptr;
  FILE* counted_ = nullptr;
};

int Check(int argc, char** argv) {
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      return UsageError(std::string("unknown option ") + argv[i] + " for check");
    }
    names.push_back(argv[i]);
  }
  if (names.empty()) names.push_back("-");
  // Every input opens before any is checked, so that an unreadable one
  // gives status 2 and no reports.
  std::vector<std::unique_ptr<TwiceReadInput>> inputs;
  for (const char* name : names) {
    inputs.emplace_back(new TwiceReadInput);
    if (!inputs.back()->Open(name)) return exitUsage;
  }
  CountedErrors messages;
  std::unique_ptr<RibParser> parser;
  RibChecker checker([&parser] { return parser->Location(); }, stderr);
  // The checker finds declarations in the process's table (where its own
  // Declare puts the stream's), which holds the standard ones only once some
  // context has entered them; the parser types lists by a table of its own.
  StandardDeclarations(&checker);
  parser.reset(new RibParser(checker));
  parser->SetErrorStream(messages.stream());
  parser->SetUnknownRequestHook(
      [&](const RawRequest& request) { checker.UnknownRequest(request); });
  parser->SetCommentHook([](const char*, const char*) {});
  for (size_t i = 0; i < inputs.size(); ++i) {
    RequestShapes shapes(inputs[i]->counted());
    checker.SetShapes(&shapes);
    parser->ParseStream(inputs[i]->parsed(), names[i]);
    checker.FinishInput();
    checker.SetShapes(nullptr);
  }
  return parser->ErrorCount() + checker.Findings() + messages.Lines() > 0 ? exitFound : 0;
}

}  // namespace
}  // namespace quastor

int main(int argc, char** argv) {
  using namespace quastor;
  if (argc < 2) return UsageError("no command given");
  const char* command = argv[1];
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
    std::fputs(help, stdout);
    std::fputs("\n", stdout);
    std::fputs(usage, stdout);
    return 0;
  }
  if (std::strcmp(command, "convert") == 0) return Convert(argc - 2, argv + 2);
  if (std::strcmp(command, "print") == 0) return Print(argc - 2, argv + 2);
  if (std::strcmp(command, "check") == 0) return Check(argc - 2, argv + 2);
  return UsageError(std::string("unknown command ") + command);
}
