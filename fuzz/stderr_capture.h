// Standard error held in memory while a fuzz run calls the library, so that
// a target can compare every message printed with the messages it expects,
// or thrown away, so that a target whose inputs make the library report
// something on most runs does not bury the fuzzer's own output.
#ifndef QUASTOR_FUZZ_STDERR_CAPTURE_H
#define QUASTOR_FUZZ_STDERR_CAPTURE_H

#include <cstdio>   // FILE, stderr, open_memstream, fopen, fclose
#include <cstdlib>  // abort, free
#include <string>

namespace quastor {
namespace fuzz {

// From construction to Take, everything written to stderr goes into memory;
// Take gives stderr back and returns the text.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : capture_(open_memstream(&text_, &size_)), saved_(stderr) {
    if (capture_ == nullptr) std::abort();
    stderr = capture_;
  }
  ~StandardErrorCapture() {
    if (capture_ != nullptr) Take();
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  std::string Take() {
    stderr = saved_;
    std::fclose(capture_);
    capture_ = nullptr;
    std::string text(text_, size_);
    std::free(text_);
    text_ = nullptr;
    return text;
  }

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  FILE* capture_;
  FILE* saved_;
};

// From construction to destruction, what the library prints on stderr goes
// to the null device. Only the C stream is swapped, not file descriptor 2:
// the sanitizers write their reports to the descriptor, and libFuzzer prints
// through the stream it took at start, so a crash inside is still reported
// in full (an assert's own line, printed through stderr, is not; its stack
// is).
class StandardErrorSilenced {
 public:
  StandardErrorSilenced() : saved_(stderr) { stderr = NullStream(); }
  ~StandardErrorSilenced() { stderr = saved_; }
  StandardErrorSilenced(const StandardErrorSilenced&) = delete;
  StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

 private:
  static FILE* NullStream() {
    static FILE* const null = std::fopen("/dev/null", "w");
    if (null == nullptr) std::abort();
    return null;
  }
  FILE* saved_;
};

}  // namespace fuzz
}  // namespace quastor

#endif  // QUASTOR_FUZZ_STDERR_CAPTURE_H
