// The writer's sinks: a stream, a pipe, a device or fifo, and regular files
// written by a thread of their own.
#include "rib/output_sink.h"

#include <fcntl.h>     // open, O_CLOEXEC
#include <link.h>      // dl_iterate_phdr, PT_TLS: the thread-local storage of every module
#include <pthread.h>   // the writing thread, pthread_sigmask, pthread_atfork
#include <sched.h>     // SCHED_BATCH: the writing thread yields to the writer
#include <signal.h>    // sigset_t, sigtimedwait, kill: SIGPIPE and SIGXFSZ
#include <sys/stat.h>  // fstat, S_ISREG
#include <unistd.h>    // write, lseek, ftruncate, close, getpid

#include <cerrno>   // errno, EINTR, EPIPE, EFBIG
#include <cstdio>   // fwrite, fflush, ferror, ftell
#include <cstdlib>  // malloc, free
#include <cstring>  // strerror
#include <new>      // nothrow

#if __has_include(<stdio_ext.h>)
#include <stdio_ext.h>  // __fbufsize, __fpending, __flbf: whether an fwrite writes
#define QUASTOR_HAS_STDIO_EXT 1
#endif

#include "rib/diagnostics.h"

namespace quastor {

namespace {

// Writes size bytes at data to descriptor, again after every interruption;
// returns 0, or the errno of the write that failed.
int WriteAll(int descriptor, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written >= 0) {
      data += written;
      size -= static_cast<size_t>(written);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// Takes back a signal that a write of this thread raised while it was
// blocked here, if it was not pending before.
void TakeBack(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  const timespec noWait{};
  while (sigtimedwait(&set, nullptr, &noWait) < 0 && errno == EINTR) {
  }
}

bool IsPending(int signal) {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, signal) == 1;
}

// The thread's stack: what it needs itself, a few KiB, with a wide margin,
// and the thread-local storage of every module loaded, which the C library
// may place on it.
size_t StackSize() {
  size_t storage = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* total) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& header = info->dlpi_phdr[i];
          if (header.p_type == PT_TLS) {
            *static_cast<size_t*>(total) += header.p_memsz + header.p_align;
          }
        }
        return 0;
      },
      &storage);
  constexpr size_t own = 65536, page = 4096;
  return own + (storage + page - 1) / page * page;
}

// The open sinks with a descriptor.
pthread_mutex_t listMutex = PTHREAD_MUTEX_INITIALIZER;
OutputSink* list = nullptr;

}  // namespace

OutputSink::OutputSink(Kind kind, int descriptor, FILE* stream, char* buffer, size_t size)
    : cur(buffer),
      end(buffer + size),
      handsEveryCall(kind == Kind::stream),
      kind_(kind),
      descriptor_(descriptor),
      stream_(stream),
      buffer_(buffer),
      size_(size) {}

