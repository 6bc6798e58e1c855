#include "python/py_values.h"

#include <cstdint>      // uintptr_t, int64_t: alignment and integer items
#include <cstring>      // memcpy, strlen: buffer items, NUL characters
#include <limits>       // numeric_limits: the range of RtInt
#include <type_traits>  // is_same: the in-place kinds
#include <utility>      // move

namespace quastor {
namespace python {
namespace {

// Deepest nesting of sequences read, so that a list holding itself ends.
constexpr int maxNesting = 32;

std::string TypeNameOf(PyObject* object) { return Py_TYPE(object)->tp_name; }

// One item kind of the buffer protocol's struct-module formats: a single
// character after an optional byte-order mark. Only native byte order is
// read from memory; other orders go through the sequence protocol.
struct ItemFormat {
  char kind = 0;
  bool native = false;
};

ItemFormat ParseItemFormat(const char* format) {
  const bool littleEndian = PY_LITTLE_ENDIAN != 0;
  ItemFormat item;
  if (format == nullptr) format = "B";
  bool native = true;
  if (*format == '@' || *format == '=') {
    ++format;
  } else if (*format == '<') {
    native = littleEndian;
    ++format;
  } else if (*format == '>' || *format == '!') {
    native = !littleEndian;
    ++format;
  }
  if (format[0] == '\0' || format[1] != '\0') return item;
  item.kind = format[0];
  item.native = native;
  return item;
}

bool IsFloatKind(char kind) { return kind == 'f' || kind == 'd'; }
bool IsSignedKind(char kind) {
  return kind == 'b' || kind == 'h' || kind == 'i' || kind == 'l' || kind == 'q' || kind == 'n';
}
bool IsUnsignedKind(char kind) {
  return kind == 'B' || kind == 'H' || kind == 'I' || kind == 'L' || kind == 'Q' || kind == 'N' ||
         kind == '?';
}

// The item at p as a double, for float kinds of 4 or 8 bytes.
double FloatItem(const char* p, Py_ssize_t size) {
  if (size == 4) {
    float value;
    std::memcpy(&value, p, 4);
    return static_cast<double>(value);
  }
  double value;
  std::memcpy(&value, p, 8);
  return value;
}

// The integer item at p; unsigned items above INT64_MAX come out negative,
// which the range check of RtInt refuses as it should.
int64_t IntegerItem(const char* p, Py_ssize_t size, bool isSigned) {
  switch (size) {
    case 1: {
      uint8_t u;
      std::memcpy(&u, p, 1);
      return isSigned ? static_cast<int8_t>(u) : u;
    }
    case 2: {
      uint16_t u;
      std::memcpy(&u, p, 2);
      return isSigned ? static_cast<int16_t>(u) : u;
    }
    case 4: {
      uint32_t u;
      std::memcpy(&u, p, 4);
      return isSigned ? static_cast<int32_t>(u) : u;
    }
    default: {
      uint64_t u;
      std::memcpy(&u, p, 8);
      return static_cast<int64_t>(u);
    }
  }
}

RtInt CheckedInt(long long value, const std::string& what) {
  if (value < std::numeric_limits<RtInt>::min() || value > std::numeric_limits<RtInt>::max()) {
    throw py::value_error(what + ": " + std::to_string(value) + " does not fit a 32-bit integer");
  }
  return static_cast<RtInt>(value);
}

// Calls visit with the address of every item of view in C order.
template <typename Visit>
void ForEachItem(const Py_buffer& view, int dimension, const char* p, Visit& visit) {
  if (dimension == view.ndim) {
    visit(p);
    return;
  }
  for (Py_ssize_t i = 0; i < view.shape[dimension]; ++i) {
    ForEachItem(view, dimension + 1, p + i * view.strides[dimension], visit);
  }
}

// A number that is neither float nor int: numpy scalars, Fraction,
// Decimal. Sequences are never numbers here, though numpy arrays convert
// like one when they hold a single value.
bool IsOtherNumber(PyObject* object) {
  PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
  return number != nullptr && (number->nb_float != nullptr || number->nb_index != nullptr) &&
         !PySequence_Check(object);
}

// One number as a T, or false when object is not a number: floats, ints and
// anything that converts like them (numpy scalars, Fraction, Decimal).
bool ReadNumber(PyObject* object, RtFloat* out, const std::string& what) {
  if (PyUnicode_Check(object) || PyBytes_Check(object)) return false;
  if (PyFloat_Check(object)) {
    *out = static_cast<RtFloat>(PyFloat_AS_DOUBLE(object));
    return true;
  }
  if (PyLong_Check(object) || IsOtherNumber(object)) {
    double value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) {
      // Any other exception is the value's own (raised by its __float__).
      if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
      PyErr_Clear();
      throw py::value_error(what + ": a number too large for a float");
    }
    *out = static_cast<RtFloat>(value);
    return true;
  }
  return false;
}

bool ReadNumber(PyObject* object, RtInt* out, const std::string& what) {
  if (PyUnicode_Check(object) || PyBytes_Check(object)) return false;
  PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
  if (PyLong_Check(object) || (IsOtherNumber(object) && number->nb_index != nullptr)) {
    int overflow = 0;
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(object));
    if (!index) throw py::error_already_set();
    long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0) throw py::value_error(what + ": an integer does not fit 32 bits");
    *out = CheckedInt(value, what);
    return true;
  }
  if (PyFloat_Check(object) || IsOtherNumber(object)) {
    throw py::type_error(what + ": integers expected, not " + TypeNameOf(object));
  }
  return false;
}

