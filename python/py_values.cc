#include "python/py_values.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // the finiteness check, four values an instruction
#endif

#include <cmath>        // isfinite: floats a reader reads back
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

// The integer item at p; an unsigned 8-byte item above INT64_MAX is read by
// LargeUnsignedItem instead.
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

// Whether the item at p is an unsigned 8-byte one above INT64_MAX, which
// IntegerItem cannot hold; *value is then the item.
bool LargeUnsignedItem(const char* p, Py_ssize_t size, bool isSigned, uint64_t* value) {
  if (isSigned || size != 8) return false;
  std::memcpy(value, p, 8);
  return *value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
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

// Whether a number is complex and not real: complex itself and numpy's
// complex scalars, whose conversion to float would drop the imaginary part.
// (numpy registers its scalars with the numbers module; Decimal is a number
// of no kind there and stays readable.)
bool IsComplexNumber(PyObject* object) {
  if (PyComplex_Check(object)) return true;
  static PyObject* complexKind = nullptr;
  static PyObject* realKind = nullptr;
  if (complexKind == nullptr) {
    py::module_ numbers = py::module_::import("numbers");
    complexKind = py::object(numbers.attr("Complex")).release().ptr();
    realKind = py::object(numbers.attr("Real")).release().ptr();
  }
  int complex = PyObject_IsInstance(object, complexKind);
  if (complex < 0) throw py::error_already_set();
  if (complex == 0) return false;
  int real = PyObject_IsInstance(object, realKind);
  if (real < 0) throw py::error_already_set();
  return real == 0;
}

// A number (an int, or what converts like a float) as a double; raises
// ValueError for an int too large for any float and passes on any exception
// the value's own __float__ raises.
double DoubleOf(PyObject* object, const std::string& what) {
  double value = PyFloat_AsDouble(object);
  if (value == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    PyErr_Clear();
    throw py::value_error(what + ": a number too large for a float");
  }
  return value;
}

// One number as a T, or false when object is not a number: floats, ints and
// anything that converts like them (numpy scalars, Fraction, Decimal).
bool ReadNumber(PyObject* object, RtFloat* out, const std::string& what) {
  if (PyUnicode_Check(object) || PyBytes_Check(object)) return false;
  if (PyFloat_Check(object) && !PyComplex_Check(object)) {
    *out = CheckedFloat(PyFloat_AS_DOUBLE(object), what);
    return true;
  }
  if (PyComplex_Check(object) || (IsOtherNumber(object) && IsComplexNumber(object))) {
    throw py::type_error(what + ": real numbers expected, not " + TypeNameOf(object));
  }
  if (PyLong_Check(object) || IsOtherNumber(object)) {
    *out = CheckedFloat(DoubleOf(object, what), what);
    return true;
  }
  return false;
}

bool ReadNumber(PyObject* object, RtInt* out, const std::string& what) {
  if (PyUnicode_Check(object) || PyBytes_Check(object)) return false;
  if (PyComplex_Check(object)) {
    throw py::type_error(what + ": integers expected, not " + TypeNameOf(object));
  }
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

// Whether object gives items in an order of its own: an iterable, except
// the unordered containers (a set's order is that of its hashes).
bool IsIterable(PyObject* object) {
  return Py_TYPE(object)->tp_iter != nullptr || PySequence_Check(object);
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
  if (PyAnySet_Check(object) || PyDict_Check(object) || !IsIterable(object)) {
    throw py::type_error(what + ": numbers or a sequence of them expected, not " +
                         TypeNameOf(object));
  }
  // Any exception raised while the items are taken (by a generator, by
  // __getitem__, Ctrl-C) is the caller's to see as it was raised.
  py::object sequence = py::reinterpret_steal<py::object>(PySequence_Fast(object, ""));
  if (!sequence) throw py::error_already_set();
  // The size is read again each time: converting an item may run Python
  // code, which could change the list.
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(sequence.ptr()); ++i) {
    py::object item =
        py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(sequence.ptr(), i));
    AppendItems(item.ptr(), out, what, depth + 1);
  }
}

// Refuses an array of floats read in place that holds an infinity or a NaN:
// the exponent bits all set. One pass over the bits, which the compiler
// vectorises; the offending value is looked for only when there is one.
void RequireFinite(const RtFloat* data, size_t size, const std::string& what) {
  // One pass over an array the writer reads right after: sixteen values a
  // step, so that it goes at the speed of memory rather than of a loop
  // the compiler leaves scalar.
  uint32_t any = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  __m128i found = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    for (size_t k = 0; k < 16; k += 4) {
      const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k));
      found = _mm_or_si128(found, _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
    }
  }
  any = static_cast<uint32_t>(_mm_movemask_epi8(found));