// Without memory for a buffer of size, the sink makes do with the least one
// the writer can use, and says so, as every other shortage is reported;
// without memory for that either, it is not made (errno ENOMEM).
// The sink and its first buffer are one block of memory.
OutputSink* OutputSink::Make(Kind kind, int descriptor, FILE* stream, size_t size) {
  constexpr size_t leastSize = 16384;
  void* memory = std::malloc(sizeof(OutputSink) + size);
  if (memory == nullptr && size > leastSize) {
    size = leastSize;
    memory = std::malloc(sizeof(OutputSink) + size);
    if (memory != nullptr) {
      ReportWriterError("out of memory: written through a buffer of %zu bytes\n", size);
    }
  }
  if (memory == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  OutputSink* sink = new (memory)
      OutputSink(kind, descriptor, stream, static_cast<char*>(memory) + sizeof(OutputSink), size);
  if (kind != Kind::stream) sink->Enlist();
  return sink;
}

void OutputSink::Destroy() {
  std::free(ring_);
  this->~OutputSink();
  std::free(this);
}

OutputSink* OutputSink::OpenStream(FILE* stream) {
  return Make(Kind::stream, -1, stream, bufferSize);
}

OutputSink* OutputSink::OpenPipe(FILE* pipe) {
  return Make(Kind::pipe, fileno(pipe), pipe, bufferSize);
}

OutputSink* OutputSink::OpenFile(const char* path) {
  int descriptor;
  do {
    descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return nullptr;
  OutputSink* sink = OpenDescriptor(descriptor);
  if (sink == nullptr) close(descriptor);
  return sink;
}

OutputSink* OutputSink::OpenDescriptor(int descriptor) {
  struct stat status;
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  OutputSink* sink = Make(regular ? Kind::file : Kind::device, descriptor, nullptr,
                          regular ? fileBufferSize : bufferSize);
  if (sink == nullptr) errno = ENOMEM;
  return sink;
}

// ---- Handing on --------------------------------------------------------------

int OutputSink::Hand() { return HandFromCaller(true); }

void OutputSink::EndCall() {
  const size_t size = static_cast<size_t>(cur - buffer_);
  cur = buffer_;
  if (size > 0 && error_ == 0) error_ = WriteStream(buffer_, size);
}

// A thread writes only once it has started; until then, after a fork in the
// child, and without a thread, the caller writes.
int OutputSink::HandFromCaller(bool mayStartThread) {
  const size_t size = static_cast<size_t>(cur - buffer_);
  cur = buffer_;
  if (finished_) return error_;
  if (mode_ == Mode::notStarted && kind_ == Kind::file && mayStartThread && !StartThread()) {
    mode_ = Mode::inCaller;
  }
  if (mode_ != Mode::threaded) {
    if (size > 0 && error_ == 0) {
      error_ = kind_ == Kind::stream ? WriteStream(buffer_, size) : WriteDescriptor(buffer_, size);
    }
    return error_;
  }
  // The full buffer joins the queue; the writer goes on in the next one.
  // With every buffer queued, the writer writes the oldest itself unless the
  // thread is writing one: a thread that waits for a processor (the machine
  // busy with other work) then holds the writer up only while it is in the
  // middle of a write.
  pthread_mutex_lock(&mutex_);
  int error = error_;
  if (error == 0 && size > 0) {
    const int slot = (oldest_ + queued_) % fileBuffers;
    sizes_[slot] = size;
    if (queued_++ == 0) pthread_cond_signal(&handedOver_);
    if (queued_ == fileBuffers) {
      pthread_mutex_unlock(&mutex_);
      if (pthread_mutex_trylock(&writing_) == 0) {
        WriteOldest(false);
        pthread_mutex_unlock(&writing_);
      }
      pthread_mutex_lock(&mutex_);
      while (queued_ == fileBuffers) pthread_cond_wait(&written_, &mutex_);
      error = error_;
    }
    buffer_ = buffers_[(slot + 1) % fileBuffers];
  }
  pthread_mutex_unlock(&mutex_);
  cur = buffer_;
  end = buffer_ + size_;
  return error;
}

// Writes the oldest queued buffer, if any, and takes it off the queue;
// whether there was one. Called with writing_ held, which keeps the writes
// in the order of the queue, whoever makes them. A write beyond the file
// size limit raised SIGXFSZ in the thread, where it is blocked: it is taken
// back and raised in the process, which handles it as it would for a write
// of its own; in the writer's thread it is raised as for any write.
bool OutputSink::WriteOldest(bool inThread) {
  pthread_mutex_lock(&mutex_);
  if (queued_ == 0) {
    pthread_mutex_unlock(&mutex_);
    return false;
  }
  const size_t size = sizes_[oldest_];
  const char* const data = buffers_[oldest_];
  pthread_mutex_unlock(&mutex_);
  const int error = WriteAll(descriptor_, data, size);
  if (inThread && error == EFBIG && IsPending(SIGXFSZ)) {
    TakeBack(SIGXFSZ);
    kill(getpid(), SIGXFSZ);
  }
  pthread_mutex_lock(&mutex_);
  if (error_ == 0) error_ = error;
  // After a failure the rest of the queue is dropped, as nothing handed on
  // after it is written.
  if (error_ != 0) {
    queued_ = 0;
  } else {
    oldest_ = (oldest_ + 1) % fileBuffers;
    --queued_;
  }
  pthread_cond_broadcast(&written_);
  pthread_mutex_unlock(&mutex_);
  return true;
}

// The writer writes what is still queued itself, beside the thread, rather
// than wait for the thread to wake for it.
void OutputSink::DrainQueue() {
  for (;;) {
    pthread_mutex_lock(&writing_);
    const bool wrote = WriteOldest(false);
    pthread_mutex_unlock(&writing_);
    if (!wrote) return;
  }
}

// A stream is written with fwrite, as the client writes it. An fwrite that
// writes to its descriptor (the stream's buffer cannot take the bytes) is
// made with every signal held back in this thread, so that no handler
// interrupts its write: the C library would drop the bytes of a write that
// failed with EINTR. A signal that comes meanwhile is taken after it.
int OutputSink::WriteStream(const char* data, size_t size) {
  bool writes = true;
#if defined(QUASTOR_HAS_STDIO_EXT)
  writes = __flbf(stream_) != 0 || __fbufsize(stream_) < __fpending(stream_) + size;
#endif
  sigset_t all, previous;
  if (writes) {
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
  }
  errno = 0;
  const bool done = std::fwrite(data, 1, size, stream_) == size;
  const int error = errno;
  if (writes) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (done) return 0;
  return error != 0 ? error : unknownError;
}

// A pipe's write holds SIGPIPE back, and takes off again a SIGPIPE it raised,
// so no signal disposition of the process changes and the command, started
// before, inherits no blocked signal.
int OutputSink::WriteDescriptor(const char* data, size_t size) {
  if (kind_ != Kind::pipe) return WriteAll(descriptor_, data, size);
  sigset_t sigpipe, previous;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &sigpipe, &previous);
  const bool wasPending = IsPending(SIGPIPE);
  const int error = WriteAll(descriptor_, data, size);
  if (error == EPIPE && !wasPending) TakeBack(SIGPIPE);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

int OutputSink::WaitForThread() {
  DrainQueue();
  pthread_mutex_lock(&mutex_);
  const int error = error_;
  pthread_mutex_unlock(&mutex_);
  return error;
}

int OutputSink::Flush() {
  int error = HandFromCaller(false);
  if (mode_ == Mode::threaded) error = WaitForThread();
  if (kind_ == Kind::stream && error == 0) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    errno = 0;
    if (std::fflush(stream_) != 0) error = errno != 0 ? errno : unknownError;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (error == 0 && std::ferror(stream_)) error = unknownError;
  }
  return error;
}

bool OutputSink::HasFailed() {
  if (mode_ != Mode::threaded) return error_ != 0;
  pthread_mutex_lock(&mutex_);
  const bool failed = error_ != 0;
  pthread_mutex_unlock(&mutex_);
  return failed;
}

long long OutputSink::Position() {
  const int error = Flush();
  if (error != 0) {
    errno = error > 0 ? error : EIO;
    return -1;
  }
  if (kind_ == Kind::stream) return std::ftell(stream_);
  return static_cast<long long>(lseek(descriptor_, 0, SEEK_CUR));
}

int OutputSink::StartOver() {
  if (kind_ == Kind::stream) return EBADF;
  cur = buffer_;
  int error = Flush();
  if (error == 0 && (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) != 0)) {
    error = errno;
  }
  return error;
}

