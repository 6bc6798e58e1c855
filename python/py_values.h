// Python values as the C arrays the writer reads: numbers from scalars,
// sequences, nested sequences and buffers (array.array, numpy arrays), and
// strings from str objects. Every array knows its length, so the writer is
// only ever handed as many values as were given.
#ifndef QUASTOR_PYTHON_PY_VALUES_H
#define QUASTOR_PYTHON_PY_VALUES_H

#include <pybind11/pybind11.h>

#include <cstddef>  // size_t
#include <string>
#include <vector>

#include "ri/ri.h"

namespace quastor {
namespace python {

namespace py = pybind11;

// A read-only run of Ts taken from one Python object: the object's own
// memory when its buffer holds contiguous, aligned, native Ts (a float32
// numpy array for RtFloat, an int32 one for RtInt), else a converted copy.
// Keeps the object's buffer until destroyed. Neither copied nor moved, so
// the pointer handed to the writer stays valid.
template <typename T>
class Values {
 public:
  Values() = default;
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;
  ~Values() { Release(); }

  T* Data() const { return const_cast<T*>(data_); }
  size_t Size() const { return size_; }
  // True when Data points into the object's own memory.
  bool Borrowed() const { return held_; }

  // Reads object, replacing what was read before. what names the value in
  // messages. Throws TypeError for values of another kind (strings, or
  // floats where integers are expected), OverflowError for an integer
  // outside RtInt.
  void Read(py::handle object, const std::string& what);
  // Reads object through its buffer, if it has one of native numbers; false
  // when it must be read as a sequence instead (another byte order, a
  // struct format).
  bool ReadBuffer(PyObject* object, const std::string& what);

 private:
  void Release();

  Py_buffer view_{};
  bool held_ = false;
  std::vector<T> copy_;
  const T* data_ = nullptr;
  size_t size_ = 0;
};

// Strings from a str or a sequence of str, as C strings that live as long as
// this object; a str holding a NUL character is refused with ValueError,
// since the writer would cut it there.
class Strings {
 public:
  void Read(py::handle object, const std::string& what);
  RtString* Data() { return pointers_.data(); }
  size_t Size() const { return pointers_.size(); }

 private:
  std::vector<py::object> kept_;
  std::vector<RtString> pointers_;
};

// text as a C string for the writer, or ValueError naming call when it
// holds a NUL character, where the writer would cut it.
const char* Token(const std::string& text, const char* call);

// The UTF-8 text of a str, valid while the str lives; TypeError for any
// other object, ValueError for a NUL character inside.
const char* TextOf(py::handle object, const std::string& what);

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_VALUES_H
