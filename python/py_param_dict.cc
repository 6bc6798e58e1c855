/*
 * Turns a Python mapping into the parallel token and pointer arrays a writer call takes. Both
 * constructors run Read; one then runs Check at once, the other leaves that to its caller. Read
 * appends to tokens_, values_, declarations_ and given_ together, so an index means the same
 * parameter in all four, and Check depends on that. A throw from either step inside a constructor
 * leaves no ParamDict behind.
 */
#include "python/py_param_dict.h"

namespace quastor {
namespace python {

ParamDict::ParamDict(RibWriter& writer, py::handle mapping, const char* call,
                     const ClassCounts& counts)
    : call_(call) {
  Read(writer, mapping);
  Check(counts);
}

ParamDict::ParamDict(RibWriter& writer, py::handle mapping, const char* call, std::nullptr_t)
    : call_(call) {
  Read(writer, mapping);
}

void ParamDict::Read(RibWriter& writer, py::handle mapping) {
  const char* call = call_;
  // None gives an empty list, which Check passes for whatever counts.
  if (mapping.is_none()) return;
  // Lists, tuples and str pass PyMapping_Check too, as they can be subscripted; the sequence test
  // turns them away, while a dict is no sequence.
  if (!PyMapping_Check(mapping.ptr()) || PySequence_Check(mapping.ptr())) {
    throw py::type_error(std::string(call) + ": the parameter list must be a dict, not " +
                         Py_TYPE(mapping.ptr())->tp_name);
  }
  // A list of the pairs, holding every key and value for the whole call.
  py::object items = py::reinterpret_steal<py::object>(PyMapping_Items(mapping.ptr()));
  if (!items) throw py::error_already_set();
  kept_.push_back(items);
  const Py_ssize_t n = PyList_GET_SIZE(items.ptr());
  tokens_.reserve(static_cast<size_t>(n));
  values_.reserve(static_cast<size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.ptr(), i);
    // A mapping of its own may give anything from items().
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      throw py::type_error(std::string(call) +
                           ": the parameter list's items() must give (name, value) pairs, not " +
                           Py_TYPE(pair)->tp_name);
    }
    py::handle key = PyTuple_GET_ITEM(pair, 0);
    py::handle value = PyTuple_GET_ITEM(pair, 1);
    if (!PyUnicode_Check(key.ptr()) && !PyBytes_Check(key.ptr())) {
      throw py::type_error(std::string(call) + ": parameter names must be str, not " +
                           Py_TYPE(key.ptr())->tp_name);
    }
    const std::string name = std::string(call) + ": \"" + Shown(key.cast<std::string>()) + "\"";
    RtToken token = TextOf(key, name);
    // Looked up before the value is read, because the declared type picks the reader below.
    const Declaration* declaration = writer.FindDeclaration(token);
    if (declaration == nullptr) {
      throw py::value_error(std::string(call) + ": undeclared parameter \"" + token + "\"");
    }
    size_t given;
    RtPointer pointer;
    if (declaration->type == typeString) {
      // The reader is filled in place at the end of a deque, which does not move its elements as
      // it grows, so pointers taken from earlier readers stay good. A vector could move them.
      strings_.emplace_back();
      strings_.back().Read(value, name);
      given = strings_.back().Size();
      pointer = strings_.back().Data();
    } else if (declaration->type == typeInteger) {
      integers_.emplace_back();
      integers_.back().Read(value, name);
      given = integers_.back().Size();
      pointer = integers_.back().Data();
    } else {
      floats_.emplace_back();
      floats_.back().Read(value, name);
      given = floats_.back().Size();
      pointer = floats_.back().Data();
    }
    tokens_.push_back(token);
    values_.push_back(pointer);
    declarations_.push_back(declaration);
    given_.push_back(given);
  }
}

// Sums over the parameters: 40000 and 30000 values give 70000, which reaches Call::largeStatement
// (65536) though neither does alone.
size_t ParamDict::ValueCount() const {
  size_t values = 0;
  for (size_t given : given_) values += given;
  return values;
}

// The declarations stay as they were found: no call of the same context can
// come between (CallGuard), so none can declare a token anew.
void ParamDict::Check(const ClassCounts& counts) const {
  for (size_t i = 0; i < tokens_.size(); ++i) {
    // Qualified, since the member ValueCount would otherwise hide the namespace's function.
    const RtInt expected = quastor::ValueCount(*declarations_[i], counts);
    if (given_[i] != static_cast<size_t>(expected)) {
      // The reason only extends the message; the comparison above has already decided.
      const char* reason =
          ValuesPerElement(declarations_[i]->type) == 0 ? " (its type has none)" : "";
      throw py::value_error(std::string(call_) + ": \"" + tokens_[i] + "\" takes " +
                            std::to_string(expected) + " values" + reason + ", given " +
                            std::to_string(given_[i]));
    }
  }
}

}  // namespace python
}  // namespace quastor
