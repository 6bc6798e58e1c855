// RibOutput: what writes a writer's bytes: its sink, the value encoders and
// the text writers, and the state of its failures. RibWriter, the context,
// is made of it and of the knowledge of statements and declarations; tools
// that write bytes of their own (raw requests, comments, indentation) use
// this side alone.
#ifndef QUASTOR_RIB_RIB_OUTPUT_H
#define QUASTOR_RIB_RIB_OUTPUT_H

#include <cstddef>  // size_t: the lengths of texts
#include <cstdio>   // FILE: a pipe's stream, a stream to divert to
#include <cstring>  // strlen, memcpy: WriteText and the statement heads

#include "ri/ri.h"            // RtFloat, RtInt, RtString
#include "rib/output_sink.h"  // OutputSink: where the bytes go

namespace quastor {

class RibOutput {
 public:
  RibOutput(const RibOutput&) = delete;
  RibOutput& operator=(const RibOutput&) = delete;

  // ---- Value encoders --------------------------------------------------
  // ASCII: "%g " for one float; "[a b c]" for a float array; "[1 2 ]" for
  // integers and "[\"a\" \"b\" ]" for strings. Binary: 0xA4 and the four
  // bytes of the float, or an array header 0xC8 to 0xCB, the count in 1 to
  // 4 bytes and the values, all most significant byte first. Integers and
  // strings are text in both encodings.
  void WriteFloat(RtFloat value);
  void WriteFloatArray(const RtFloat* values, RtInt count);
  void WriteIntArray(const RtInt* values, RtInt count);
  void WriteStringArray(const RtString* values, RtInt count);
  // head, a space, each value as WriteFloat writes it, and a newline, in
  // one write; count is below 1000. Inline, like WriteText, so that the
  // length of a literal head is known when compiled.
  void WriteFloatStatement(const char* head, const RtFloat* values, int count) {
    WriteFloatStatement(head, std::strlen(head), values, count);
  }
  void WriteFloatStatement(const char* head, size_t headSize, const RtFloat* values, int count);

  // ---- Text --------------------------------------------------------------
  // Writes text as it is. Inline, so that the length of a literal, the
  // usual text, is known when compiled.
  void WriteText(const char* text) { WriteText(text, std::strlen(text)); }
  // A text that fits the room left goes straight into the sink's buffer,
  // unless the sink hands on every call's bytes: a literal (a statement
  // such as AttributeBegin) is then one copy of known length.
  void WriteText(const char* text, size_t size) {
    OutputSink& sink = *sink_;
    if (!sink.handsEveryCall && size <= static_cast<size_t>(sink.end - sink.cur)) {
      std::memcpy(sink.cur, text, size);
      sink.cur += size;
      return;
    }
    WriteTextInBuffer(text, size);
  }
  // Writes text between double quotes with backslash, double quote and
  // newline escaped as \\, \" and \n; null is written as "".
  void WriteQuoted(const char* text);
  // printf-like, for statement heads, with the numbers always in the C
  // locale's form: %d, %i and %ld take integers, %g and %f floats (passed as
  // double), %% a percent sign, and %s a string written with the escapes of
  // WriteQuoted but without quotes: the format supplies them.
  void WriteFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // ---- Output --------------------------------------------------------------
  // Where the bytes go (rib/output_sink.h); null only if the writer could
  // not open its destination.
  OutputSink& Sink() { return *sink_; }
  // The destination as passed (interned); for "|command", the command; null
  // for standard output.
  const char* Destination() const { return destination; }
  bool IsPipe() const { return isPipe; }
  // Whether a failure to write has been reported (see below) or is known to
  // the sink without being reported yet.
  bool Failed() const;
  // Hands everything written so far to the destination and waits until it
  // is there; returns 0, or the errno of the failure (OutputSink::unknownError
  // if none is known). Reports nothing: WorldEnd and the destructor do.
  int FlushStream();
  // The count of bytes in the destination once everything written so far
  // is there (for a file, its position); -1, errno set, if writing failed or
  // the destination has no position.
  long long Position();

  // Floats passed to WriteFloat and WriteFloatArray are binary RIB floats
  // when set, "%g" text otherwise.
  bool binaryEncoding = false;

 protected:
  RibOutput() = default;
  ~RibOutput() = default;

  // Reports that writing failed with error (an errno value, 0 if unknown),
  // unless a failure was reported already.
  void ReportWriteFailure(int error);
  // WriteText through an OutputBuffer: any size, any sink.
  void WriteTextInBuffer(const char* text, size_t size);
  // The fields of the output.
  OutputSink* sink_ = nullptr;
  const char* destination = nullptr;
  bool isPipe = false;
  // Set once a failure of the destination has been reported on standard
  // error: WorldEnd and the destructor check the sink; every failure they
  // find sets RiLastError to RIE_SYSTEM, the first also prints one
  // "libquastor error: " line; the writer carries on.
  bool streamFailed = false;
  // A pipe's stream of popen, for pclose.
  FILE* pipe_ = nullptr;
  friend class DivertedOutput;

  // Sets RiLastError to RIE_SYSTEM, and, unless a failure was reported
  // already, prints "libquastor error: " and the formatted text as a line.
  void ReportOnce(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Waits for a pipe's command and reports how it ended, if badly.
  void ClosePipe();
};

// While it lives, writer writes into stream instead of its destination:
// each call's bytes at the call's end, with fwrite. What was written before
// is handed to the destination first; the destination's sink comes back
// when it ends. For capturing what calls write.
class DivertedOutput {
 public:
  DivertedOutput(RibOutput& writer, FILE* stream);
  ~DivertedOutput();
  DivertedOutput(const DivertedOutput&) = delete;
  DivertedOutput& operator=(const DivertedOutput&) = delete;

 private:
  RibOutput& writer_;
  OutputSink* own_;
};

}  // namespace quastor

#endif  // QUASTOR_RIB_RIB_OUTPUT_H