template <typename T>
void AppendItems(PyObject* object, std::vector<T>& out, const std::string& what, int depth) {
  T number;
  if (ReadNumber(object, &number, what)) {
    out.push_back(number);
    return;
  }
  if (PyUnicode_Check(object) || PyBytes_Check(object)) {
    throw py::type_error(what + ": numbers expected, not " + TypeNameOf(object));
  }
  if (depth >= maxNesting) throw py::type_error(what + ": sequences nested too deeply");
  if (PyObject_CheckBuffer(object)) {
    Values<T> inner;
    if (inner.ReadBuffer(object, what)) {
      out.insert(out.end(), inner.Data(), inner.Data() + inner.Size());
      return;
    }
  }
  py::object sequence = py::reinterpret_steal<py::object>(PySequence_Fast(object, ""));
  if (!sequence) {
    PyErr_Clear();
    throw py::type_error(what + ": numbers or a sequence of them expected, not " +
                         TypeNameOf(object));
  }
  // The size is read again each time: converting an item may run Python
  // code, which could change the list.
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(sequence.ptr()); ++i) {
    py::object item =
        py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(sequence.ptr(), i));
    AppendItems(item.ptr(), out, what, depth + 1);
  }
}

}  // namespace

template <typename T>
void Values<T>::Release() {
  if (held_) PyBuffer_Release(&view_);
  held_ = false;
}

