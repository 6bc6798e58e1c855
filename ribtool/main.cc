// quastor-rib: converts RIB between its encodings, checks it, and prints it
// indented. Only RIB goes to standard output; messages go to standard
// error. Exit status: 0 success (for check: no error found), 1 when the
// input had errors (for check: an error, or with --strict a warning), 2 for
// a usage error or an input or output that cannot be opened.
#include <sys/stat.h>  // stat: an output that is also an input; fstat: a directory input

#include <cerrno>   // errno: why an input or output cannot be opened
#include <cstdio>   // fopencookie: counting the parser's messages
#include <cstdlib>  // strtol
#include <cstring>  // strchr, strcmp, strerror
#include <memory>
#include <string>
#include <vector>

#include "parser/rib_parser.h"
#include "rib/rib_writer.h"
#include "ribtool/gzip_output.h"
#include "ribtool/indenting_context.h"
#include "ribtool/rib_checker.h"
#include "ribtool/rib_copy.h"
#include "ribtool/rib_references.h"

namespace quastor {
namespace {

constexpr int exitFound = 1;
constexpr int exitUsage = 2;

const char usage[] =
    "usage: quastor-rib convert [--ascii | --binary] [--gzip] [-o OUT] [IN... | -]\n"
    "       quastor-rib check [--archive] [--references] [--searchpath KIND=DIRS]\n"
    "                         [--shader-ext EXT] [--quiet | --verbose] [--strict] [IN... | -]\n"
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
    "            or fewer than their class counts take, primitives without\n"
    "            positions, malformed and unknown requests (errors), and light or\n"
    "            object handles given twice (warnings); one line each:\n"
    "            FILE:LINE: error: REQUEST: MESSAGE (or warning:, and FILE: byte N\n"
    "            for a binary request)\n"
    "    --archive     check every input as an archive of world-level content\n"
    "                  (what ReadArchive reads in a world block). Without it, an\n"
    "                  input whose first primitive outside an object block comes\n"
    "                  before any WorldBegin, FrameBegin or option request is\n"
    "                  checked so from there on\n"
    "    --references  also look up every archive (ReadArchive, Procedural\n"
    "                  \"DelayedReadArchive\"), shader and texture the stream names,\n"
    "                  along its Option \"searchpath\" paths and then in its own\n"
    "                  directory; a missing one is an error (the standard shaders,\n"
    "                  such as plastic and pointlight, need no file); archives found\n"
    "                  are checked too, each once, and one that reads itself is an\n"
    "                  error\n"
    "    --searchpath KIND=DIRS  what \"@\" stands for in the stream's search path\n"
    "                  of KIND (archive, texture or shader), and the path before\n"
    "                  the stream sets one\n"
    "    --shader-ext EXT  one more extension of a compiled shader, beside .slo,\n"
    "                  .sdl and .oso\n"
    "    --quiet       print nothing: the status alone tells\n"
    "    --verbose     also say, in a note line, where an input began to be\n"
    "                  checked as an archive\n"
    "    --strict      warnings, too, make the status 1\n"
    "  print     writes ASCII RIB with nested blocks indented\n"
    "    --indent N  spaces per level (default 2)\n"
    "\n"
    "Exit status: 0 success (check: no error found), 1 errors in the input\n"
    "(check: an error, or with --strict a warning), 2 usage error or\n"
    "unreadable input.\n";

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

// Opens an input for reading ("-" is standard input). Null, with errno
// set, when it cannot be read: a directory opens but is not an input.
FILE* OpenInput(const char* name) {
  if (std::strcmp(name, "-") == 0) return stdin;
  FILE* file = std::fopen(name, "rb");
  struct stat status;
  if (file != nullptr && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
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
      FILE* file = OpenInput(name);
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
  const bool flushed = writer.FlushStream() == 0 && !std::ferror(writer.stream);
  return writer.streamFailed || !flushed;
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

int Check(int argc, char** argv) {
  bool quiet = false, verbose = false, strict = false, archives = false, references = false;
  RibReferences::SearchPaths defaults;
  std::vector<std::string> extensions = {".slo", ".sdl", ".oso"};
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(argument, "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argument, "--strict") == 0) {
      strict = true;
    } else if (std::strcmp(argument, "--archive") == 0) {
      archives = true;
    } else if (std::strcmp(argument, "--references") == 0) {
      references = true;
    } else if (std::strcmp(argument, "--shader-ext") == 0) {
      if (i + 1 == argc || argv[i + 1][0] == '\0') {
        return UsageError("--shader-ext needs an extension");
      }
      const char* extension = argv[++i];
      extensions.push_back(extension[0] == '.' ? extension : std::string(".") + extension);
    } else if (std::strcmp(argument, "--searchpath") == 0) {
      if (i + 1 == argc) return UsageError("--searchpath needs KIND=DIRS");
      const char* value = argv[++i];
      const char* equals = std::strchr(value, '=');
      const std::string kind(value, equals != nullptr ? static_cast<size_t>(equals - value) : 0);
      const int which = kind == "archive"   ? RibReferences::archive
                        : kind == "texture" ? RibReferences::texture
                        : kind == "shader"  ? RibReferences::shader
                                            : -1;
      if (which < 0) {
        return UsageError(std::string("--searchpath takes archive=DIRS, texture=DIRS or "
                                      "shader=DIRS, not ") +
                          value);
      }
      defaults.path[which] = equals + 1;
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for check");
    } else {
      names.push_back(argument);
    }
  }
  if (quiet && verbose) return UsageError("--quiet and --verbose exclude each other");
  if (names.empty()) names.push_back("-");
  RibChecker checker(quiet ? nullptr : stderr);
  checker.SetNotes(verbose);
  checker.SetArchives(archives);
  RibReferences lookups(defaults, extensions);
  if (references) checker.SetReferences(&lookups);
  RibParser parser(checker);
  checker.SetParser(&parser);
  parser.SetMessageHook([&](const std::string& where, const std::string& text) {
    checker.ParserMessage(where, text);
  });
  parser.SetUnknownRequestHook([&](const RawRequest& request) { checker.UnknownRequest(request); });
  parser.SetCommentHook([](const char*, const char*) {});
  // Each input is read once, as it comes: standard input and pipes too.
  // One that cannot be opened does not keep the others from being checked;
  // it is reported after them, and the status is 2. The archives an input
  // names are checked after it, each once.
  std::vector<std::string> unopened;
  auto checkOne = [&](const char* name, bool archive, bool worldLevel) {
    FILE* file = OpenInput(name);
    if (file == nullptr) {
      const int error = errno;
      unopened.push_back(std::string("quastor-rib: cannot open ") + name + ": " +
                         std::strerror(error) + "\n");
      return;
    }
    if (archive) {
      checker.BeginArchive(worldLevel);
    } else {
      checker.BeginInput();
    }
    parser.ParseStream(file, name);
    if (file != stdin) std::fclose(file);
    checker.FinishInput();
  };
  for (const char* name : names) {
    lookups.BeginInput(name);
    checkOne(name, false, false);
    RibReferences::Archive archive;
    while (lookups.Next(&archive)) {
      lookups.BeginArchive(archive);
      checkOne(archive.path.c_str(), true, archive.worldLevel);
    }
  }
  if (!quiet) {
    for (const std::string& message : unopened) std::fputs(message.c_str(), stderr);
  }
  const bool found = checker.Errors() > 0 || (strict && checker.Warnings() > 0);
  return !unopened.empty() ? exitUsage : found ? exitFound : 0;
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