int OutputSink::Close(FILE** pipe) {
  int error = Flush();
  Unlist();
  StopThread();
  if (kind_ == Kind::file || kind_ == Kind::device) {
    if (!finished_ && close(descriptor_) != 0 && error == 0) error = errno;
  }
  if (pipe != nullptr) *pipe = kind_ == Kind::pipe ? stream_ : nullptr;
  Destroy();
  return error;
}

// ---- The writing thread -------------------------------------------------------

// The thread takes no signal, so every signal reaches the client's threads
// as it did before the file was opened. Its stack makes room for the
// program's thread-local storage, however large; should a thread with that
// stack not start, one with the default stack is tried. Without memory or
// a thread, the caller writes; the shortage is reported as every other one
// is.
bool OutputSink::StartThread() {
  ring_ = static_cast<char*>(std::malloc((fileBuffers - 1) * size_));
  if (ring_ == nullptr) {
    ReportWriterError("out of memory: the file is written without a thread of its own\n");
    return false;
  }
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) {
    pthread_attr_setstacksize(&attributes, StackSize());
    error = pthread_create(&thread_, &attributes, Run, this);
    pthread_attr_destroy(&attributes);
  }
  if (error != 0) error = pthread_create(&thread_, nullptr, Run, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (error != 0) {
    std::free(ring_);
    ring_ = nullptr;
    ReportWriterError("the file is written without a thread of its own: %s\n",
                      std::strerror(error));
    return false;
  }
  buffers_[0] = buffer_;
  for (int i = 1; i < fileBuffers; ++i) buffers_[i] = ring_ + (i - 1) * size_;
  mode_ = Mode::threaded;
  return true;
}

