// quastor-rib: converts RIB between its encodings, checks it, and prints it
// indented. Only RIB goes to standard output; messages go to standard
// error. Exit status: 0 success (for check: no error found), 1 when the
// input had errors (for check: an error, or with --strict a warning), 2 for
// a usage error or an input or output that cannot be opened.
#include <sys/stat.h>  // stat, fstat: an output that is also an input, a directory; umask, fchmod
#include <unistd.h>    // unlink, close: convert's unfinished output

#include <algorithm>  // any_of: standard input among the inputs
#include <cerrno>     // errno: why an input or output cannot be opened
#include <climits>    // PATH_MAX
#include <csignal>    // sigaction, raise: removing convert's unfinished output
#include <cstdio>     // fopencookie: counting the messages; rename
#include <cstdlib>    // strtol, mkstemp, realpath, atexit
#include <cstring>    // strchr, strcmp, strerror, memcpy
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
#include "symtab/standard_names.h"  // IsPipeDestination

namespace quastor {
namespace {

constexpr int exitFound = 1;
constexpr int exitUsage = 2;

const char usage[] =
    "usage: quastor-rib convert [--ascii | --binary] [--gzip] [--gzip-level N] [-o OUT] [IN... | -]\n"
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
    "    --gzip    compress the output with gzip, on every processor\n"
    "    --gzip-level N  compression level, 0 (none) to 9 (smallest); default 1;\n"
    "              implies --gzip\n"
    "    -o OUT    write to OUT instead of standard output: to a new file beside\n"
    "              it, renamed to OUT once complete\n"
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
    "    --indent N  spaces per level (default 2), for at most 32 levels\n"
    "\n"
    "Exit status: 0 success (check: no error found), 1 errors in the input\n"
    "(check: an error, or with --strict a warning), 2 usage error or\n"
    "unreadable input.\n";

// Standard error with a count of the lines written through it: every
// message of the parser (errors, and warnings such as a parameter left
// out) counts as something found in the input.
class CountedErrors {
 public:
  CountedErrors() : out_(stderr) {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* bytes, size_t size) -> ssize_t {
      auto* self = static_cast<CountedErrors*>(cookie);
      for (size_t i = 0; i < size; ++i) self->lines_ += bytes[i] == '\n';
      self->Put(bytes, size);
      return static_cast<ssize_t>(size);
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
  // Messages name shown instead of hidden (the output's temporary name):
  // a message names the file the user asked for.
  void ShowAs(const std::string& hidden, const std::string& shown) {
    hidden_ = hidden;
    shown_ = shown;
  }
  long Lines() {
    std::fflush(stream());
    return lines_;
  }

 private:
  // Lines arrive whole (the stream is line buffered), so a name within one
  // is found in one call.
  void Put(const char* bytes, size_t size) {
    const std::string text(bytes, size);
    size_t from = 0;
    for (size_t at; !hidden_.empty() && (at = text.find(hidden_, from)) != std::string::npos;
         from = at + hidden_.size()) {
      std::fwrite(text.data() + from, 1, at - from, out_);
      std::fwrite(shown_.data(), 1, shown_.size(), out_);
    }
    std::fwrite(text.data() + from, 1, size - from, out_);
  }

  FILE* out_;
  FILE* stream_;
  long lines_ = 0;
  std::string hidden_, shown_;
};

// While it lives, standard error is errors (the C library lets stderr be
// set): the writer's own messages ("libquastor error: ...") are then
// counted with the parser's. It must end before errors is closed.
class StandardErrorThrough {
 public:
  explicit StandardErrorThrough(FILE* errors) : saved_(stderr) { stderr = errors; }
  ~StandardErrorThrough() {
    std::fflush(stderr);
    stderr = saved_;
  }
  StandardErrorThrough(const StandardErrorThrough&) = delete;
  StandardErrorThrough& operator=(const StandardErrorThrough&) = delete;

