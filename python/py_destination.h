// Where the RIB of a Python Ri object goes. The writer always opens a name
// it is given, and writes there as it writes any file; what the name is
// decides the rest:
// - a regular file (or a new one): a temporary file beside it, renamed to
//   the file's name only at a successful End, so that an export that fails
//   or is cut short never leaves a file that looks whole under that name;
// - any other file (a device, a FIFO): that file itself;
// - a command ("|command", or a renderer's name): a pipe into the command,
//   which this module starts itself, so that End can say how it ended;
// - a Python object with write() (a file object, io.BytesIO, sys.stdout,
//   which None stands for), and gzip output: an anonymous in-memory file,
//   whose bytes are handed on (compressed with zlib for gzip) as they
//   accumulate, at every WorldEnd and at End; no Python code runs while the
//   writer writes.
#ifndef QUASTOR_PYTHON_PY_DESTINATION_H
#define QUASTOR_PYTHON_PY_DESTINATION_H

#include <pybind11/pybind11.h>
#include <sys/types.h>  // pid_t, off_t

#include <cstddef>  // size_t
#include <memory>   // unique_ptr: the compressor
#include <string>

namespace quastor {
namespace python {

namespace py = pybind11;

class Destination {
 public:
  Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;
  ~Destination();

  // Makes ready the destination for name: None (sys.stdout as it is now),
  // a str, bytes or os.PathLike path, "|command", or an object with write().
  // gzip: None compresses a path ending in ".gz", True always, False never.
  // RiError, naming call, when it cannot be made ready.
  void Open(py::handle name, py::handle gzip, const char* call);
  // Where the writer is to write: a descriptor of this destination's own
  // (>= 0), handed to the writer with WriterOpened, or else the path in
  // WriterName. With a descriptor, WriterName is what the writer's messages
  // call the destination.
  int WriterDescriptor() const {
    if (writerDescriptor_ >= 0) return writerDescriptor_;
    return kind_ == Kind::command && collected_ < 0 ? sink_ : -1;
  }
  const std::string& WriterName() const { return writerName_; }
  // The destination as messages name it: "scene.rib" (quoted), to command
  // "cat", standard output, a BytesIO object.
  const std::string& Shown() const { return shown_; }
  bool IsCommand() const { return kind_ == Kind::command; }
  // Once the writer is open: the writer owns WriterDescriptor from then on.
  void WriterOpened();

  // Hands on what the writer has written so far, where the writer does not
  // write the destination itself; RiError naming call when that fails.
  void Deliver(const char* call);
  // Delivers when enough has accumulated; values is how many values the
  // latest statement held (large ones are looked at at once, others now
  // and then).
  void DeliverSometimes(size_t values, const char* call);
  // After the writer closed (whole: all of it reached WriterName): hands on
  // the rest, ends a compressed stream, closes, waits for a command and
  // renames a temporary file. RiError naming call, with the reason and the
  // errno, when any of it failed or the command ended badly; writeError is
  // the errno the writer's last flush gave (0: none known).
  void Finish(bool whole, int writeError, const char* call);
  // An export given up: nothing more is handed on, a temporary file is
  // removed, a command is waited for. Raises nothing.
  void Abandon();

 private:
  enum class Kind { none, file, special, command, object };
  void OpenPath(const std::string& path, bool gzip, const char* call);
  void OpenCommand(const std::string& command, const char* call);
  void OpenCollected(const char* call);
  // Writes size bytes at data to the final destination (compressing them
  // first for gzip); finish ends the compressed stream.
  void Hand(const char* data, size_t size, bool finish, const char* call);
  void HandOut(const char* data, size_t size, const char* call);
  // Waits for the command; "" or what went wrong.
  std::string WaitForCommand();
  void CloseDescriptors();

  Kind kind_ = Kind::none;
  std::string writerName_;
  // The descriptor the writer is to write into, until it is open: the
  // temporary file, or the in-memory file output is collected in (a
  // descriptor of its own, so that this one reads it while the writer
  // writes); -1 when it is sink_ (a command's pipe) or a path.
  int writerDescriptor_ = -1;
  std::string shown_;
  std::string commandText_;
  std::string finalPath_;
  std::string temporaryPath_;
  // The in-memory file the writer writes into, and how much of it is handed
  // on; -1 when the writer writes the destination itself.
  int collected_ = -1;
  off_t delivered_ = 0;
  unsigned calls_ = 0;
  // Where handed-on bytes go: a descriptor (a file, a command's pipe), or a
  // Python object's write().
  int sink_ = -1;
  py::object target_;
  py::object targetWrite_;
  bool textTarget_ = false;
  pid_t command_ = -1;
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
};

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_DESTINATION_H
