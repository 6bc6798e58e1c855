// OutputBuffer: gathers the text of one writer call (an encoder, a whole
// parameter list, a statement head) on the stack before it reaches the
// stream, so a long array costs a few block writes instead of one library
// call per value. Everything is handed to the stream before the call
// returns, so output stays in order with every other write.
//
// The Put functions below are the value encoders proper; the RibWriter
// members of the same names wrap each in a buffer of its own, and the
// parameter list writers share one buffer for the whole list.
#ifndef QUASTOR_RIB_OUTPUT_BUFFER_H
#define QUASTOR_RIB_OUTPUT_BUFFER_H

#include <cstddef>  // ptrdiff_t, size_t
#include <cstdint>  // uint32_t, uint64_t: short copies
#include <cstdio>   // FILE, fwrite_unlocked, fflush_unlocked
#include <cstring>  // memcpy

#include "ri/ri.h"  // RtFloat, RtInt, RtString

namespace quastor {

// Copies size bytes from data to out. Short copies, the usual case for
// statement text, are done inline with two overlapping loads and stores of
// the same width, all within both ranges.
inline void CopyBytes(char* out, const char* data, size_t size) {
  if (size > 16 && size <= 32) {
    char head[16], tail[16];
    std::memcpy(head, data, 16);
    std::memcpy(tail, data + size - 16, 16);
    std::memcpy(out, head, 16);
    std::memcpy(out + size - 16, tail, 16);
  } else if (size >= 8 && size <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, data, 8);
    std::memcpy(&tail, data + size - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    uint32_t head, tail;
    std::memcpy(&head, data, 4);
    std::memcpy(&tail, data + size - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + size - 4, &tail, 4);
  } else if (size > 0 && size < 4) {
    out[0] = data[0];
    out[size / 2] = data[size / 2];
    out[size - 1] = data[size - 1];
  } else if (size > 32) {
    std::memcpy(out, data, size);
  }
}

// Set while the writer hands its stream's full buffer on in the middle of
// its output: a regular file's thread may write those bytes later
// (rib/file_stream.h). Every other flush of the stream, the client's fflush,
// the one at exit or at closing, finds it clear and returns only once the
// bytes are written.
inline thread_local bool writerIsFlushing = false;

struct WriterFlush {
  WriterFlush() { writerIsFlushing = true; }
  ~WriterFlush() { writerIsFlushing = false; }
  WriterFlush(const WriterFlush&) = delete;
  WriterFlush& operator=(const WriterFlush&) = delete;
};

// Hands size bytes to the stream, as fwrite_unlocked does. With the GNU C
// library, bytes that fit in the room left in the stream's own buffer are
// copied there directly, as its putc macro does for one byte: a short
// statement then costs a copy instead of a library call. A stream that is
// unbuffered, line buffered or not yet written to has no such room, and a
// full buffer is written out by fwrite_unlocked, so the stream's buffering,
// order and error flag are the library's own.
inline void PutToStream(const char* data, size_t size, FILE* stream) {
#if defined(__GLIBC__)
  // The pointers are compared as signed: a stream not in writing mode may
  // hold any pair.
  const ptrdiff_t room = stream->_IO_write_end - stream->_IO_write_ptr;
  if (room > 0 && static_cast<size_t>(room) >= size) {
    CopyBytes(stream->_IO_write_ptr, data, size);
    stream->_IO_write_ptr += size;
    return;
  }
#endif
  WriterFlush flush;
  fwrite_unlocked(data, 1, size, stream);
}

// The buffer the writer gives the streams it opens: at least
// OutputBuffer::capacity, so that they are written in place.
constexpr size_t streamBufferSize = 65536;

// One buffer per stream at a time: while it lives, nothing else writes to
// its stream.
class OutputBuffer {
 public:
  // Room that Reserve can always grant at once. 16 KiB keeps the stack
  // frame modest for callers on small thread stacks.
  static constexpr int capacity = 16384;

