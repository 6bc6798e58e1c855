// The Python Ri object: one context, owning its RibWriter directly, so that
// Python never goes through the binding's process-wide current context and
// no mistake of a Python caller ends the interpreter.
#ifndef QUASTOR_PYTHON_PY_RI_H
#define QUASTOR_PYTHON_PY_RI_H

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>  // optional, variant: given handles

#include <cstddef>    // size_t
#include <cstdint>    // intptr_t: handles
#include <memory>     // unique_ptr: the writer
#include <optional>
#include <stdexcept>  // runtime_error
#include <string>
#include <thread>     // thread::id: the thread of a call under way
#include <type_traits>  // is_void: what a statement returns
#include <utility>    // forward, declval
#include <variant>
#include <vector>

#include "python/py_destination.h"
#include "python/py_param_dict.h"
#include "python/py_values.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace python {

namespace py = pybind11;

// Raised to Python as quastor.RiError: a call without a context, End twice,
// a destination that cannot be opened, a failed write.
// An OSError: error is the errno of a failed write or open, where there is
// one (0: none known), and becomes the exception's errno.
class RiError : public std::runtime_error {
 public:
  explicit RiError(const std::string& message, int errorNumber = 0)
      : std::runtime_error(message), error(errorNumber) {}
  int error;
};

// The handles LightSource, Light and ObjectBegin return; Illuminate and
// ObjectInstance take only these. A handle given by name (the handle= of
// LightSource, AreaLightSource and ObjectBegin, a Light plugin's handle)
// holds its name, which the writer writes quoted; any other its number.
struct LightHandle {
  RtInt number = 0;
  std::string name;
  bool named = false;
};
struct ObjectHandle {
  RtInt number = 0;
  std::string name;
  bool named = false;
};

// The Python handle of a handle writer returned: a name when the writer
// gave it out as one, else its number.
template <typename Handle>
Handle HandleOf(const RibWriter& writer, const void* handle) {
  Handle made;
  if (handle != nullptr && writer.IsNamedHandle(handle)) {
    made.named = true;
    made.name = static_cast<const char*>(handle);
  } else {
    made.number = static_cast<RtInt>(reinterpret_cast<intptr_t>(handle));
  }
  return made;
}

// The writer's handle for a Python one: a number as it is; a name as the
// writer's own handle of that name, or ValueError naming call when the
// writer gave out no handle of the name (it would write it as a number).
RtPointer WriterHandleOf(const RibWriter& writer, bool named, const std::string& name,
                         RtInt number, const char* call);
template <typename Handle>
RtPointer WriterHandle(const RibWriter& writer, const Handle& handle, const char* call) {
  return WriterHandleOf(writer, handle.named, handle.name, handle.number, call);
}

// The handle= of LightSource, AreaLightSource and ObjectBegin: a name, a
// number, or None for the next number.
using GivenHandleArg = std::optional<std::variant<RtInt, std::string>>;

// A parameter list (none, or list) with, first, the "__handleid" pair the
// writer takes a given handle from: a name is written quoted in place of a
// number, a number as it is.
class HandledList {
 public:
  HandledList(const GivenHandleArg& handle, const char* call, ParamDict* list = nullptr) {
    if (handle.has_value()) {
      if (const std::string* name = std::get_if<std::string>(&*handle)) {
        name_ = Token(*name, call);
        tokens_.push_back("__handleid");
        values_.push_back(&name_);
      } else {
        number_ = std::get<RtInt>(*handle);
        tokens_.push_back("int __handleid");
        values_.push_back(&number_);
      }
    }
    if (list != nullptr) {
      tokens_.insert(tokens_.end(), list->Tokens(), list->Tokens() + list->Size());
      values_.insert(values_.end(), list->Values(), list->Values() + list->Size());
    }
  }
  HandledList(const HandledList&) = delete;
  HandledList& operator=(const HandledList&) = delete;
  RtInt Size() const { return static_cast<RtInt>(tokens_.size()); }
  RtToken* Tokens() { return tokens_.data(); }
  RtPointer* Values() { return values_.data(); }

 private:
  RtString name_ = nullptr;
  RtInt number_ = 0;
  std::vector<RtToken> tokens_;
  std::vector<RtPointer> values_;
};

class Ri {
 public:
  // The writer of the open context, or RiError naming call when there is
  // none.
  RibWriter& Writer(const char* call);
  // Raises RiError naming call once the stream has failed: a write, a flush
  // or the command of a pipe. Every call after a failure raises too. Then
  // hands output on to a destination the writer does not write itself, now
  // and then (values: how many the statement held).
  void CheckStream(const char* call, size_t values = 0);

  Ri() = default;
  Ri(const Ri&) = delete;
  Ri& operator=(const Ri&) = delete;
  // An object collected with its context open gives its export up.
  ~Ri() { Abandon(); }

  // Opens name (see Destination::Open; None: sys.stdout); binary None takes
  // the encoding the "rib" options chose, gzip None compresses by a ".gz"
  // suffix.
  void Begin(py::handle name, py::handle binary, py::handle gzip);
  // Closes the context without finishing the export: a file written under
  // a temporary name is removed, nothing more reaches a Python object, a
  // command sees its input end. Nothing happens without a context.
  void Abandon();
  // Closes the context; RiError when there is none, or when its output did
  // not reach the destination whole.
  void End();
  // Hands what the writer has written so far on to a destination the
  // writer does not write itself (a Python file object, gzip output).
  void Deliver(const char* call);