// Everything handed on is written first.
void OutputSink::StopThread() {
  if (mode_ != Mode::threaded) return;
  DrainQueue();
  pthread_mutex_lock(&mutex_);
  stop_ = true;
  pthread_cond_signal(&handedOver_);
  pthread_mutex_unlock(&mutex_);
  pthread_join(thread_, nullptr);
  mode_ = Mode::inCaller;
}

void* OutputSink::Run(void* self) {
  OutputSink& sink = *static_cast<OutputSink*>(self);
  // Woken, the thread does not take the processor from the writer that woke
  // it. On a busy machine the scheduler often wakes it on the writer's own
  // processor; there, preempting the writer at every hand-over (hundreds
  // of times a round of the mesh), the two took turns, at up to three times
  // the round's usual time. Now it runs when a processor is free, and the
  // writer writes itself when the ring is full and the thread is not
  // writing.
  const sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  for (;;) {
    pthread_mutex_lock(&sink.mutex_);
    while (sink.queued_ == 0 && !sink.stop_) pthread_cond_wait(&sink.handedOver_, &sink.mutex_);
    const bool stop = sink.queued_ == 0;
    pthread_mutex_unlock(&sink.mutex_);
    if (stop) break;
    pthread_mutex_lock(&sink.writing_);
    sink.WriteOldest(true);
    pthread_mutex_unlock(&sink.writing_);
  }
  return nullptr;
}

// ---- Fork and exit ------------------------------------------------------------

void OutputSink::Enlist() {
  static const bool registered =
      pthread_atfork(PrepareFork, AfterForkInParent, AfterForkInChild) == 0;
  (void)registered;
  pthread_mutex_lock(&listMutex);
  next_ = list;
  previous_ = nullptr;
  if (list != nullptr) list->previous_ = this;
  list = this;
  pthread_mutex_unlock(&listMutex);
}

void OutputSink::Unlist() {
  if (kind_ == Kind::stream) return;
  pthread_mutex_lock(&listMutex);
  if (previous_ != nullptr) {
    previous_->next_ = next_;
  } else if (list == this) {
    list = next_;
  }
  if (next_ != nullptr) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
  pthread_mutex_unlock(&listMutex);
}

// Everything gathered is written before the fork, and the list stays locked
// across it, so no sink opens or closes meanwhile.
void OutputSink::PrepareFork() {
  pthread_mutex_lock(&listMutex);
  for (OutputSink* sink = list; sink != nullptr; sink = sink->next_) {
    sink->HandFromCaller(false);
    if (sink->mode_ == Mode::threaded) sink->WaitForThread();
  }
}

void OutputSink::AfterForkInParent() { pthread_mutex_unlock(&listMutex); }

// The child has no writing thread: it writes in its own from now on, and
// never waits on the thread's lock or conditions again. Nothing was in
// flight at the fork.
void OutputSink::AfterForkInChild() {
  for (OutputSink* sink = list; sink != nullptr; sink = sink->next_) {
    if (sink->mode_ != Mode::threaded) continue;
    sink->mode_ = Mode::inCaller;
    sink->queued_ = 0;
  }
  pthread_mutex_unlock(&listMutex);
}

// At exit or when the library is unloaded, after the client's own exit
// functions: every sink still open writes out what it holds, ends its
// thread (whose code may be about to go) and closes its file. A pipe's
// command sees its input end with the process. The sinks stay, so a writer
// used later still finds its sink, and drops what it writes.
void FinishOpenSinks() {
  pthread_mutex_lock(&listMutex);
  for (OutputSink* sink = list; sink != nullptr; sink = sink->next_) {
    sink->HandFromCaller(false);
    sink->StopThread();
    if (sink->kind_ == OutputSink::Kind::file || sink->kind_ == OutputSink::Kind::device) {
      close(sink->descriptor_);
    }
    sink->finished_ = true;
  }
  pthread_mutex_unlock(&listMutex);
}

namespace {

__attribute__((destructor)) void FinishAtExit() { FinishOpenSinks(); }

}  // namespace

}  // namespace quastor