  explicit OutputBuffer(FILE* stream) : stream_(stream) { Acquire(1); }
  ~OutputBuffer() { Release(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Returns room for at least size (<= capacity) bytes; Commit what was used.
  char* Reserve(int size) {
    if (end_ - cur_ < size) Flush();
    return cur_;
  }
  void Commit(int size) { cur_ += size; }
  // Bytes that can be written at Reserve's pointer without a flush.
  int Room() const { return static_cast<int>(end_ - cur_); }
  // Room for size bytes (any size) if that much is left, else null; never
  // flushes. Commit what was used.
  char* ReserveIfRoom(size_t size) {
    return size <= static_cast<size_t>(end_ - cur_) ? cur_ : nullptr;
  }

  void Put(char c) {
    if (cur_ == end_) Flush();
    *cur_++ = c;
  }
  void Put(const char* text, size_t size) {
    if (size <= static_cast<size_t>(end_ - cur_)) {
      CopyBytes(cur_, text, size);
      cur_ += size;
      return;
    }
    PutInParts(text, size);
  }
  // Hands everything gathered to the stream and makes the whole room free.
  void Flush() {
    Release();
#if defined(__GLIBC__)
    if (direct_) {
      WriterFlush flush;
      fflush_unlocked(stream_);
    }
#endif
    Acquire(capacity);
  }

 private:
  void PutInParts(const char* text, size_t size) {
    while (size > 0) {
      if (cur_ == end_) Flush();
      const size_t room = static_cast<size_t>(end_ - cur_);
      const size_t part = size < room ? size : room;
      CopyBytes(cur_, text, part);
      cur_ += part;
      text += part;
      size -= part;
    }
  }

  // With the GNU C library, a fully buffered stream whose own buffer is at
  // least capacity bytes is written in place: the bytes go straight into
  // its buffer, past its write pointer, and Release moves the pointer over
  // them; a flush of the stream makes room. Anything else gathers in data_.
  // A new buffer is written in place once the stream has least bytes of
  // room (1: any room, which only a stream being written has), so the
  // statements near the end of the stream's buffer are too; after a flush
  // it needs the whole capacity, as Reserve promises, and a flush of such
  // a stream leaves it unless the flush failed.
  void Acquire(ptrdiff_t least) {
#if defined(__GLIBC__)
    direct_ = stream_->_IO_buf_end - stream_->_IO_buf_base >= capacity &&
              stream_->_IO_write_end - stream_->_IO_write_ptr >= least;
    if (direct_) {
      cur_ = stream_->_IO_write_ptr;
      end_ = stream_->_IO_write_end;
      return;
    }
#endif
    cur_ = data_;
    end_ = data_ + capacity;
  }
  void Release() {
#if defined(__GLIBC__)
    if (direct_) {
      stream_->_IO_write_ptr = cur_;
      return;
    }
#endif
    if (cur_ > data_) PutToStream(data_, static_cast<size_t>(cur_ - data_), stream_);
    cur_ = data_;
  }

  FILE* stream_;
  char* cur_;
  char* end_;
  bool direct_ = false;
  char data_[capacity];
};

// ---- Value encoders (rib/encoders.cc) ---------------------------------------
// Exactly the bytes of the RibWriter members of the same names; binary
// selects the binary float encoding. A negative count is an empty array.

// Decimal, like "%lld".
void PutInteger(OutputBuffer& buffer, long long value);
void PutFloatArray(OutputBuffer& buffer, const RtFloat* values, RtInt count, bool binary);
// The binary floats' byte swap: count floats as big-endian bit patterns at
// out. PutFloatArray takes the AVX2 one where the processor has it (checked
// once), else the SSE2 one; both are here for the tests.
void SwapFloatBytesBase(const RtFloat* values, size_t count, char* out);
bool SwapFloatBytesAvx2Available();
void SwapFloatBytesAvx2(const RtFloat* values, size_t count, char* out);
// Each value after a space as "%g" text, in both encodings: the numbers of
// a statement head. count is below 1000.
void PutFloatText(OutputBuffer& buffer, const RtFloat* values, int count);
// "[", each value and a space, "]".
void PutIntArray(OutputBuffer& buffer, const RtInt* values, RtInt count);
// text between double quotes with the RIB escapes; null gives "".
void PutQuoted(OutputBuffer& buffer, const char* text);

}  // namespace quastor

#endif  // QUASTOR_RIB_OUTPUT_BUFFER_H
