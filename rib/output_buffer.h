// OutputBuffer: the writer's view of its sink's buffer for one writer call
// (an encoder, a whole parameter list, a statement head): the text is
// formatted in place, a long array costing a few hand-overs of a full buffer
// instead of one library call per value.
//
// The Put functions below are the value encoders proper; the RibOutput
// members of the same names wrap each in a buffer of its own, and the
// parameter list writers share one buffer for the whole list.
#ifndef QUASTOR_RIB_OUTPUT_BUFFER_H
#define QUASTOR_RIB_OUTPUT_BUFFER_H

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t, uint64_t: short copies
#include <cstring>  // memcpy

#include "ri/ri.h"            // RtFloat, RtInt, RtString
#include "rib/output_sink.h"  // the buffer formatted into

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

// CopyBytes for at most maxShortCopy bytes (a statement's name or a
// parameter's, copied with the text around it), without a library call:
// the functions that write a short statement in one piece then need no
// registers saved for one. Beyond 16 bytes, sixteen at a time, the last
// sixteen overlapping the ones before.
constexpr size_t maxShortCopy = 256;
inline void CopyShortBytes(char* out, const char* data, size_t size) {
  if (size > 16) {
    char chunk[16];
    for (size_t i = 0; i + 16 < size; i += 16) {
      std::memcpy(chunk, data + i, 16);
      std::memcpy(out + i, chunk, 16);
    }
    std::memcpy(chunk, data + size - 16, 16);
    std::memcpy(out + size - 16, chunk, 16);
  } else if (size >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, data, 8);
    std::memcpy(&tail, data + size - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + size - 8, &tail, 8);
  } else if (size >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, data, 4);
    std::memcpy(&tail, data + size - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + size - 4, &tail, 4);
  } else if (size > 0) {
    out[0] = data[0];
    out[size / 2] = data[size / 2];
    out[size - 1] = data[size - 1];
  }
}

// One buffer per sink at a time: while it lives, nothing else writes to
// its sink. It formats straight into the sink's own buffer, and gives the
// sink back its pointer when it ends; a stream's sink then hands the call's
// bytes to the stream.
class OutputBuffer {
 public:
  // Room that Reserve can always grant at once: a sink's buffer just handed
  // on holds at least this much.
  static constexpr int capacity = 16384;
  static_assert(OutputSink::bufferSize >= static_cast<size_t>(capacity), "room after a hand-over");

  explicit OutputBuffer(OutputSink& sink) : sink_(sink), cur_(sink.cur), end_(sink.end) {}
  ~OutputBuffer() {
    sink_.cur = cur_;
    if (sink_.handsEveryCall) sink_.EndCall();
  }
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
  // Hands everything gathered on to the sink and makes the whole room free.
  // A failure stays with the sink, which reports it at the next check.
  void Flush() {
    sink_.cur = cur_;
    sink_.Hand();
    cur_ = sink_.cur;
    end_ = sink_.end;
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

  OutputSink& sink_;
  char* cur_;
  char* end_;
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
// head as it is, then PutFloatText's text: a short head in the same copy.
void PutHeadAndFloatText(OutputBuffer& buffer, const char* head, size_t headSize,
                         const RtFloat* values, int count);
// "[", each value and a space, "]".
void PutIntArray(OutputBuffer& buffer, const RtInt* values, RtInt count);
// text between double quotes with the RIB escapes; null gives "".
void PutQuoted(OutputBuffer& buffer, const char* text);

}  // namespace quastor

#endif  // QUASTOR_RIB_OUTPUT_BUFFER_H
