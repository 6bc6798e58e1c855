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
  // Makes Data a copy of its own, so that nothing the object's owner does
  // later changes it: for the counts a statement is written by.
  void Own() {
    if (!held_) return;
    copy_.assign(data_, data_ + size_);
    Release();
    data_ = copy_.data();
  }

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

// The UTF-8 text of a str, or the bytes of a bytes object (taken as UTF-8
// text), valid while the object lives; TypeError for any other object,
// ValueError for a NUL character inside.
const char* TextOf(py::handle object, const std::string& what);

// text as it may stand in a message: a NUL character shown as \0, so that
// the message is not cut there on its way to Python.
std::string Shown(const std::string& text);

// A float within RtFloat's range, or ValueError naming what: a RIB reader
// reads every number written back as the same RtFloat, which infinities, NaN
// and magnitudes beyond the largest float would not be.
RtFloat CheckedFloat(double value, const std::string& what);

// A float argument of a method (an RtFloat, as the writer takes it): a
// Python float, int or anything with __float__ that is a real number.
// Refused as pybind11 refuses any argument of the wrong kind (TypeError)
// when it is no real number (str, complex); ValueError when it is not
// finite or beyond the range of a float.
// The range is checked by the method (CheckReal), so that the message names
// the call.
struct Real {
  RtFloat value = 0;
  double given = 0;
  bool tooLarge = false;  // an int beyond every double
  operator RtFloat() const { return value; }
};
bool LoadReal(py::handle source, bool convert, Real* out);
// ValueError naming what when real is not finite as a float.
void CheckReal(const Real& real, const std::string& what);

// The arguments a method reads itself, from any Python object, under the
// names of their types in help() and the stub: a parameter list, arrays of
// numbers or strings, a basis, a filter or error handler function, a
// procedural, a destination. Each only holds the object.
struct ArgumentObject {
  py::handle object;
  operator py::handle() const { return object; }
  PyObject* ptr() const { return object.ptr(); }
  bool is_none() const { return object.is_none(); }
};
struct ParamList : ArgumentObject {};
struct FloatArray : ArgumentObject {};
struct IntArray : ArgumentObject {};
struct StringArray : ArgumentObject {};
struct BasisArg : ArgumentObject {};
struct FilterArg : ArgumentObject {};
struct HandlerArg : ArgumentObject {};
struct ProceduralArg : ArgumentObject {};
struct DestinationArg : ArgumentObject {};
struct CallbackArg : ArgumentObject {};
struct OptionalBool : ArgumentObject {};
struct TextArg : ArgumentObject {};

}  // namespace python
}  // namespace quastor

namespace pybind11 {
namespace detail {

template <>
struct type_caster<quastor::python::Real> {
  PYBIND11_TYPE_CASTER(quastor::python::Real, const_name("float"));
  bool load(handle source, bool convert) {
    return quastor::python::LoadReal(source, convert, &value);
  }
  static handle cast(quastor::python::Real value, return_value_policy, handle) {
    return PyFloat_FromDouble(static_cast<double>(value.value));
  }
};

// Loads every object; the method reads and checks it.
#define QUASTOR_ARGUMENT_OBJECT(T, python_name)                                 \
  template <>                                                                   \
  struct type_caster<quastor::python::T> {                                      \
    PYBIND11_TYPE_CASTER(quastor::python::T, const_name(python_name));          \
    bool load(handle source, bool) {                                            \
      value.object = source;                                                    \
      return true;                                                              \
    }                                                                           \
    static handle cast(const quastor::python::T& v, return_value_policy, handle) { \
      return v.object.inc_ref();                                                \
    }                                                                           \
  };
QUASTOR_ARGUMENT_OBJECT(ParamList, "ParamList")
QUASTOR_ARGUMENT_OBJECT(FloatArray, "Floats")
QUASTOR_ARGUMENT_OBJECT(IntArray, "Integers")
QUASTOR_ARGUMENT_OBJECT(StringArray, "Strings")
QUASTOR_ARGUMENT_OBJECT(BasisArg, "BasisValue")
QUASTOR_ARGUMENT_OBJECT(FilterArg, "Filter")
QUASTOR_ARGUMENT_OBJECT(HandlerArg, "ErrorHandlerFunction")
QUASTOR_ARGUMENT_OBJECT(ProceduralArg, "ProceduralFunction")
QUASTOR_ARGUMENT_OBJECT(DestinationArg, "Destination")
QUASTOR_ARGUMENT_OBJECT(CallbackArg, "Optional[Callable[..., Any]]")
QUASTOR_ARGUMENT_OBJECT(OptionalBool, "Optional[bool]")
QUASTOR_ARGUMENT_OBJECT(TextArg, "Union[str, bytes]")
#undef QUASTOR_ARGUMENT_OBJECT

}  // namespace detail
}  // namespace pybind11

#endif  // QUASTOR_PYTHON_PY_VALUES_H
