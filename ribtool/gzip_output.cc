/*
 * Sends what arrives through a pipe into a zlib stream on a background thread. Open comes first;
 * the writer then opens the pipe by its path, ReleaseWriteEnd follows, and Finish comes once the
 * writer has closed. The thread alone sets failure_, and Finish reads it only after joining, so it
 * needs no lock.
 */
#include "ribtool/gzip_output.h"

#include <fcntl.h>   // open
#include <unistd.h>  // pipe, read, close, dup
#include <zlib.h>    // gzdopen, gzwrite, gzclose

#include <cerrno>
#include <cstring>  // strerror
#include <memory>

namespace quastor {

GzipOutput::~GzipOutput() {
  std::string ignored;
  Finish(&ignored);
}

bool GzipOutput::Open(const char* destination, std::string* error) {
  // Standard output is duplicated because gzclose closes the descriptor it was given; the process
  // keeps its own.
  const int out = destination != nullptr
                      ? open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                      : dup(STDOUT_FILENO);
  if (out < 0) {
    *error = std::string("cannot open ") + (destination ? destination : "standard output") + ": " +
             std::strerror(errno);
    return false;
  }
  gzFile gz = gzdopen(out, "wb");
  int ends[2];
  if (gz == nullptr || pipe(ends) != 0) {
    *error = "cannot set up compression";
    // Once gzdopen succeeds, the stream owns out, so exactly one of the two calls closes it.
    if (gz != nullptr)
      gzclose(gz);
    else
      close(out);
    return false;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  writerPath_ = "/dev/fd/" + std::to_string(writeEnd_);
  compressor_ = std::thread(&GzipOutput::Compress, this, static_cast<void*>(gz));
  return true;
}

void GzipOutput::ReleaseWriteEnd() {
  if (writeEnd_ >= 0) close(writeEnd_);
  writeEnd_ = -1;
}

// Reads the pipe to its end, compressing as it goes; after a failure it
// still reads, so the writer never blocks on a full pipe.
void GzipOutput::Compress(void* handle) {
  gzFile gz = static_cast<gzFile>(handle);
  constexpr size_t chunk = 1 << 16;
  std::unique_ptr<char[]> buffer(new char[chunk]);
  for (;;) {
    const ssize_t got = read(readEnd_, buffer.get(), chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0 && failure_.empty()) failure_ = std::string("reading: ") + std::strerror(errno);
      break;
    }
    // got is above zero here, so the 0 that gzwrite returns on failure never equals it.
    if (failure_.empty() && gzwrite(gz, buffer.get(), static_cast<unsigned>(got)) != got) {
      int code = 0;
      const char* message = gzerror(gz, &code);
      failure_ = std::string("compressing: ") + (code == Z_ERRNO ? std::strerror(errno) : message);
    }
  }
  // gzclose flushes what zlib still holds, so a full disk may show up only here.
  const int closed = gzclose(gz);
  if (closed != Z_OK && failure_.empty()) {
    failure_ = std::string("writing the compressed output: ") +
               (closed == Z_ERRNO ? std::strerror(errno) : "failed");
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
