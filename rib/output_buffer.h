// OutputBuffer: gathers the text of one encoder call before it reaches the
// stream, so a long array costs a few block writes instead of one library
// call per value. Everything is handed to the stream before the encoder
// returns, so output stays in order with every other write.
#ifndef QUASTOR_RIB_OUTPUT_BUFFER_H
#define QUASTOR_RIB_OUTPUT_BUFFER_H

#include <cstdio>   // FILE, fwrite_unlocked
#include <cstring>  // memcpy

namespace quastor {

class OutputBuffer {
 public:
  // Room that Reserve can always grant at once.
  static constexpr int capacity = 4096;

  explicit OutputBuffer(FILE* stream) : stream_(stream) {}
  ~OutputBuffer() { Flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Returns room for at least size (<= capacity) bytes; Commit what was used.
  char* Reserve(int size) {
    if (used_ + size > capacity) Flush();
    return data_ + used_;
  }
  void Commit(int size) { used_ += size; }

  void Put(char c) {
    if (used_ == capacity) Flush();
    data_[used_++] = c;
  }
  void Put(const char* text, size_t size) {
    while (size > 0) {
      if (used_ == capacity) Flush();
      size_t room = static_cast<size_t>(capacity - used_);
      size_t part = size < room ? size : room;
      std::memcpy(data_ + used_, text, part);
      used_ += static_cast<int>(part);
      text += part;
      size -= part;
    }
  }
  void Flush() {
    if (used_ > 0) fwrite_unlocked(data_, 1, static_cast<size_t>(used_), stream_);
    used_ = 0;
  }

 private:
  FILE* stream_;
  int used_ = 0;
  char data_[capacity];
};

}  // namespace quastor

#endif  // QUASTOR_RIB_OUTPUT_BUFFER_H