 private:
  FILE* saved_;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quastor-rib: %s\n%s", message.c_str(), usage);
  return exitUsage;
}

// Opens an input for reading ("-" is standard input). Null, with errno
// set, when it cannot be read: a directory opens but is not an input.
FILE* OpenInput(const char* name) {
  FILE* file = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
  struct stat status;
  if (file != nullptr && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    if (file != stdin) std::fclose(file);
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

// Whether path is the file standard input reads (a regular file; a
// terminal or /dev/null may be both input and output).
bool IsStandardInput(const char* path) {
  struct stat input, output;
  return fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode) && stat(path, &output) == 0 &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

// The path of the file convert is writing under a temporary name, for the
// signal handler to remove while outputUnfinished is set.
char unfinishedOutput[4096];
volatile std::sig_atomic_t outputUnfinished = 0;

void RemoveUnfinishedOutput(int signal) {
  if (outputUnfinished) unlink(unfinishedOutput);
  // Ends the way the signal would have ended the process.
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

// convert's -o output. A regular file (or a name not yet taken) is written
// under a temporary name in the same directory, with the permissions a new
// file gets under the umask, and renamed to its name only once complete; a
// signal that ends the process, or a failure, removes it, so the name never
// holds a half-written stream. Anything else (a device, a pipe) is written
// in place.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  // False, with a message printed, when the output cannot be written.
  bool Open(const char* output) {
    final_ = output;
    struct stat status;
    if (stat(output, &status) == 0) {
      if (S_ISDIR(status.st_mode)) return Unwritable(EISDIR);
      if (!S_ISREG(status.st_mode)) {
        path_ = final_;
        return true;
      }
    }
    // A symbolic link keeps pointing where it did: its target is replaced.
    char resolved[PATH_MAX];
    struct stat link;
    if (lstat(output, &link) == 0 && S_ISLNK(link.st_mode) && realpath(output, resolved) != nullptr)
      final_ = resolved;
    const size_t slash = final_.rfind('/');
    const std::string directory = slash == std::string::npos ? "./" : final_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? final_ : final_.substr(slash + 1);
    std::string temporary = directory + "." + name + ".XXXXXX";
    if (temporary.size() >= sizeof unfinishedOutput) return Unwritable(ENAMETOOLONG);
    const mode_t mask = umask(0);
    umask(mask);
    CatchEndingSignals();
    // Held back while the file is made and noted, so that none misses it.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    const int descriptor = mkstemp(&temporary[0]);
    const int made = errno;
    if (descriptor >= 0) {
      std::memcpy(unfinishedOutput, temporary.c_str(), temporary.size() + 1);
      outputUnfinished = 1;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor < 0) return Unwritable(made);
    path_ = temporary;
    temporary_ = true;
    const bool ready = fchmod(descriptor, 0666 & ~mask) == 0;
    const int error = errno;
    close(descriptor);
    if (!ready) {
      Discard();
      return Unwritable(error);
    }
    return true;
  }
  // What the writer opens.
  const std::string& path() const { return path_; }
  const std::string& name() const { return final_; }
  // Gives the output its name. False, with a message, when that fails.
  bool Commit() {
    if (!temporary_) return true;
    if (std::rename(path_.c_str(), final_.c_str()) != 0) {
      std::fprintf(stderr, "quastor-rib: cannot rename %s to %s: %s\n", path_.c_str(),
                   final_.c_str(), std::strerror(errno));
      Discard();
      return false;
    }
    temporary_ = false;
    outputUnfinished = 0;
    return true;
  }
  // Removes an output not committed.
  void Discard() {
    if (!temporary_) return;
    unlink(path_.c_str());
    temporary_ = false;
    outputUnfinished = 0;
  }

 private:
  bool Unwritable(int error) {
    std::fprintf(stderr, "quastor-rib: cannot open %s: %s\n", final_.c_str(), std::strerror(error));
    return false;
  }
  // Signals that end the process by default; one the process was started
  // ignoring stays ignored. The writer ends the process itself when it
  // cannot open its destination: the temporary file goes at exit too.
  static void CatchEndingSignals() {
    static const bool removedAtExit = std::atexit([] {
      if (outputUnfinished) unlink(unfinishedOutput);
    }) == 0;
    (void)removedAtExit;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      struct sigaction previous;
      if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
      struct sigaction handler{};
      handler.sa_handler = RemoveUnfinishedOutput;
      sigemptyset(&handler.sa_mask);
      for (int other : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&handler.sa_mask, other);
      sigaction(signal, &handler, nullptr);
    }
  }

  std::string final_;
  std::string path_;
  bool temporary_ = false;
};

// The writer takes some names for renderer pipes ("prman", "|command"):
// an output path is always a file.
std::string AsFilePath(const char* path) {
  return IsPipeDestination(path) ? std::string("./") + path : std::string(path);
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
  int gzipLevel = GzipOutput::defaultLevel;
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
    } else if (std::strcmp(argument, "--gzip-level") == 0) {
      if (i + 1 == argc) return UsageError("--gzip-level needs a number");
      const char* level = argv[++i];
      if (level[0] < '0' || level[0] > '9' || level[1] != '\0') {
        return UsageError(std::string("--gzip-level takes a number from 0 to 9, not ") + level);
      }
      gzipLevel = level[0] - '0';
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
  const bool readsStandardInput =
      names.empty() || std::any_of(names.begin(), names.end(),
                                   [](const char* name) { return std::strcmp(name, "-") == 0; });
  for (const char* name : names) {
    if (output != nullptr && std::strcmp(name, "-") != 0 && SameFile(output, name)) {
      return UsageError(std::string("the output ") + output + " is also an input");
    }
  }
  if (output != nullptr && readsStandardInput && IsStandardInput(output)) {
    return UsageError(std::string("the output ") + output + " is also an input (standard input)");
  }
  Inputs inputs;
  if (!inputs.Open(names)) return exitUsage;

  OutputFile file;
  if (output != nullptr && !file.Open(output)) return exitUsage;
  std::string path = output != nullptr ? AsFilePath(file.path().c_str()) : std::string();
  GzipOutput compressed;
  std::string failure;
  if (gzip) {
    if (!compressed.Open(output != nullptr ? path.c_str() : nullptr, &failure, gzipLevel)) {
      std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
      return exitUsage;
    }
    path = compressed.WriterPath();
  }

  int errors;
  bool written;
  {
    RtInt binaryOption = binary > 0;
    RibWriter writer(path.empty() ? nullptr : path.c_str(), "binary", &binaryOption, RI_NULL);
    if (gzip) compressed.ReleaseWriteEnd();
    CountedErrors messages;
    if (output != nullptr) messages.ShowAs(file.path(), file.name());
    {
      StandardErrorThrough counted(messages.stream());
      errors = CopyRib(writer, nullptr, inputs.data(), inputs.size(), messages.stream());
      written = !OutputFailed(writer);
      written = writer.Close() && written;
    }
    errors += static_cast<int>(messages.Lines() > 0);
  }
  if (gzip && !compressed.Finish(&failure)) {
    std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
    written = false;
  }
  if (!written) return exitFound;  // the unfinished output is removed
  if (!file.Commit()) return exitFound;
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
  int errors;
  {
    StandardErrorThrough counted(messages.stream());
    errors = CopyRib(writer, &printer, inputs.data(), inputs.size(), messages.stream());
    errors += OutputFailed(writer);
  }
  return errors > 0 || messages.Lines() > 0 ? exitFound : 0;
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
