// The Python Ri object: one context, owning its RibWriter directly, so that
// Python never goes through the binding's process-wide current context and
// no mistake of a Python caller ends the interpreter.
#ifndef QUASTOR_PYTHON_PY_RI_H
#define QUASTOR_PYTHON_PY_RI_H

#include <pybind11/pybind11.h>

#include <memory>     // unique_ptr: the writer
#include <stdexcept>  // runtime_error
#include <string>

#include "python/py_param_dict.h"
#include "python/py_values.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace python {

namespace py = pybind11;

// Raised to Python as quastor.RiError: a call without a context, End twice,
// a destination that cannot be opened, a failed write.
class RiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The handles LightSource and ObjectBegin return; Illuminate and
// ObjectInstance take only these.
struct LightHandle {
  RtInt number;
};
struct ObjectHandle {
  RtInt number;
};

class Ri {
 public:
  // The writer of the open context, or RiError naming call when there is
  // none.
  RibWriter& Writer(const char* call);
  // Raises RiError naming call once the stream has failed: a write, a flush
  // or the command of a pipe. Every call after a failure raises too.
  void CheckStream(const char* call);

  // Opens name (None: standard output) as the writer does; binary None
  // takes the encoding the "rib" options chose.
  void Begin(py::handle name, py::handle binary);
  // Closes the context; RiError when there is none, or when its output did
  // not reach the destination whole.
  void End();

  std::unique_ptr<RibWriter> writer;
  // Calls of this object under way (see CallGuard).
  int runningCalls = 0;
  // The destination as named in messages.
  std::string destination;
  // The encoding of the next Begin without binary=, as the "rib" options
  // set it.
  int ribBinary = 0;
};

// Marks a call of ri as under way for its whole run. A call may run Python
// code between checking its values and writing them (a value's __float__, a
// generator of values), and that code could end the context, declare the
// call's tokens anew or change the basis its counts follow: so no call of
// the same object is taken while another is under way (RiError), and the
// values checked are the values written.
class CallGuard {
 public:
  explicit CallGuard(Ri& ri) : ri_(ri) {
    if (ri_.runningCalls > 0) {
      throw RiError(
          "a call came from inside another call of this Ri object (Python code "
          "run to read that call's values)");
    }
    ++ri_.runningCalls;
  }
  ~CallGuard() { --ri_.runningCalls; }
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

 private:
  Ri& ri_;
};

// Runs write on the open context's writer, then checks the stream.
template <typename Write>
void WriteWith(Ri& ri, const char* call, Write write) {
  RibWriter& writer = ri.Writer(call);
  write(writer);
  ri.CheckStream(call);
}

// A filter argument: one of the five standard filter objects gives its C
// function, which the writer writes by name; None or any other callable
// gives null, which the writer writes as "". TypeError for anything else.
RtFilterFunc FilterOf(py::handle filter, const char* call);

// Floats of a fixed-size argument (a colour, a bound, a matrix), exactly
// count of them, or ValueError naming call and what.
void ReadExactly(Values<RtFloat>& values, py::handle object, size_t count, const char* call,
                 const char* what);

// The standard error handler object is one of (ErrorIgnore, ErrorPrint,
// ErrorAbort) as its C function, or null for any other object.
RtErrorHandler StandardHandlerOf(py::handle handler);

void DefineModule(py::module_& module);
void DefineCalls(py::class_<Ri>& ri);
void DefineGeometry(py::module_& module, py::class_<Ri>& ri);

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_RI_H
