#include "ribtool/tool_io.h"

#include <sys/stat.h>  // stat, fstat
#include <unistd.h>    // unlink, STDIN_FILENO

#include <cerrno>   // errno, EISDIR
#include <cstring>  // strcmp

#include "symtab/standard_names.h"  // IsPipeDestination

namespace quastor {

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

}  // namespace quastor