#endif
  for (; i < size; ++i) {
    uint32_t bits;
    std::memcpy(&bits, data + i, 4);
    any |= static_cast<uint32_t>((bits & 0x7f800000u) == 0x7f800000u);
  }
  if (any == 0) return;
  for (size_t k = 0; k < size; ++k) CheckedFloat(static_cast<double>(data[k]), what);
}

}  // namespace

RtFloat CheckedFloat(double value, const std::string& what) {
  const RtFloat narrowed = static_cast<RtFloat>(value);
  if (std::isfinite(narrowed)) return narrowed;
  std::string shown = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  if (std::isfinite(value)) {
    throw py::value_error(what + ": " + py::repr(py::float_(value)).cast<std::string>() +
                          " is beyond the range of a float");
  }
  throw py::value_error(what + ": " + shown + " is not a finite number");
}

std::string Shown(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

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
    if (std::is_same<T, RtFloat>::value) {
      try {
        RequireFinite(reinterpret_cast<const RtFloat*>(data_), size_, what);
      } catch (...) {
        Release();
        throw;
      }
    }
    return true;
  }
  copy_.clear();
  copy_.reserve(count);
  const bool isSigned = IsSignedKind(item.kind);
  auto visit = [&](const char* p) {
    uint64_t large;
    if (isFloat) {
      copy_.push_back(static_cast<T>(CheckedFloat(FloatItem(p, size), what)));
    } else if (LargeUnsignedItem(p, size, isSigned, &large)) {
      if (std::is_same<T, RtInt>::value) {
        throw py::value_error(what + ": " + std::to_string(large) +
                              " does not fit a 32-bit integer");
      }
      copy_.push_back(static_cast<T>(static_cast<double>(large)));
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
    throw py::value_error(std::string(call) + ": \"" + Shown(text) + "\" holds a NUL character");
  }
  return text.c_str();
}

const char* TextOf(py::handle object, const std::string& what) {
  Py_ssize_t length = 0;
  const char* text;
  if (PyBytes_Check(object.ptr())) {
    text = PyBytes_AS_STRING(object.ptr());
    length = PyBytes_GET_SIZE(object.ptr());
  } else if (PyUnicode_Check(object.ptr())) {
    text = PyUnicode_AsUTF8AndSize(object.ptr(), &length);
    if (text == nullptr) throw py::error_already_set();
  } else {
    throw py::type_error(what + ": a str expected, not " + TypeNameOf(object.ptr()));
  }
  if (std::strlen(text) != static_cast<size_t>(length)) {
    throw py::value_error(what + ": the text holds a NUL character");
  }
  return text;
}

void Strings::Read(py::handle object, const std::string& what) {
  kept_.clear();
  pointers_.clear();
  if (PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr())) {
    kept_.push_back(py::reinterpret_borrow<py::object>(object));
    pointers_.push_back(TextOf(object, what));
    return;
  }
  if (PyAnySet_Check(object.ptr()) || PyDict_Check(object.ptr()) || !IsIterable(object.ptr())) {
    throw py::type_error(what + ": a str or a sequence of str expected, not " +
                         TypeNameOf(object.ptr()));
  }
  py::object sequence = py::reinterpret_steal<py::object>(PySequence_Fast(object.ptr(), ""));
  if (!sequence) throw py::error_already_set();
  Py_ssize_t n = PySequence_Fast_GET_SIZE(sequence.ptr());
  for (Py_ssize_t i = 0; i < n; ++i) {
    py::object item =
        py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(sequence.ptr(), i));
    pointers_.push_back(TextOf(item, what));
    kept_.push_back(std::move(item));
  }
}

bool LoadReal(py::handle source, bool convert, Real* out) {
  PyObject* object = source.ptr();
  if (PyUnicode_Check(object) || PyBytes_Check(object) || PyComplex_Check(object)) return false;
  if (!PyFloat_Check(object)) {
    if (!convert) return false;
    PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
    if (!PyLong_Check(object) &&
        (number == nullptr || (number->nb_float == nullptr && number->nb_index == nullptr))) {
      return false;
    }
    if (IsComplexNumber(object)) return false;
  }
  out->given = PyFloat_AsDouble(object);
  out->tooLarge = false;
  if (out->given == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    PyErr_Clear();
    out->tooLarge = true;
  }
  out->value = static_cast<RtFloat>(out->given);
  return true;
}

void CheckReal(const Real& real, const std::string& what) {
  if (real.tooLarge) throw py::value_error(what + ": a number too large for a float");
  if (!std::isfinite(real.value)) CheckedFloat(real.given, what);
}

}  // namespace python
}  // namespace quastor
