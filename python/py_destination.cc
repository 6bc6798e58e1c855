/*
 * Carries a writer's output to a Python object, a file or a shell command, with gzip compression
 * on the way if asked. Open picks the route and sets a descriptor or a name for the writer;
 * WriterOpened must follow once the writer has taken it, as that passes on ownership. Where this
 * class does the writing itself, output collects in a memory file, from which DeliverSometimes and
 * Finish move it through Deliver, Hand and HandOut. Finish completes the output and reports the
 * first failure or how the command ended; Abandon drops everything and can be called in any state.
 */
#include "python/py_destination.h"

#include <fcntl.h>      // open, O_*: temporary files
#include <limits.h>     // PATH_MAX
#include <signal.h>     // sigset_t, SIGPIPE: a command's signals
#include <spawn.h>      // posix_spawn: commands
#include <sys/mman.h>   // memfd_create: collected output
#include <sys/stat.h>   // stat, fstat, fchmod, umask
#include <sys/wait.h>   // waitpid
#include <unistd.h>     // close, pread, write, unlink, rename
#include <zlib.h>       // deflate: gzip output

#include <cerrno>    // errno, EINTR
#include <cstdlib>   // realpath
#include <cstring>   // strerror, strsignal
#include <string>
#include <vector>

#include "python/py_ri.h"            // RiError
#include "symtab/standard_names.h"  // IsRendererName

extern char** environ;

