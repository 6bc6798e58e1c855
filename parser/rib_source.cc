// The byte sources: memory, FILE* and a zlib inflater over either.
#include "parser/rib_source.h"

#include <zlib.h>  // inflate: gzip input

#include <cerrno>   // errno: read failures
#include <cstring>  // memcpy, strerror
#include <vector>

namespace quastor {
namespace {

// Feeds the parser its bytes through a chain of sources: a memory buffer or a FILE* at the bottom
// and, when the input opens with 0x1F 0x8B, a zlib inflater on top. Decompressing builds the chain
// and settles the question once, from those two bytes. A source that can show its memory is tested
// in place and stays at its first byte; one that cannot has the bytes read out of it, and
// PeekedBytes hands them back ahead of the rest. Each wrapper owns the source under it and takes
// over that source's failure text when a read below gives nothing.
class MemoryBytes final : public ByteSource {
 public:
  MemoryBytes(const void* data, size_t size)
      : next_(static_cast<const char*>(data)), left_(data ? size : 0) {}
  size_t Read(char* out, size_t size) override {
    size_t part = size < left_ ? size : left_;
    // A null data leaves next_ null and left_ 0, and memcpy may not be given a null pointer even
    // for zero bytes.
    if (part > 0) std::memcpy(out, next_, part);
    next_ += part;
    left_ -= part;
    return part;
  }
  const char* Lend(size_t size, size_t* got) override {
    const char* at = next_;
    *got = size < left_ ? size : left_;
    next_ += *got;
    left_ -= *got;
    return at;
  }
  const char* Look(size_t* available) override {
    *available = left_;
    return next_;
  }

 private:
  const char* next_;
  size_t left_;
};

class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(FILE* file) : file_(file) {}
  size_t Read(char* out, size_t size) override {
    if (file_ == nullptr) return 0;
    size_t got = std::fread(out, 1, size, file_);
    // A short read still hands over the bytes it got; the error is reported by a call that gets
    // none, which keeps the rule that 0 means the end or a failure.
    if (got == 0 && std::ferror(file_)) {
      failure_ = std::string("read failed: ") + std::strerror(errno);
    }
    return got;
  }

 private:
  FILE* file_;
};

// Serves the bytes it looked at first, then the rest of the source.
class PeekedBytes final : public ByteSource {
 public:
  PeekedBytes(std::unique_ptr<ByteSource> raw, const char* head, size_t size)
      : raw_(std::move(raw)), head_(head, head + size) {}
  size_t Read(char* out, size_t size) override {
    if (used_ < head_.size()) {
      size_t part = head_.size() - used_;
      if (part > size) part = size;
      std::memcpy(out, head_.data() + used_, part);
      used_ += part;
      return part;
    }
    size_t got = raw_->Read(out, size);
    if (got == 0) failure_ = raw_->Failure();
    return got;
  }
  const char* Lend(size_t size, size_t* got) override {
    // The bytes in head_ come before anything raw_ holds, so lending from raw_ now would put them
    // out of order. The null sends the caller to Read until they are used up.
    if (used_ < head_.size()) {
      *got = 0;
      return nullptr;
    }
    return raw_->Lend(size, got);
  }

 private:
  std::unique_ptr<ByteSource> raw_;
  std::vector<char> head_;
  size_t used_ = 0;
};

constexpr size_t compressedChunk = 64 * 1024;

class GzipBytes final : public ByteSource {
 public:
  explicit GzipBytes(std::unique_ptr<ByteSource> raw) : raw_(std::move(raw)), in_(compressedChunk) {
    // Null allocator fields make zlib use its own allocation, and avail_in 0 makes the first Read
    // fetch input.
    std::memset(&stream_, 0, sizeof stream_);
    // 15 + 16: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream_, 15 + 16) != Z_OK) {
      failure_ = "cannot start the gzip decompressor";
      done_ = true;
    }
  }
  ~GzipBytes() override { inflateEnd(&stream_); }

