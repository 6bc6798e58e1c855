// OutputSink: where a writer's bytes go. The writer formats into the sink's
// own buffer and hands it on whole when it is full; nothing of it passes
// through the C library's streams, except for a stream the caller gives
// (standard output), which is handed the bytes of every writer call at the
// call's end, so that the client's own printf stays in order with them.
//
// A regular file's full buffers are written by a thread of the sink's own
// while the writer fills the next one: writing into a file costs the kernel
// a copy of every byte, about as long as formatting them. The buffers form
// a ring, so that neither side waits for the other to wake while the other
// side has work queued; when every buffer is full, the writer writes the
// oldest itself unless the thread is writing, and a Flush writes what is
// still queued beside the thread. The thread starts
// with the first full buffer, so a file written whole at close (at most one
// buffer) starts none; without memory or a thread, the caller's thread
// writes. Pipes, devices and fifos are written by the caller's thread.
//
// Every write retries when a signal interrupts it. A write that fails keeps
// its errno: every later hand-over, Flush and Close return it, and nothing
// handed on after it is written.
//
// A write beyond the process's file size limit raises SIGXFSZ in the
// process, whichever thread makes it, as a write of the client's own would:
// at its default the signal ends the process; caught or ignored, the write
// fails with EFBIG and is reported as any failed write.
//
// Before a fork, every open sink writes out what it holds and waits until it
// is written, so that neither process keeps a copy of the other's bytes; the
// child writes in its own thread from then on. Fork from the thread that
// uses the writer, or while no writer call runs. At exit, and when the
// library is unloaded, every sink still open writes out what it holds and
// closes its file.
#ifndef QUASTOR_RIB_OUTPUT_SINK_H
#define QUASTOR_RIB_OUTPUT_SINK_H

#include <pthread.h>  // the writing thread's lock and conditions

#include <cstddef>  // size_t
#include <cstdio>   // FILE

namespace quastor {

class OutputSink {
 public:
  // The room of every sink's buffer: at least OutputBuffer::capacity
  // (rib/output_buffer.h), which a buffer just handed on must hold.
  static constexpr size_t bufferSize = 65536;
  // A regular file's ring: fileBuffers buffers of fileBufferSize, the
  // thread writing the oldest full ones while the writer fills the next.
  // With a single buffer in flight each hand-over waited for the other
  // thread to wake, a scheduler's latency every buffer; with several queued
  // that latency is hidden behind the writes still to do.
  static constexpr size_t fileBufferSize = 2 * bufferSize;
  static constexpr int fileBuffers = 4;
  // Returned by Flush for a stream whose error flag is set with no errno
  // known (the client's own writes may have set it).
  static constexpr int unknownError = -1;

  // Creates or truncates path for writing, close-on-exec, retrying an open
  // interrupted by a signal (a fifo's open waits for its reader). Null with
  // errno set if it cannot be opened or memory runs out.
  static OutputSink* OpenFile(const char* path);
  // Writes into descriptor, an open file, pipe or device, from its current
  // position, as OpenFile's sink writes what it opened (a regular file by the
  // thread), and closes it at Close. Null, errno set, without memory; the
  // descriptor then stays the caller's.
  static OutputSink* OpenDescriptor(int descriptor);
  // Writes into the descriptor of pipe, a stream of popen, which Close
  // gives back for pclose. SIGPIPE is held back in the writing thread for
  // each write, so a command that stops reading makes the write fail with
  // EPIPE instead of killing the client. Null, errno set, without memory.
  static OutputSink* OpenPipe(FILE* pipe);
  // Writes into stream, never closed here: each writer call's bytes in one
  // fwrite at its end. Null, errno set, without memory.
  static OutputSink* OpenStream(FILE* stream);

  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;

  // The buffer the writer formats into: bytes gathered up to cur, room up
  // to end. After Hand, cur is at the buffer's start and the whole room free.
  char* cur;
  char* end;
  // Set for a stream: EndCall hands on the call's bytes.
  const bool handsEveryCall;

  // Hands the gathered bytes on; returns 0, or the errno of a failed write
  // (this one or an earlier one). For a regular file the thread may still
  // be writing them when it returns.
  int Hand();
  // For a stream: hands the gathered bytes to it, at the end of a writer call.
  void EndCall();
  // Hands the gathered bytes on and waits until everything handed is in
  // the destination (a stream is flushed); 0, an errno, or unknownError.
  int Flush();
  // The destination's position once everything handed is written: the
  // count of bytes in a file written from its start. -1, errno set, if a
  // write failed or the destination has none.
  long long Position();
  // Empties a file and writes from its start again, dropping what was
  // gathered; 0 or an errno.
  int StartOver();
  // Flushes, ends the thread, closes a file or pipe descriptor (a pipe's
  // stream is given back in *pipe, for pclose, and left open) and deletes
  // the sink; returns 0 or the errno of the first failure.
  int Close(FILE** pipe);

  // Whether a write has failed so far (a regular file's thread may not be
  // done with what was handed on).
  bool HasFailed();
  // The stream of OpenStream; null for the others.
  FILE* Stream() const { return stream_; }

 private:
  enum class Kind { stream, pipe, device, file };
  enum class Mode { notStarted, threaded, inCaller };
  OutputSink(Kind kind, int descriptor, FILE* stream, char* buffer, size_t size);
  static OutputSink* Make(Kind kind, int descriptor, FILE* stream, size_t size);
  ~OutputSink() = default;
  void Destroy();

  int HandFromCaller(bool mayStartThread);
  int WriteStream(const char* data, size_t size);
  int WriteDescriptor(const char* data, size_t size);
  bool StartThread();
  void StopThread();
  int WaitForThread();
  bool WriteOldest(bool inThread);
  void DrainQueue();
  static void* Run(void* self);

  // The open sinks with a descriptor, for fork and exit.
  void Enlist();
  void Unlist();
  static void PrepareFork();
  static void AfterForkInParent();
  static void AfterForkInChild();
  friend void FinishOpenSinks();

  const Kind kind_;
  int descriptor_;
  FILE* stream_;
  char* buffer_;
  size_t size_;
  Mode mode_ = Mode::notStarted;
  pthread_t thread_{};
  // The ring's buffers beyond the first (which is the sink's own), one
  // block of memory.
  char* ring_ = nullptr;
  char* buffers_[fileBuffers] = {};
  // Guarded by mutex_ while a thread writes: the sizes of the full buffers,
  // the oldest (the one being written) and how many are queued (0: the
  // thread is idle), the first failure, and whether the thread is to end.
  // The writer fills the buffer after the queued ones.
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t handedOver_ = PTHREAD_COND_INITIALIZER;
  pthread_cond_t written_ = PTHREAD_COND_INITIALIZER;
  size_t sizes_[fileBuffers] = {};
  int oldest_ = 0;
  int queued_ = 0;
  // Held while a queued buffer is written, by the thread or the writer, so
  // that the buffers are written in the order they were queued.
  pthread_mutex_t writing_ = PTHREAD_MUTEX_INITIALIZER;
  int error_ = 0;
  bool stop_ = false;
  // Set once the sink closed at exit: later bytes are dropped.
  bool finished_ = false;
  // Guarded by the list's lock.
  OutputSink* previous_ = nullptr;
  OutputSink* next_ = nullptr;
};

}  // namespace quastor

#endif  // QUASTOR_RIB_OUTPUT_SINK_H