namespace quastor {
namespace python {
namespace {

// Collected output is handed on once this much waits, and looked at every
// so many calls (or at once after a large statement).
constexpr off_t deliverAbove = 1 << 20;
constexpr unsigned callsBetweenLooks = 4096;
// Bounds both the pieces read from the memory file and the buffer deflate fills, so their sizes
// fit zlib's uInt counters.
constexpr size_t chunk = 1 << 20;

// Zero means there is no system reason to add, so the message stays as it is.
std::string Reason(int error) { return error != 0 ? std::string(": ") + std::strerror(error) : ""; }

[[noreturn]] void Fail(const std::string& message, int error) {
  throw RiError(message + Reason(error), error);
}

int RetryClose(int descriptor) {
  // A close interrupted by a signal has closed the descriptor on Linux.
  return close(descriptor) == 0 || errno == EINTR ? 0 : -1;
}

}  // namespace

// Owns the zlib state. The started flag is set only after deflateInit2 succeeds, so the destructor
// ends only a stream that was really begun.
struct Destination::Compressor {
  z_stream stream{};
  bool started = false;
  ~Compressor() {
    if (started) deflateEnd(&stream);
  }
};

Destination::Destination() = default;
// An output that never reached Finish leaves no temporary file, open descriptor or unreaped
// command behind.
Destination::~Destination() { Abandon(); }

// Decides between three routes in this order: object, command, path. Whatever an earlier Open left
// is abandoned first, so one Destination can be used again.
void Destination::Open(py::handle name, py::handle gzip, const char* call) {
  Abandon();
  kind_ = Kind::none;
  delivered_ = 0;
  calls_ = 0;
  bool compress = false;
  // True when the caller gave gzip outright. The .gz suffix is then not consulted, so gzip=False
  // writes plain data even to "a.gz".
  bool byName = !gzip.is_none();
  if (byName) {
    if (!PyBool_Check(gzip.ptr())) {
      throw py::type_error(std::string(call) + ": gzip must be True, False or None, not " +
                           Py_TYPE(gzip.ptr())->tp_name);
    }
    compress = gzip.ptr() == Py_True;
  }
  // Strings and bytes are names whatever attributes they have, and an object with both write() and
  // __fspath__() counts as a path.
  if (name.is_none() || (!PyUnicode_Check(name.ptr()) && !PyBytes_Check(name.ptr()) &&
                         py::hasattr(name, "write") && !py::hasattr(name, "__fspath__"))) {
    target_ = name.is_none() ? py::module_::import("sys").attr("stdout")
                             : py::reinterpret_borrow<py::object>(name);
    if (target_.is_none()) Fail(std::string(call) + ": sys.stdout is None", 0);
    targetWrite_ = target_.attr("write");
    py::object io = py::module_::import("io");
    textTarget_ = py::isinstance(target_, io.attr("TextIOBase"));
    // A text stream with a binary buffer below (sys.stdout) gets the bytes
    // there, after what was printed to it so far.
    if (textTarget_ && py::hasattr(target_, "buffer")) {
      target_.attr("flush")();
      target_ = target_.attr("buffer");
      targetWrite_ = target_.attr("write");
      textTarget_ = false;
    }
    shown_ = name.is_none() ? "standard output"
                            : std::string("a ") + Py_TYPE(name.ptr())->tp_name + " object";
    kind_ = Kind::object;
    writerName_ = shown_;
    if (compress) compressor_.reset(new Compressor);
    OpenCollected(call);
    return;
  }
  py::object path = py::reinterpret_steal<py::object>(PyOS_FSPath(name.ptr()));
  // PyOS_FSPath has left a Python error set; it is cleared so that the fuller message below takes
  // its place.
  if (!path) {
    PyErr_Clear();
    throw py::type_error(std::string(call) +
                         ": the destination is None, a path (str, bytes, os.PathLike), "
                         "\"|command\" or an object with write(), not " +
                         Py_TYPE(name.ptr())->tp_name);
  }
  // Only a str or bytes can name a command. A path object for "|x" means a file of that name.
  const bool plain = PyUnicode_Check(name.ptr()) || PyBytes_Check(name.ptr());
  if (PyUnicode_Check(path.ptr())) {
    path = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(path.ptr()));
    if (!path) throw py::error_already_set();
  }
  std::string text(PyBytes_AS_STRING(path.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(path.ptr())));
  // The system calls take C strings and would stop at the NUL, opening a shorter name than the one
  // given.
  if (text.find('\0') != std::string::npos) {
    throw py::value_error(std::string(call) + ": the destination holds a NUL character");
  }
  if (text.empty()) throw py::value_error(std::string(call) + ": the destination is empty");
  // "|cat -n" runs "cat -n", while a renderer name is run as it stands. Here gzip applies only
  // when given as True, since the suffix is looked at further down.
  if (plain && (text[0] == '|' || quastor::IsRendererName(text.c_str()))) {
    OpenCommand(text[0] == '|' ? text.substr(1) : text, call);
    if (compress) {
      compressor_.reset(new Compressor);
      OpenCollected(call);
    }
    return;
  }
  // Needs something before the suffix: "a.gz" has length 4 and is compressed, ".gz" has length 3
  // and is not.
  if (!byName) compress = text.size() > 3 && text.compare(text.size() - 3, 3, ".gz") == 0;
  OpenPath(text, compress, call);
}

// Regular and not yet existing files are written to a temporary file that Finish renames, so a
// reader of the path does not see half an output. Devices, pipes and the like cannot be replaced
// that way and are written in place.
void Destination::OpenPath(const std::string& path, bool gzip, const char* call) {
  shown_ = "\"" + path + "\"";
  // Absolute, so that End renames the file where Begin meant it whatever the
  // working directory is by then.
  finalPath_ = path;
  char working[PATH_MAX];
  if (path[0] != '/' && getcwd(working, sizeof working) != nullptr) {
    finalPath_ = std::string(working) + "/" + path;
  }
  struct stat status;
  // Stays true when stat fails, so a file that does not exist yet is made like a regular one.
  bool regular = true;
  if (stat(path.c_str(), &status) == 0) {
    regular = S_ISREG(status.st_mode);
    char resolved[PATH_MAX];
    // Links are resolved, so the rename replaces the file a symbolic link points to and leaves the
    // link itself in place.
    if (regular && realpath(path.c_str(), resolved) != nullptr) finalPath_ = resolved;
  }
  kind_ = regular ? Kind::file : Kind::special;
  if (regular) {
    // Beside the file, so that the rename stays within one file system; made
    // with the mode a new file gets (the umask applied by open), or the one
    // the file has.
    const size_t slash = finalPath_.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : finalPath_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
    int descriptor = -1;
    for (unsigned attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
      // For "/a/x.rib", process 1234 and an address ending in 04711 this gives
      // "/a/.x.rib.1234-4711.part", then 4712 if that is taken. O_EXCL makes open refuse an
      // existing file instead of sharing it.
      temporaryPath_ = directory + "." + base + "." + std::to_string(getpid()) + "-" +
                       std::to_string(reinterpret_cast<uintptr_t>(this) % 100000 + attempt) +
                       ".part";
      descriptor = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (descriptor < 0) {
      // Kept before access, which may set errno anew.
      const int error = errno;
      temporaryPath_.clear();
      // A directory that takes no new file may still hold a writable one.
      if (access(path.c_str(), W_OK) != 0 || (error != EACCES && error != EROFS)) {
        kind_ = Kind::none;
        Fail(std::string(call) + ": cannot open \"" + path + "\"", error);
      }
      // Written in place from here on: with temporaryPath_ empty and this kind, Finish neither
      // renames nor removes anything.
      kind_ = Kind::special;
    } else {
      // The mask keeps the permission, set-id and sticky bits and drops the file type.
      if (stat(finalPath_.c_str(), &status) == 0) fchmod(descriptor, status.st_mode & 07777);
      // The writer writes the file this open made, never whatever the name
      // might point to by the time it opened it again.
      if (gzip) {
        // With gzip the compressed data goes into the file from here, and the writer gets the
        // memory file instead.
        sink_ = descriptor;
      } else {
        writerDescriptor_ = descriptor;
      }
    }
  }
  writerName_ = path;
  if (gzip) {
    // No temporary file was made, so the destination itself is opened and truncated.
    if (sink_ < 0) {
      sink_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (sink_ < 0) {
        kind_ = Kind::none;
        Fail(std::string(call) + ": cannot open \"" + path + "\"", errno);
      }
    }
    compressor_.reset(new Compressor);
    OpenCollected(call);
  }
}

// Starts the command under sh with the read end of a new pipe as its standard input; the write end
// stays in sink_.
void Destination::OpenCommand(const std::string& command, const char* call) {
  shown_ = "to command \"" + command + "\"";
  commandText_ = command;
  int ends[2];
  // Close-on-exec keeps the write end out of the command. If it held a copy, it would never see
  // the end of its own input. The copy dup2 puts on descriptor 0 does not carry the flag.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Fail(std::string(call) + ": cannot open a pipe to \"" + command + "\"", errno);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  // The interpreter ignores SIGPIPE; the command gets it at its default, as
  // a shell would start it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child;
  // posix_spawn returns the error number instead of setting errno.
  int error = posix_spawn(&child, "/bin/sh", &actions, &attributes,
                          const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // With the read end closed here, a write after the command has gone fails with EPIPE instead of
  // filling a pipe nobody reads.
  RetryClose(ends[0]);
  if (error != 0) {
    RetryClose(ends[1]);
    Fail(std::string(call) + ": cannot open a pipe to \"" + command + "\"", error);
  }
  kind_ = Kind::command;
  command_ = child;
  sink_ = ends[1];
  writerName_ = "|" + command;
}

// Makes the memory file and, if a compressor was set before the call, starts it. On failure errno
// is saved first, because Abandon makes system calls of its own.
void Destination::OpenCollected(const char* call) {
  collected_ = memfd_create("quastor-rib", MFD_CLOEXEC);
  if (collected_ < 0) {
    const int error = errno;
    Abandon();
    Fail(std::string(call) + ": cannot make the memory file output is collected in", error);
  }
  // The writer gets a descriptor of its own to close, while collected_ stays open for reading.
  // Both share one file position, which is why Deliver reads with pread: a plain read would move
  // the place the writer writes at.
  writerDescriptor_ = fcntl(collected_, F_DUPFD_CLOEXEC, 0);
  if (writerDescriptor_ < 0) {
    const int error = errno;
    Abandon();
    Fail(std::string(call) + ": cannot make the memory file output is collected in", error);
  }
  if (compressor_ != nullptr) {
    // windowBits 15 + 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&compressor_->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      Abandon();
      Fail(std::string(call) + ": cannot start the gzip compression", ENOMEM);
    }
    compressor_->started = true;
  }
}

// Gives up ownership of what the writer took, so that it is not closed a second time here, when
// the number may already belong to another file. With compression sink_ stays, as Hand still
// writes to it.
void Destination::WriterOpened() {
  // Without compression the writer writes a command's pipe itself; the
  // command sees the end of its input once the writer closes it.
  if (writerDescriptor_ >= 0) {
    writerDescriptor_ = -1;
  } else if (kind_ == Kind::command && collected_ < 0) {
    sink_ = -1;
  }
}

void Destination::HandOut(const char* data, size_t size, const char* call) {
  if (size == 0) return;
  if (sink_ >= 0) {
    while (size > 0) {
      ssize_t written = write(sink_, data, size);
      if (written < 0) {
        // Interrupted before anything was written, so the same bytes are tried again.
        if (errno == EINTR) continue;
        Fail(std::string(call) + ": writing " + shown_ + " failed", errno);
      }
      data += written;
      size -= static_cast<size_t>(written);
    }
    return;
  }
  if (textTarget_) {
    py::object text = py::reinterpret_steal<py::object>(
        PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(size), "surrogateescape"));
    if (!text) throw py::error_already_set();
    targetWrite_(text);
    return;
  }
  // A raw file object may take part of what it is given.
  while (size > 0) {
    py::object written =
        targetWrite_(py::memoryview::from_memory(data, static_cast<py::ssize_t>(size)));
    // A write() that returns no integer, such as None, is taken to have accepted everything.
    size_t count = size;
    if (PyLong_Check(written.ptr())) {
      count = written.cast<size_t>();
      if (count == 0 || count > size) {
        Fail(std::string(call) + ": writing " + shown_ + " failed: write() took " +
                 std::to_string(count) + " of " + std::to_string(size) + " bytes",
             0);
      }
    }
    data += count;
    size -= count;
  }
}

// Passes data on as it is, or through deflate when compressing. With finish set it also drains
// what zlib still holds and writes the gzip trailer, so that call must be the last.
void Destination::Hand(const char* data, size_t size, bool finish, const char* call) {
  if (compressor_ == nullptr) {
    HandOut(data, size, call);
    return;
  }
  z_stream& stream = compressor_->stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  stream.avail_in = static_cast<uInt>(size);
  std::vector<char> out(chunk);
  int status;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    status = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
    // A full output buffer means more may be waiting, so the loop goes round again; when
    // finishing, it runs until zlib reports the end of the stream.
    HandOut(out.data(), out.size() - stream.avail_out, call);
  } while (stream.avail_out == 0 || (finish && status != Z_STREAM_END));
}

