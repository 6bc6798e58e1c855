#include "ribtool/gzip_output.h"

#include <fcntl.h>   // open, F_SETPIPE_SZ
#include <unistd.h>  // pipe, read, close, dup

#include <cerrno>
#include <cstring>  // strerror

#include "ribtool/parallel_gzip.h"

namespace quastor {

GzipOutput::~GzipOutput() {
  std::string ignored;
  Finish(&ignored);
}

bool GzipOutput::Open(const char* destination, std::string* error, int level, int threads) {
  const int out = destination != nullptr
                      ? open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                      : dup(STDOUT_FILENO);
  if (out < 0) {
    *error = std::string("cannot open ") + (destination ? destination : "standard output") + ": " +
             std::strerror(errno);
    return false;
  }
  int ends[2];
  if (pipe(ends) != 0) {
    *error = std::string("cannot set up compression: ") + std::strerror(errno);
    close(out);
    return false;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  // A larger pipe takes whole writer buffers at a time, so the writer and
  // the compressor wait on each other less; where it cannot grow, the
  // default works too.
  (void)fcntl(writeEnd_, F_SETPIPE_SZ, 1 << 20);
  writerPath_ = "/dev/fd/" + std::to_string(writeEnd_);
  if (threads <= 0) threads = ParallelGzip::DefaultThreads();
  compressor_ = std::thread(&GzipOutput::Compress, this, out, level, threads);
  return true;
}

void GzipOutput::ReleaseWriteEnd() {
  if (writeEnd_ >= 0) close(writeEnd_);
  writeEnd_ = -1;
}

// Reads the pipe to its end, compressing as it goes; after a failure it
// still reads, so the writer never blocks on a full pipe.
void GzipOutput::Compress(int out, int level, int threads) {
  failure_ = ParallelGzip(level, threads).Run(readEnd_, out);
  if (close(out) != 0 && failure_.empty()) {
    failure_ = std::string("writing the compressed output: ") + std::strerror(errno);
  }
}

bool GzipOutput::Finish(std::string* error) {
  // Must precede the join: while this write end is open, read never reports the end and the thread
  // would not stop.
  ReleaseWriteEnd();
  if (compressor_.joinable()) compressor_.join();
  if (readEnd_ >= 0) close(readEnd_);
  readEnd_ = -1;
  if (!failure_.empty()) {
    *error = failure_;
    return false;
  }
  return true;
}

}  // namespace quastor
