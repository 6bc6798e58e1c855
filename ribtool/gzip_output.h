// GzipOutput: a pipe whose far end is compressed into a file or standard
// output, as one gzip member made on several threads (ParallelGzip). A
// RibWriter opens the near end by its /dev/fd name like any file, so
// everything it writes arrives compressed.
#ifndef QUASTOR_RIBTOOL_GZIP_OUTPUT_H
#define QUASTOR_RIBTOOL_GZIP_OUTPUT_H

#include <string>
#include <thread>

namespace quastor {

class GzipOutput {
 public:
  GzipOutput() = default;
  GzipOutput(const GzipOutput&) = delete;
  GzipOutput& operator=(const GzipOutput&) = delete;
  // Finishes, if Finish was not called.
  ~GzipOutput();

  // The compression level when none is asked for: the fastest, with which
  // a compressed conversion on a machine of many cores takes about twice
  // the time of a plain one (level 6 makes files a fifth smaller, at about
  // three times the time of level 1).
  static constexpr int defaultLevel = 1;

  // destination: a path (created or truncated), or null for standard
  // output; level: zlib's 0 to 9; threads: how many compress (0: one per
  // processor this process may use). False, with *error saying why, when
  // it cannot be opened.
  bool Open(const char* destination, std::string* error, int level = defaultLevel,
            int threads = 0);
  // The name under which the writer opens the pipe.
  const std::string& WriterPath() const { return writerPath_; }
  // Once the writer has the pipe open: drops this end's copy of it, so
  // that the compressor sees the end of the data when the writer closes.
  void ReleaseWriteEnd();
  // After the writer has closed the pipe: waits until everything is
  // compressed and written. False, with *error, when that failed.
  bool Finish(std::string* error);

 private:
  void Compress(int out, int level, int threads);

  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::string writerPath_;
  std::thread compressor_;
  std::string failure_;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_GZIP_OUTPUT_H
