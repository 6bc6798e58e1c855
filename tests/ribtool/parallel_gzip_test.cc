// ParallelGzip makes one gzip member that zlib reads back to exactly its
// input, at every level and thread count, for inputs that end inside, at
// and just past a block's end, and for data whose matches reach across the
// cut between blocks.
#include "ribtool/parallel_gzip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace quastor {
namespace {

// Writes data into a pipe from a thread, compresses the other end into a
// temporary file, and returns the file's bytes; *failure gets Run's result.
std::string Compress(const std::string& data, int level, int threads, std::string* failure) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  char path[] = "/tmp/quastor-gzip-test-XXXXXX";
  const int out = mkstemp(path);
  EXPECT_GE(out, 0);
  unlink(path);
  std::thread feeder([&] {
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = write(ends[1], data.data() + done, data.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(ends[1]);
  });
  *failure = ParallelGzip(level, threads).Run(ends[0], out);
  feeder.join();
  close(ends[0]);
  std::string compressed;
  lseek(out, 0, SEEK_SET);
  char chunk[65536];
  ssize_t got;
  while ((got = read(out, chunk, sizeof chunk)) > 0) compressed.append(chunk, static_cast<size_t>(got));
  close(out);
  return compressed;
}

// The whole of a gzip stream inflated by zlib, which also checks the
// trailer's check value and length; "!" and zlib's message when it fails.
std::string Inflate(const std::string& compressed) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string result;
  char chunk[65536];
  int code;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    code = inflate(&stream, Z_NO_FLUSH);
    result.append(chunk, sizeof chunk - stream.avail_out);
  } while (code == Z_OK);
  const bool wholeMember = code == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return wholeMember ? result : "!" + std::to_string(code);
}

// Text much like RIB, with repeats far apart and near, and some noise.
std::string SceneLikeData(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data;
  while (data.size() < size) {
    data += "Translate " + std::to_string(random() % 1000) + " 0 " + std::to_string(random() % 7) +
            "\nSphere 1 -1 1 360 \"constant float Kd\" [0.5]\n";
    if (random() % 5 == 0) data += std::string(random() % 300, static_cast<char>('a' + random() % 26));
  }
  data.resize(size);
  return data;
}

TEST(ParallelGzip, ReadsBackAsItsInput) {
  const size_t block = ParallelGzip::blockSize;
  const size_t sizes[] = {0, 1, 1000, block - 1, block, block + 1, 5 * block + 12345};
  const int levels[] = {0, 1, 6, 9};
  const int threadCounts[] = {1, 3, 8};
  for (size_t size : sizes) {
    const std::string data = SceneLikeData(size, static_cast<unsigned>(size));
    for (int level : levels) {
      for (int threads : threadCounts) {
        SCOPED_TRACE("size " + std::to_string(size) + " level " + std::to_string(level) +
                     " threads " + std::to_string(threads));
        std::string failure;
        const std::string compressed = Compress(data, level, threads, &failure);
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(Inflate(compressed) == data);
      }
    }
  }
}

// The threads change nothing but the time: the bytes are those of one
// thread, as each block's output depends only on it and the window before.
TEST(ParallelGzip, SameBytesOnAnyNumberOfThreads) {
  const std::string data = SceneLikeData(7 * ParallelGzip::blockSize + 99, 7);
  std::string failure;
  const std::string one = Compress(data, 6, 1, &failure);
  EXPECT_EQ(Compress(data, 6, 5, &failure), one);
  EXPECT_EQ(failure, "");
  // The window reaches across blocks: repetitive data compresses far.
  EXPECT_LT(Compress(std::string(4 * ParallelGzip::blockSize, 'x'), 6, 4, &failure).size(), 2000u);
}

TEST(ParallelGzip, ReportsAFailedWriteAndStillReadsEverything) {
  const std::string data = SceneLikeData(3 * ParallelGzip::blockSize, 3);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  size_t fed = 0;
  std::thread feeder([&] {
    while (fed < data.size()) {
      const ssize_t n = write(ends[1], data.data() + fed, data.size() - fed);
      if (n <= 0) break;
      fed += static_cast<size_t>(n);
    }
    close(ends[1]);
  });
  const std::string failure = ParallelGzip(6, 2).Run(ends[0], full);
  feeder.join();
  close(ends[0]);
  close(full);
  EXPECT_EQ(failure, "writing the compressed output: No space left on device");
  EXPECT_EQ(fed, data.size());
}

}  // namespace
}  // namespace quastor
