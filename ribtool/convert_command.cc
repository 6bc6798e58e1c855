// quastor-rib convert: the inputs as one stream into one output, or each
// input on its own into a directory, several at once.
#include <sys/stat.h>  // stat: the output directory
#include <sys/wait.h>  // waitpid: the conversions run in parallel
#include <unistd.h>    // fork, dup2, _exit

#include <algorithm>  // any_of: standard input among the inputs
#include <cstdio>     // tmpfile: a conversion's messages, kept together
#include <cstdlib>    // strtol
#include <cstring>    // strcmp, strrchr
#include <string>
#include <vector>

#include "rib/rib_writer.h"
#include "ribtool/commands.h"
#include "ribtool/gzip_output.h"
#include "ribtool/rib_copy.h"
#include "ribtool/tool_io.h"

namespace quastor {
namespace {

struct ConvertOptions {
  int binary = -1;  // -1: not given (ASCII)
  bool gzip = false;
  int gzipLevel = GzipOutput::defaultLevel;
};

// Converts the inputs named into output (null: standard output) and
// returns the exit status.
int ConvertInputs(const ConvertOptions& options, const std::vector<const char*>& names,
                  const char* output) {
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
  if (options.gzip) {
    if (!compressed.Open(output != nullptr ? path.c_str() : nullptr, &failure, options.gzipLevel)) {
      std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
      return exitUsage;
    }
    path = compressed.WriterPath();
  }

  int errors;
  bool written;
  {
    RtInt binaryOption = options.binary > 0;
    RibWriter writer(path.empty() ? nullptr : path.c_str(), "binary", &binaryOption, RI_NULL);
    if (options.gzip) compressed.ReleaseWriteEnd();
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
  if (options.gzip && !compressed.Finish(&failure)) {
    std::fprintf(stderr, "quastor-rib: %s\n", failure.c_str());
    written = false;
  }
  if (!written) return exitFound;  // the unfinished output is removed
  if (!file.Commit()) return exitFound;
  return errors > 0 ? exitFound : 0;
}

// The name of an input without its directories.
const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Prints a finished conversion's messages and returns its exit status.
int Finished(int status, FILE* messages, const char* name) {
  std::rewind(messages);
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, messages)) > 0) std::fwrite(chunk, 1, got, stderr);
  std::fclose(messages);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::fprintf(stderr, "quastor-rib: the conversion of %s ended by signal %d\n", name,
               WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return exitFound;
}

// Each input converted on its own into directory, jobs at a time. With
// more than one job each conversion is a child process (so that each has
// its own temporary output to remove on a signal) whose messages are
// gathered in a file of their own and printed whole when it ends. The
// status is the worst of them.
int ConvertEach(const ConvertOptions& options, const std::vector<const char*>& names,
                const std::string& directory, long jobs) {
  int worst = 0;
  auto note = [&](int status) { worst = std::max(worst, status); };
  auto outputOf = [&](const char* name) { return directory + "/" + BaseName(name); };
  if (jobs <= 1) {
    for (const char* name : names) note(ConvertInputs(options, {name}, outputOf(name).c_str()));
    return worst;
  }
  struct Running {
    pid_t pid;
    FILE* messages;
    const char* name;
  };
  std::vector<Running> running;
  auto waitForOne = [&]() {
    int status;
    const pid_t pid = waitpid(-1, &status, 0);
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != pid) continue;
      note(Finished(status, running[i].messages, running[i].name));
      running.erase(running.begin() + static_cast<long>(i));
      return;
    }
  };
  for (const char* name : names) {
    while (static_cast<long>(running.size()) >= jobs) waitForOne();
    FILE* messages = std::tmpfile();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = messages != nullptr ? fork() : -1;
    if (child == 0) {
      dup2(fileno(messages), 2);
      const int status = ConvertInputs(options, {name}, outputOf(name).c_str());
      std::fflush(stderr);
      _exit(status);
    }
    if (child < 0) {
      // No process to spare: this one converts it here.
      if (messages != nullptr) std::fclose(messages);
      note(ConvertInputs(options, {name}, outputOf(name).c_str()));
      continue;
    }
    running.push_back({child, messages, name});
  }
  while (!running.empty()) waitForOne();
  return worst;
}

}  // namespace

int Convert(int argc, char** argv) {
  ConvertOptions options;
  const char* output = nullptr;
  const char* directory = nullptr;
  long jobs = 1;
  std::vector<const char*> names;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--ascii") == 0 || std::strcmp(argument, "--binary") == 0) {
      const int wanted = argument[2] == 'b';
      if (options.binary >= 0 && options.binary != wanted)
        return UsageError("--ascii and --binary exclude each other");
      options.binary = wanted;
    } else if (std::strcmp(argument, "--gzip") == 0) {
      options.gzip = true;
    } else if (std::strcmp(argument, "--gzip-level") == 0) {
      if (i + 1 == argc) return UsageError("--gzip-level needs a number");
      const char* level = argv[++i];
      if (level[0] < '0' || level[0] > '9' || level[1] != '\0') {
        return UsageError(std::string("--gzip-level takes a number from 0 to 9, not ") + level);
      }
      options.gzipLevel = level[0] - '0';
      options.gzip = true;
    } else if (std::strcmp(argument, "-o") == 0) {
      if (i + 1 == argc) return UsageError("-o needs a file name");
      output = argv[++i];
    } else if (std::strcmp(argument, "--output-dir") == 0) {
      if (i + 1 == argc) return UsageError("--output-dir needs a directory");
      directory = argv[++i];
    } else if (std::strcmp(argument, "-j") == 0) {
      if (i + 1 == argc) return UsageError("-j needs a number");
      char* end;
      jobs = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || jobs < 1 || jobs > 1024) {
        return UsageError(std::string("-j takes a number from 1 to 1024, not ") + argv[i]);
      }
    } else if (argument[0] == '-' && argument[1] != '\0') {
      return UsageError(std::string("unknown option ") + argument + " for convert");
    } else {
      names.push_back(argument);
    }
  }
  if (directory == nullptr) {
    if (jobs != 1) return UsageError("-j needs --output-dir: one output is one conversion");
    // "-o -" is standard output, as no -o is.
    if (output != nullptr && std::strcmp(output, "-") == 0) output = nullptr;
    return ConvertInputs(options, names, output);
  }
  if (output != nullptr) return UsageError("-o and --output-dir exclude each other");
  if (names.empty()) return UsageError("--output-dir needs inputs named");
  for (const char* name : names) {
    if (std::strcmp(name, "-") == 0) {
      return UsageError("--output-dir takes named inputs: standard input has no name");
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t k = 0; k < i; ++k) {
      if (std::strcmp(BaseName(names[i]), BaseName(names[k])) == 0) {
        return UsageError(std::string("the inputs ") + names[k] + " and " + names[i] +
                          " would have the same output in " + directory);
      }
    }
  }
  struct stat status;
  if (stat(directory, &status) != 0 || !S_ISDIR(status.st_mode)) {
    return UsageError(std::string("--output-dir ") + directory + " is not a directory");
  }
  return ConvertEach(options, names, directory, jobs);
}

}  // namespace quastor
