#include "ribtool/parallel_gzip.h"

#include <sched.h>   // sched_getaffinity: the processors this process may use
#include <unistd.h>  // read, write
#include <zlib.h>    // deflate, crc32, crc32_combine

#include <algorithm>  // min
#include <cerrno>
#include <condition_variable>
#include <cstring>  // memcpy, strerror
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quastor {
namespace {

// The farthest back a deflate match may reach.
constexpr size_t windowSize = 32 * 1024;

// A gzip header with no name, no time and the Unix system code; the final
// empty deflate block (a fixed-Huffman block holding only its end code,
// with the final bit set) that ends the joined blocks.
constexpr unsigned char gzipHeader[10] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};
constexpr unsigned char finalBlock[2] = {0x03, 0x00};

struct Block {
  std::vector<unsigned char> input;
  size_t size = 0;  // bytes of input used
  // The input's last windowSize bytes before this block, to prime deflate.
  unsigned char dictionary[windowSize];
  size_t dictionarySize = 0;
  std::vector<unsigned char> output;
  size_t outputSize = 0;
  uLong crc = 0;
  bool failed = false;
  bool done = false;
};

// One thread's deflate state, reset for each block.
class Deflater {
 public:
  explicit Deflater(int level) {
    ok_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ok_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Deflates block->input into block->output, ending with a sync flush.
  void Compress(Block* block) {
    block->crc = crc32(0, block->input.data(), static_cast<uInt>(block->size));
    block->outputSize = 0;
    if (!ok_ || deflateReset(&stream_) != Z_OK ||
        (block->dictionarySize > 0 &&
         deflateSetDictionary(&stream_, block->dictionary,
                              static_cast<uInt>(block->dictionarySize)) != Z_OK)) {
      block->failed = true;
      return;
    }
    // Room for the worst case and the flush marker; grown if ever short.
    const size_t room = deflateBound(&stream_, block->size) + 16;
    if (block->output.size() < room) block->output.resize(room);
    stream_.next_in = block->input.data();
    stream_.avail_in = static_cast<uInt>(block->size);
    for (;;) {
      stream_.next_out = block->output.data() + block->outputSize;
      stream_.avail_out = static_cast<uInt>(block->output.size() - block->outputSize);
      const int result = deflate(&stream_, Z_SYNC_FLUSH);
      block->outputSize = block->output.size() - stream_.avail_out;
      if (result != Z_OK && result != Z_BUF_ERROR) {
        block->failed = true;
        return;
      }
      if (stream_.avail_in == 0 && stream_.avail_out != 0) return;
      block->output.resize(block->output.size() * 2);
    }
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

// Reads up to size bytes, fewer only at the end of the input; -1 on failure.
ssize_t ReadFull(int in, unsigned char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(in, data + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool WriteFull(int out, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(out, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The threads that compress, and the blocks waiting for them.
class Pool {
 public:
  Pool(int threads, int level) {
    for (int i = 0; i < threads; ++i) {
      workers_.emplace_back([this, level] { Work(level); });
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    waiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void Add(Block* block) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(block);
    }
    waiting_.notify_one();
  }
  void WaitFor(Block* block) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [block] { return block->done; });
  }

 private:
  void Work(int level) {
    Deflater deflater(level);
    for (;;) {
      Block* block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        block = queue_.front();
        queue_.pop_front();
      }
      deflater.Compress(block);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        block->done = true;
      }
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable waiting_;   // for a block to compress, or the end
  std::condition_variable finished_;  // for a block to be done
  std::deque<Block*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

int ParallelGzip::DefaultThreads() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

std::string ParallelGzip::Run(int in, int out) {
  std::string failure;
  bool writing = WriteFull(out, gzipHeader, sizeof gzipHeader);
  if (!writing) failure = std::string("writing the compressed output: ") + std::strerror(errno);

  // Blocks in input order, compressed or being compressed; at most two per
  // thread are read ahead, which bounds memory to a few MiB.
  std::deque<std::unique_ptr<Block>> inFlight;
  std::vector<std::unique_ptr<Block>> spare;
  const size_t readAhead = static_cast<size_t>(threads_) * 2;
  std::unique_ptr<Pool> pool;
  std::unique_ptr<Deflater> single;
  if (threads_ > 1) {
    pool.reset(new Pool(threads_, level_));
  } else {
    single.reset(new Deflater(level_));
  }
  uLong crc = crc32(0, nullptr, 0);
  unsigned long long total = 0;
  unsigned char tail[windowSize];
  size_t tailSize = 0;

  // Writes the oldest block out and keeps it for reuse.
  auto finishOldest = [&] {
    std::unique_ptr<Block> block = std::move(inFlight.front());
    inFlight.pop_front();
    if (pool) pool->WaitFor(block.get());
    if (block->failed && failure.empty()) failure = "compressing: zlib failed";
    if (writing && failure.empty()) {
      crc = crc32_combine(crc, block->crc, static_cast<z_off_t>(block->size));
      writing = WriteFull(out, block->output.data(), block->outputSize);
      if (!writing) {
        failure = std::string("writing the compressed output: ") + std::strerror(errno);
      }
    }
    block->done = false;
    block->failed = false;
    spare.push_back(std::move(block));
  };

  for (;;) {
    std::unique_ptr<Block> block;
    if (!spare.empty()) {
      block = std::move(spare.back());
      spare.pop_back();
    } else {
      block.reset(new Block);
      block->input.resize(blockSize);
    }
    const ssize_t got = ReadFull(in, block->input.data(), blockSize);
    if (got < 0) {
      if (failure.empty()) failure = std::string("reading: ") + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    // After a failure the rest is read and dropped.
    if (!failure.empty()) continue;
    block->size = static_cast<size_t>(got);
    total += block->size;
    std::memcpy(block->dictionary, tail, tailSize);
    block->dictionarySize = tailSize;
    // The next block's window: the end of this one, with the end of the
    // window before it when this block is short.
    if (block->size >= windowSize) {
      std::memcpy(tail, block->input.data() + block->size - windowSize, windowSize);
      tailSize = windowSize;
    } else {
      const size_t keep = std::min(tailSize, windowSize - block->size);
      std::memmove(tail, tail + tailSize - keep, keep);
      std::memcpy(tail + keep, block->input.data(), block->size);
      tailSize = keep + block->size;
    }
    if (pool) {
      pool->Add(block.get());
    } else {
      single->Compress(block.get());
      block->done = true;
    }
    inFlight.push_back(std::move(block));
    if (inFlight.size() >= readAhead) finishOldest();
  }
  while (!inFlight.empty()) finishOldest();
  pool.reset();

  if (writing && failure.empty()) {
    unsigned char trailer[8];
    const unsigned long size = static_cast<unsigned long>(total & 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i) {
      trailer[i] = static_cast<unsigned char>(crc >> (8 * i));
      trailer[4 + i] = static_cast<unsigned char>(size >> (8 * i));
    }
    if (!WriteFull(out, finalBlock, sizeof finalBlock) ||
        !WriteFull(out, trailer, sizeof trailer)) {
      failure = std::string("writing the compressed output: ") + std::strerror(errno);
    }
  }
  return failure;
}

}  // namespace quastor