  size_t Read(char* out, size_t size) override {
    if (done_ || size == 0) return 0;
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    // zlib counts in uInt, so the size is capped before the cast: 4 GiB would become 0 in 32 bits.
    // The caller just gets fewer bytes than it asked for.
    stream_.avail_out = static_cast<uInt>(size > (1u << 30) ? (1u << 30) : size);
    uInt wanted = stream_.avail_out;
    // Goes round until at least one byte is out, because a return of 0 would mean the end. A gzip
    // header, for one, uses up input and yields nothing.
    while (stream_.avail_out == wanted) {
      if (stream_.avail_in == 0) {
        size_t got = raw_->Read(reinterpret_cast<char*>(in_.data()), in_.size());
        if (got == 0) {
          // Running out of input is a normal end only between members; inside one the data is
          // incomplete.
          if (!raw_->Failure().empty()) {
            failure_ = raw_->Failure();
          } else if (!memberEnded_) {
            failure_ = "gzip data cut short";
          }
          done_ = true;
          break;
        }
        stream_.next_in = in_.data();
        stream_.avail_in = static_cast<uInt>(got);
      }
      if (memberEnded_) {
        // Zero bytes after a member are padding (tape blocks, say), as gzip
        // itself takes them; anything else is another member.
        while (stream_.avail_in > 0 && *stream_.next_in == 0) {
          ++stream_.next_in;
          --stream_.avail_in;
        }
        if (stream_.avail_in == 0) continue;
        // Readies zlib for the next header but leaves next_in and avail_in alone, so the input
        // already buffered is not lost.
        inflateReset(&stream_);
        memberEnded_ = false;
      }
      int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        memberEnded_ = true;
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        // Bytes inflated before the damage are still returned by this call; done_ makes the next
        // one return 0. Z_BUF_ERROR only means that no progress was possible and is not fatal.
        failure_ = std::string("bad gzip data: ") + (stream_.msg ? stream_.msg : "corrupt");
        done_ = true;
        break;
      }
    }
    return wanted - stream_.avail_out;
  }

 private:
  std::unique_ptr<ByteSource> raw_;
  // stream_.next_in points into this buffer between calls, so it must keep its size and place.
  std::vector<Bytef> in_;
  z_stream stream_;
  bool memberEnded_ = false;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size) {
  return std::unique_ptr<ByteSource>(new MemoryBytes(data, size));
}

std::unique_ptr<ByteSource> FileSource(FILE* file) {
  return std::unique_ptr<ByteSource>(new FileBytes(file));
}

std::unique_ptr<ByteSource> Decompressing(std::unique_ptr<ByteSource> raw) {
  // Memory is looked at where it lies, so that it stays whole for the
  // lexer to read in place.
  size_t available = 0;
  if (const char* at = raw->Look(&available)) {
    if (available >= 2 && static_cast<unsigned char>(at[0]) == 0x1F &&
        static_cast<unsigned char>(at[1]) == 0x8B) {
      return std::unique_ptr<ByteSource>(new GzipBytes(std::move(raw)));
    }
    return raw;
  }
  char head[2];
  size_t got = 0;
  // Read may give fewer bytes than asked before the end, so one call is not enough. Input of 0 or
  // 1 bytes leaves got below 2 and passes as plain.
  while (got < sizeof head) {
    size_t part = raw->Read(head + got, sizeof head - got);
    if (part == 0) break;
    got += part;
  }
  std::unique_ptr<ByteSource> peeked(new PeekedBytes(std::move(raw), head, got));
  if (got == 2 && static_cast<unsigned char>(head[0]) == 0x1F &&
      static_cast<unsigned char>(head[1]) == 0x8B) {
    return std::unique_ptr<ByteSource>(new GzipBytes(std::move(peeked)));
  }
  return peeked;
}

}  // namespace quastor
