// What the commands of quastor-rib share: opening inputs, counting the
// messages about them, and writing an output whole or not at all.
#ifndef QUASTOR_RIBTOOL_TOOL_IO_H
#define QUASTOR_RIBTOOL_TOOL_IO_H

#include <sys/stat.h>   // stat, lstat, umask, fchmod: the output file
#include <sys/types.h>  // ssize_t
#include <unistd.h>     // close, unlink

#include <cerrno>   // errno
#include <climits>  // PATH_MAX
#include <csignal>  // sig_atomic_t, sigaction
#include <cstdio>   // FILE, fopencookie, rename
#include <cstdlib>  // mkstemp, realpath, atexit
#include <cstring>  // strerror, memcpy
#include <string>
#include <vector>

#include "rib/rib_writer.h"
#include "ribtool/rib_copy.h"  // RibInput

namespace quastor {

constexpr int exitFound = 1;
constexpr int exitUsage = 2;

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
// Opens an input for reading ("-" is standard input). Null, with errno
// set, when it cannot be read: a directory opens but is not an input.
FILE* OpenInput(const char* name);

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
bool SameFile(const char* a, const char* b);

// Whether path is the file standard input reads (a regular file; a
// terminal or /dev/null may be both input and output).
bool IsStandardInput(const char* path);

// The path of the file being written under a temporary name, for the
// signal handler to remove while outputUnfinished is set. One output is
// unfinished at a time in a process.
extern char unfinishedOutput[4096];
extern volatile std::sig_atomic_t outputUnfinished;
void RemoveUnfinishedOutput(int signal);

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
std::string AsFilePath(const char* path);

// Whether writing failed. A failure that only the final flush meets is
// reported by the writer as it closes; flushing here lets it count.
bool OutputFailed(RibWriter& writer);

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_TOOL_IO_H
