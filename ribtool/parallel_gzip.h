// ParallelGzip: gzip compression on several threads that still makes one
// ordinary gzip member.
//
// The input is cut into blocks; each block is deflated on its own by a pool
// of threads, primed with the last 32 KiB of the block before it so that
// matches may reach back across the cut as they would in one stream. Every
// block but the last ends with a sync flush, which leaves the bit stream on
// a byte boundary with no final block, so the blocks' outputs joined in
// order are one valid deflate stream. The check value of the whole input is
// combined from the blocks' own (crc32_combine). Any gzip reader reads the
// result as it reads the output of a single-threaded compressor.
#ifndef QUASTOR_RIBTOOL_PARALLEL_GZIP_H
#define QUASTOR_RIBTOOL_PARALLEL_GZIP_H

#include <string>

namespace quastor {

class ParallelGzip {
 public:
  // Bytes of input each thread compresses at a time.
  static constexpr size_t blockSize = 128 * 1024;
  // level: zlib's 0 (stored) to 9 (smallest); threads: how many compress at
  // once, 1 compressing on the caller's thread alone.
  ParallelGzip(int level, int threads) : level_(level), threads_(threads < 1 ? 1 : threads) {}

  // Reads descriptor in to its end and writes one gzip member of all of it
  // to descriptor out. Returns "" on success, else what failed; after a
  // failure the input is still read to its end, so that a writer feeding
  // it through a pipe never blocks.
  std::string Run(int in, int out);

  // The number of threads to compress on by default: the processors this
  // process may run on.
  static int DefaultThreads();

 private:
  int level_;
  int threads_;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_PARALLEL_GZIP_H