// Moves all that was collected up to the fstat, in pieces of at most one chunk. delivered_
// advances only after Hand has returned.
void Destination::Deliver(const char* call) {
  if (collected_ < 0) return;
  struct stat status;
  if (fstat(collected_, &status) != 0) Fail(std::string(call) + ": reading collected output", errno);
  std::vector<char> buffer;
  while (delivered_ < status.st_size) {
    const size_t size = static_cast<size_t>(std::min<off_t>(status.st_size - delivered_, chunk));
    buffer.resize(size);
    ssize_t got = pread(collected_, buffer.data(), size, delivered_);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) Fail(std::string(call) + ": reading collected output failed", got < 0 ? errno : 0);
    Hand(buffer.data(), static_cast<size_t>(got), false, call);
    // The pages handed on are given back; the file keeps its size, so the
    // writer goes on writing where it was.
    const off_t start = delivered_ & ~static_cast<off_t>(4095);
    delivered_ += got;
    const off_t end = delivered_ & ~static_cast<off_t>(4095);
    if (end > start) {
      fallocate(collected_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, start, end - start);
    }
  }
}

// Keeps the memory file from growing without a system call for each statement. A call with 65536
// values or more looks at once; smaller ones are counted, and the 4096th looks. A failed fstat is
// passed over here, since Deliver reports it.
void Destination::DeliverSometimes(size_t values, const char* call) {
  if (collected_ < 0) return;
  if (values < (1 << 16) && ++calls_ < callsBetweenLooks) return;
  calls_ = 0;
  struct stat status;
  if (fstat(collected_, &status) == 0 && status.st_size - delivered_ >= deliverAbove) {
    Deliver(call);
  }
}

