// GzipOutput: a pipe whose far end a thread compresses with zlib into a
// file or standard output. A RibWriter opens the near end by its /dev/fd
// name like any file, so everything it writes arrives compressed.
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

  // destination: a path (created or truncated), or null for standard
  // output. False, with *error saying why, when it cannot be opened.
  bool Open(const char* destination, std::string* error);
  // The name under which the writer opens the pipe.
  const std::string& WriterPath() const { return writerPath_; }
  // Once the writer has the pipe open: drops this end's copy of it, so
  // that the compressor sees the end of the data when the writer closes.
  void ReleaseWriteEnd();
  // After the writer has closed the pipe: waits until everything is
  // compressed and written. False, with *error, when that failed.
  bool Finish(std::string* error);

 private:
  void Compress(void* gz);

  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::string writerPath_;
  std::thread compressor_;
  std::string failure_;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_GZIP_OUTPUT_H