  std::unique_ptr<RibWriter> writer;
  Destination output;
  // Calls of this object under way (see CallGuard), and the thread of the
  // latest.
  int runningCalls = 0;
  std::thread::id callThread;
  // Set while read writes into this object through a Filter, whose methods
  // call this object's: they may write, but not end or begin the context
  // the parser writes into.
  bool beingRead = false;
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
//
// A call may also be under way on another thread, which writes with the
// interpreter lock released (see Call::Write): that is refused too, saying
// so, as one Ri object writes one stream in one order.
class CallGuard {
 public:
  explicit CallGuard(Ri& ri, const char* call = nullptr) : ri_(ri) {
    if (ri_.runningCalls > 0) ThrowBusy(ri_, call);
    ++ri_.runningCalls;
    ri_.callThread = std::this_thread::get_id();
  }
  ~CallGuard() { --ri_.runningCalls; }
  // RiError for a call (named by call, if not null) made while another of
  // the same object is under way.
  [[noreturn]] static void ThrowBusy(const Ri& ri, const char* call);
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

 private:
  Ri& ri_;
};

// One method call of an Ri object, from its start to its end: it holds the
// call's CallGuard and its name, by which every message names the call.
class Call {
 public:
  Call(Ri& object, const char* callName) : name(callName), ri(object), guard_(object, callName) {}
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The open context's writer, or RiError naming the call.
  RibWriter& Writer() { return ri.Writer(name); }
  // "call: what", for messages about one argument.
  std::string Named(const char* what) const { return std::string(name) + ": " + what; }
  // Runs write on the writer, then checks the stream; returns what write
  // returns. A statement of at least largeStatement values is written with
  // the interpreter lock released, so that other Python threads run on
  // meanwhile: every value is read and checked by then, and no Python
  // object is touched while it writes.
  template <typename Statement>
  auto Write(Statement write, size_t values = 0)
      -> decltype(write(std::declval<RibWriter&>())) {
    RibWriter& writer = Writer();
    if (values >= largeStatement) return WriteReleased(writer, write, values);
    return Finish(writer, write, values);
  }

  static constexpr size_t largeStatement = 1 << 16;
  const char* const name;
  Ri& ri;

 private:
  template <typename Statement>
  auto Finish(RibWriter& writer, Statement& write, size_t values) -> decltype(write(writer)) {
    if constexpr (std::is_void<decltype(write(writer))>::value) {
      write(writer);
      ri.CheckStream(name, values);
    } else {
      auto result = write(writer);
      ri.CheckStream(name, values);
      return result;
    }
  }
  template <typename Statement>
  auto WriteReleased(RibWriter& writer, Statement& write, size_t values)
      -> decltype(write(writer)) {
    if constexpr (std::is_void<decltype(write(writer))>::value) {
      {
        py::gil_scoped_release released;
        write(writer);
      }
      ri.CheckStream(name, values);
    } else {
      decltype(write(writer)) result;
      {
        py::gil_scoped_release released;
        result = write(writer);
      }
      ri.CheckStream(name, values);
      return result;
    }
  }

  CallGuard guard_;
};

// Checks a float argument's range, naming the call; other arguments are
// checked as they are read.
inline void CheckArgument(const Call& call, const Real& real) {
  CheckReal(real, call.Named("a float argument"));
}
template <typename T>
void CheckArgument(const Call&, const T&) {}

// Defines the method name of Ri, whose body takes the Call first and then
// the method's arguments: the name is given once, for Python and for the
// messages, and every body runs under its CallGuard.
template <typename Body, typename Result, typename... Args, typename... Extra>
void DefineCallOf(py::class_<Ri>& ri, const char* name, Body body,
                  Result (Body::*)(Call&, Args...) const, const Extra&... extra) {
  ri.def(
      name,
      [name, body](Ri& self, Args... args) -> Result {
        Call call(self, name);
        (CheckArgument(call, args), ...);
        return body(call, std::forward<Args>(args)...);
      },
      extra...);
}
template <typename Body, typename... Extra>
void DefineCall(py::class_<Ri>& ri, const char* name, Body body, const Extra&... extra) {
  DefineCallOf(ri, name, body, &Body::operator(), extra...);
}

// A filter argument: one of the five standard filter objects gives its C
// function, which the writer writes by name; None or any other callable
// gives null, which the writer writes as "". TypeError for anything else.
RtFilterFunc FilterOf(py::handle filter, const char* call);

// Floats of a fixed-size argument (a colour, a bound, a matrix), exactly
// count of them, or ValueError naming call and what.
void ReadExactly(Values<RtFloat>& values, py::handle object, size_t count, const char* call,
                 const char* what);

// A name argument (str, or bytes as UTF-8) as a C string living as long as
// the Python object, or TypeError / ValueError naming call and what.
const char* NameOf(py::handle object, const char* call, const char* what);

// The standard error handler object is one of (ErrorIgnore, ErrorPrint,
// ErrorAbort) as its C function, or null for any other object.
RtErrorHandler StandardHandlerOf(py::handle handler);

void DefineModule(py::module_& module);
void DefineCalls(py::class_<Ri>& ri);
void DefineGeometry(py::module_& module, py::class_<Ri>& ri);
void DefineRead(py::module_& module);

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_RI_H