// Returns an empty string if the command ended well or there is none, otherwise words that follow
// its name, such as "ended with exit status 3". The pipe's write end must be closed before, or a
// command reading to the end of its input never ends.
std::string Destination::WaitForCommand() {
  if (command_ < 0) return "";
  int status = 0;
  pid_t ended;
  {
    // Other Python threads can run while the command finishes.
    py::gil_scoped_release released;
    do {
      ended = waitpid(command_, &status, 0);
    } while (ended < 0 && errno == EINTR);
  }
  // The process is reaped, so its number may be used again and must not be waited for twice.
  command_ = -1;
  if (ended < 0) return std::string("waiting for it failed") + Reason(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return "ended with exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  return "";
}

// Each descriptor is set to -1 once closed, so calling this again does nothing.
void Destination::CloseDescriptors() {
  if (writerDescriptor_ >= 0) RetryClose(writerDescriptor_);
  writerDescriptor_ = -1;
  if (collected_ >= 0) RetryClose(collected_);
  collected_ = -1;
  if (sink_ >= 0) RetryClose(sink_);
  sink_ = -1;
}

// The order matters: deliver the rest, close the sink, wait for the command, then rename. The
// error is thrown last, when the state is already reset.
void Destination::Finish(bool whole, int writeError, const char* call) {
  std::string failure;
  int error = 0;
  if (!whole) {
    failure = "writing " + shown_ + " failed" + Reason(writeError);
    error = writeError;
  } else {
    try {
      if (collected_ >= 0) {
        Deliver(call);
        // Comes after the last data, because the trailer holds the checksum and length of all of
        // it.
        if (compressor_ != nullptr) Hand(nullptr, 0, true, call);
      }
      if (target_ && py::hasattr(target_, "flush")) target_.attr("flush")();
    } catch (...) {
      Abandon();
      throw;
    }
  }
  // A close can report a write error that was held back, so it counts as a failure unless an
  // earlier one is known. For a command it also ends its input, which the wait below relies on.
  if (sink_ >= 0 && RetryClose(sink_) != 0 && failure.empty()) {
    failure = "writing " + shown_ + " failed" + Reason(errno);
    error = errno;
  }
  sink_ = -1;
  if (collected_ >= 0) RetryClose(collected_);
  collected_ = -1;
  compressor_.reset();
  target_ = py::object();
  targetWrite_ = py::object();
  if (kind_ == Kind::command) {
    // How the command ended comes first: a command that ended early is why
    // writing into its pipe failed.
    const std::string ended = WaitForCommand();
    if (!ended.empty()) {
      failure = "the command \"" + commandText_ + "\" " + ended;
      error = 0;
    }
  }
  if (kind_ == Kind::file && !temporaryPath_.empty()) {
    // Only a complete output replaces the old file; after any failure the temporary file goes and
    // the old file stays as it was.
    if (failure.empty() && rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
      error = errno;
      failure = "writing " + shown_ + " failed: renaming the finished file into place" +
                Reason(error);
    }
    if (!failure.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
  kind_ = Kind::none;
  if (!failure.empty()) throw RiError(std::string(call) + ": " + failure, error);
}

void Destination::Abandon() {
  compressor_.reset();
  if (target_ || targetWrite_) {
    target_ = py::object();
    targetWrite_ = py::object();
  }
  // Before the wait, since a command still reading its pipe would otherwise keep waitpid from
  // returning.
  CloseDescriptors();
  if (command_ >= 0) {
    auto wait = [this] {
      int status;
      while (waitpid(command_, &status, 0) < 0 && errno == EINTR) {
      }
    };
    // gil_scoped_release needs the lock to be held, so a thread without it waits directly.
    if (PyGILState_Check()) {
      py::gil_scoped_release released;
      wait();
    } else {
      wait();
    }
    command_ = -1;
  }
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
  kind_ = Kind::none;
}

}  // namespace python
}  // namespace quastor
