// Regular files written by a thread of their own while the writer formats.
#include "rib/file_stream.h"

#include <fcntl.h>     // open, O_CLOEXEC
#include <pthread.h>   // the writing thread, its lock and conditions
#include <signal.h>    // sigfillset: the thread takes no signal
#include <sys/stat.h>  // fstat, S_ISREG
#include <unistd.h>    // write, lseek64, close, getpid

#include <cerrno>   // errno, EINTR
#include <cstdlib>  // malloc, free, atexit
#include <cstring>  // memcpy, strerror
#include <new>      // nothrow

#include "rib/diagnostics.h"
#include "rib/output_buffer.h"  // streamBufferSize

namespace quastor {

namespace {

// Writes size bytes at data to descriptor; returns 0, or the errno of the
// write that failed.
int WriteAll(int descriptor, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(descriptor, data, size);
    if (written >= 0) {
      data += written;
      size -= static_cast<size_t>(written);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace

// The bytes handed over gather in fill_; a full fill_ trades places with
// flight_, whose bytes the thread then writes. Buffers several times the
// stream's let the thread write long runs and sleep between them, so that
// waking it is rare next to the formatting of a buffer.
constexpr size_t fileBufferSize = 4 * streamBufferSize;

class FileWriter {
 public:
  explicit FileWriter(int descriptor) : descriptor_(descriptor) {}
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // The stream's write function: the bytes are this writer's from now on,
  // size of them, or 0 with errno set once a write has failed.
  ssize_t Write(const char* data, size_t size);
  int Wait();
  // The stream's seek function, for ftell and fseek: the file's position
  // once every byte handed over is written.
  int Seek(off64_t* offset, int whence);
  // The stream's close function: ends the thread, closes the file, and
  // deletes this writer.
  int Close();

  // At exit: everything handed over is written, the threads ended, and
  // later writes are made in the caller's thread.
  static void FinishAll();

 private:
  enum class Mode { notStarted, threaded, inCaller };

  // Whether a thread of this process writes: after fork, the child has
  // none, and the bytes the parent's thread holds are the parent's to write.
  bool Threaded() {
    if (mode_ == Mode::threaded && getpid() != owner_) {
      Unlist();
      mode_ = Mode::inCaller;
      pending_ = 0;
    }
    return mode_ == Mode::threaded;
  }
  bool StartThread();
  // Waits for the thread to be idle, then gives it fill_; returns 0, or the
  // errno of a write that failed (fill_ is then dropped).
  int HandOver();
  // Writes fill_ in the caller's thread.
  int WriteFill();
  void StopThread();
  static void* Run(void* self);

  // The list of writers with a thread, for FinishAll.
  void Enlist();
  void Unlist();

  int descriptor_;
  Mode mode_ = Mode::notStarted;
  pid_t owner_ = 0;
  pthread_t thread_{};
  char* fill_ = nullptr;
  size_t filled_ = 0;
  // Guarded by mutex_: the bytes in flight_ still to be written (0: the
  // thread is idle), the first failure, and whether the thread is to end.
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t handedOver_ = PTHREAD_COND_INITIALIZER;
  pthread_cond_t written_ = PTHREAD_COND_INITIALIZER;
  char* flight_ = nullptr;
  size_t pending_ = 0;
  int error_ = 0;
  bool stop_ = false;
  // Guarded by listMutex.
  FileWriter* previous_ = nullptr;
  FileWriter* next_ = nullptr;

  static pthread_mutex_t listMutex;
  static FileWriter* list;
};

pthread_mutex_t FileWriter::listMutex = PTHREAD_MUTEX_INITIALIZER;
FileWriter* FileWriter::list = nullptr;

// Only the writer's own hand-overs of a full buffer are left to the thread;
// any other flush returns once its bytes are written, as a file's always did.
ssize_t FileWriter::Write(const char* data, size_t size) {
  if (mode_ == Mode::notStarted && writerIsFlushing && !StartThread()) mode_ = Mode::inCaller;
  int error = 0;
  if (!Threaded()) {
    if (error_ == 0 && filled_ > 0) error_ = WriteFill();
    if (error_ == 0) error_ = WriteAll(descriptor_, data, size);
    error = error_;
  } else {
    for (size_t done = 0; done < size;) {
      if (filled_ == fileBufferSize && (error = HandOver()) != 0) break;
      const size_t room = fileBufferSize - filled_;
      const size_t part = size - done < room ? size - done : room;
      std::memcpy(fill_ + filled_, data + done, part);
      filled_ += part;
      done += part;
    }
    if (error == 0 && !writerIsFlushing) error = Wait();
  }
  if (error == 0) return static_cast<ssize_t>(size);
  errno = error;
  return 0;
}

int FileWriter::HandOver() {
  pthread_mutex_lock(&mutex_);
  while (pending_ > 0) pthread_cond_wait(&written_, &mutex_);
  const int error = error_;
  if (error == 0 && filled_ > 0) {
    char* const written = flight_;
    flight_ = fill_;
    pending_ = filled_;
    fill_ = written;
    pthread_cond_signal(&handedOver_);
  }
  filled_ = 0;
  pthread_mutex_unlock(&mutex_);
  return error;
}

int FileWriter::WriteFill() {
  const int error = WriteAll(descriptor_, fill_, filled_);
  filled_ = 0;
  return error;
}

int FileWriter::Wait() {
  if (!Threaded()) {
    if (error_ == 0 && filled_ > 0) error_ = WriteFill();
    return error_;
  }
  const int failed = HandOver();
  if (failed != 0) return failed;
  pthread_mutex_lock(&mutex_);
  while (pending_ > 0) pthread_cond_wait(&written_, &mutex_);
  const int error = error_;
  pthread_mutex_unlock(&mutex_);
  return error;
}

int FileWriter::Seek(off64_t* offset, int whence) {
  const int error = Wait();
  if (error != 0) {
    errno = error;
    return -1;
  }
  const off64_t position = lseek64(descriptor_, *offset, whence);
  if (position < 0) return -1;
  *offset = position;
  return 0;
}

int FileWriter::Close() {
  StopThread();
  int error = Wait();  // what a child after fork still holds
  if (close(descriptor_) != 0 && error == 0) error = errno;
  std::free(fill_);
  std::free(flight_);
  delete this;
  if (error == 0) return 0;
  errno = error;
  return -1;
}

// The thread takes no signal, so every signal reaches the client's threads
// as it did before the file was opened, and it needs little stack: it only
// calls write. Without it, the file is written as any other, which is
// reported as every other shortage is.
bool FileWriter::StartThread() {
  fill_ = static_cast<char*>(std::malloc(fileBufferSize));
  flight_ = static_cast<char*>(std::malloc(fileBufferSize));
  pthread_attr_t attributes;
  if (fill_ == nullptr || flight_ == nullptr || pthread_attr_init(&attributes) != 0) {
    ReportWriterError("out of memory: the file is written without a thread of its own\n");
    return false;
  }
  pthread_attr_setstacksize(&attributes, 65536);
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  owner_ = getpid();
  Enlist();
  const int error = pthread_create(&thread_, &attributes, Run, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    Unlist();
    ReportWriterError("the file is written without a thread of its own: %s\n",
                      std::strerror(error));
    return false;
  }
  mode_ = Mode::threaded;
  return true;
}

// Everything handed over, fill_ included, is written first.
void FileWriter::StopThread() {
  if (!Threaded()) return;
  HandOver();
  pthread_mutex_lock(&mutex_);
  while (pending_ > 0) pthread_cond_wait(&written_, &mutex_);
  stop_ = true;
  pthread_cond_signal(&handedOver_);
  pthread_mutex_unlock(&mutex_);
  pthread_join(thread_, nullptr);
  Unlist();
  mode_ = Mode::inCaller;
}

void* FileWriter::Run(void* self) {
  FileWriter& writer = *static_cast<FileWriter*>(self);
  pthread_mutex_lock(&writer.mutex_);
  for (;;) {
    while (writer.pending_ == 0 && !writer.stop_) {
      pthread_cond_wait(&writer.handedOver_, &writer.mutex_);
    }
    if (writer.pending_ == 0) break;
    const size_t size = writer.pending_;
    pthread_mutex_unlock(&writer.mutex_);
    const int error = WriteAll(writer.descriptor_, writer.flight_, size);
    pthread_mutex_lock(&writer.mutex_);
    if (writer.error_ == 0) writer.error_ = error;
    writer.pending_ = 0;
    pthread_cond_signal(&writer.written_);
  }
  pthread_mutex_unlock(&writer.mutex_);
  return nullptr;
}

// The first writer with a thread registers FinishAll, which runs before the
// C library flushes the streams left open at exit.
void FileWriter::Enlist() {
  static const bool registered = std::atexit(FinishAll) == 0;
  (void)registered;
  pthread_mutex_lock(&listMutex);
  next_ = list;
  previous_ = nullptr;
  if (list != nullptr) list->previous_ = this;
  list = this;
  pthread_mutex_unlock(&listMutex);
}

void FileWriter::Unlist() {
  pthread_mutex_lock(&listMutex);
  if (previous_ != nullptr) {
    previous_->next_ = next_;
  } else {
    list = next_;
  }
  if (next_ != nullptr) next_->previous_ = previous_;
  pthread_mutex_unlock(&listMutex);
}

void FileWriter::FinishAll() {
  for (;;) {
    pthread_mutex_lock(&listMutex);
    FileWriter* writer = list;
    pthread_mutex_unlock(&listMutex);
    if (writer == nullptr) return;
    writer->StopThread();  // takes it off the list
  }
}

namespace {

ssize_t WriteFile(void* cookie, const char* data, size_t size) {
  return static_cast<FileWriter*>(cookie)->Write(data, size);
}

int SeekFile(void* cookie, off64_t* offset, int whence) {
  return static_cast<FileWriter*>(cookie)->Seek(offset, whence);
}

int CloseFile(void* cookie) { return static_cast<FileWriter*>(cookie)->Close(); }

}  // namespace

FILE* OpenFileStream(const char* path, FileWriter** writer) {
  *writer = nullptr;
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    FileWriter* fileWriter = new (std::nothrow) FileWriter(descriptor);
    if (fileWriter != nullptr) {
      cookie_io_functions_t functions{};
      functions.write = WriteFile;
      functions.seek = SeekFile;
      functions.close = CloseFile;
      FILE* stream = fopencookie(fileWriter, "w", functions);
      if (stream != nullptr) {
#if defined(__GLIBC__)
        stream->_fileno = descriptor;  // fileno gives the file, as for any file's stream
#endif
        *writer = fileWriter;
        return stream;
      }
      delete fileWriter;
    }
    ReportWriterError("out of memory: the file is written without a thread of its own\n");
  }
  FILE* stream = fdopen(descriptor, "wb");
  if (stream == nullptr) {
    const int error = errno;
    close(descriptor);
    errno = error;
  }
  return stream;
}

int WaitForWrites(FileWriter* writer) { return writer->Wait(); }

}  // namespace quastor