// Reads a buffer of native numbers: in place when it already is what the
// writer reads, else item by item. False when the buffer cannot be read
// this way (another byte order, a struct format); the caller then takes the
// object as a sequence.
template <typename T>
bool Values<T>::ReadBuffer(PyObject* object, const std::string& what) {
  if (PyObject_GetBuffer(object, &view_, PyBUF_RECORDS_RO) != 0) {
    PyErr_Clear();
    return false;
  }
  held_ = true;
  const ItemFormat item = ParseItemFormat(view_.format);
  const Py_ssize_t size = view_.itemsize;
  const bool isFloat = IsFloatKind(item.kind) && (size == 4 || size == 8);
  const bool isInteger = (IsSignedKind(item.kind) || IsUnsignedKind(item.kind)) &&
                         (size == 1 || size == 2 || size == 4 || size == 8);
  if (!item.native || (!isFloat && !isInteger)) {
    Release();
    return false;
  }
  if (std::is_same<T, RtInt>::value && isFloat) {
    Release();
    throw py::type_error(what + ": integers expected, not an array of floats");
  }
  const size_t count = size > 0 ? static_cast<size_t>(view_.len / size) : 0;
  const bool sameKind =
      std::is_same<T, RtFloat>::value ? item.kind == 'f' : IsSignedKind(item.kind);
  const bool aligned = reinterpret_cast<uintptr_t>(view_.buf) % alignof(T) == 0;
  if (sameKind && size == static_cast<Py_ssize_t>(sizeof(T)) && aligned &&
      PyBuffer_IsContiguous(&view_, 'C')) {
    data_ = static_cast<const T*>(view_.buf);
    size_ = count;
    return true;
  }
  copy_.clear();
  copy_.reserve(count);
  const bool isSigned = IsSignedKind(item.kind);
  auto visit = [&](const char* p) {
    if (isFloat) {
      copy_.push_back(static_cast<T>(FloatItem(p, size)));
    } else if (std::is_same<T, RtInt>::value) {
      copy_.push_back(static_cast<T>(CheckedInt(IntegerItem(p, size, isSigned), what)));
    } else {
      copy_.push_back(static_cast<T>(IntegerItem(p, size, isSigned)));
    }
  };
  try {
    ForEachItem(view_, 0, static_cast<const char*>(view_.buf), visit);
  } catch (...) {
    Release();
    throw;
  }
  Release();
  data_ = copy_.data();
  size_ = copy_.size();
  return true;
}

template <typename T>
void Values<T>::Read(py::handle object, const std::string& what) {
  Release();
  data_ = nullptr;
  size_ = 0;
  if (PyObject_CheckBuffer(object.ptr()) && !PyBytes_Check(object.ptr()) &&
      ReadBuffer(object.ptr(), what)) {
    return;
  }
  copy_.clear();
  AppendItems(object.ptr(), copy_, what, 0);
  data_ = copy_.data();
  size_ = copy_.size();
}

template class Values<RtFloat>;
template class Values<RtInt>;

const char* Token(const std::string& text, const char* call) {
  if (text.find('\0') != std::string::npos) {
    throw py::value_error(std::string(call) + ": \"" + text.c_str() +
                          "...\" holds a NUL character");
  }
  return text.c_str();
}

const char* TextOf(py::handle object, const std::string& what) {
  if (!PyUnicode_Check(object.ptr())) {
    throw py::type_error(what + ": a str expected, not " + TypeNameOf(object.ptr()));
  }
  Py_ssize_t length = 0;
  const char* text = PyUnicode_AsUTF8AndSize(object.ptr(), &length);
  if (text == nullptr) throw py::error_already_set();
  if (std::strlen(text) != static_cast<size_t>(length)) {
    throw py::value_error(what + ": the text holds a NUL character");
  }
  return text;
}

void Strings::Read(py::handle object, const std::string& what) {
  kept_.clear();
  pointers_.clear();
  if (PyUnicode_Check(object.ptr())) {
    kept_.push_back(py::reinterpret_borrow<py::object>(object));
    pointers_.push_back(TextOf(object, what));
    return;
  }
  py::object sequence = py::reinterpret_steal<py::object>(PySequence_Fast(object.ptr(), ""));
  if (!sequence) {
    PyErr_Clear();
    throw py::type_error(what + ": a str or a sequence of str expected, not " +
                         TypeNameOf(object.ptr()));
  }
  Py_ssize_t n = PySequence_Fast_GET_SIZE(sequence.ptr());
  for (Py_ssize_t i = 0; i < n; ++i) {
    py::object item =
        py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(sequence.ptr(), i));
    pointers_.push_back(TextOf(item, what));
    kept_.push_back(std::move(item));
  }
}

}  // namespace python
}  // namespace quastor
