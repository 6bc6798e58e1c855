// The quastor._quastor extension: the Ri class, its contexts, the token
// constants, and the standard filters and error handlers as Python objects.
#include <pybind11/pybind11.h>

#include <cerrno>   // errno
#include <cstring>  // strerror: open failures

#include "python/py_ri.h"
#include "ri/version.h"  // QUASTOR_VERSION_STRING: __version__
#include "symtab/tokens.h"  // InternToken: named handles

namespace quastor {
namespace python {
namespace {

// The Python objects of the five standard filters, by which FilterOf finds
// their C functions.
struct StandardFilter {
  const char* name;
  RtFilterFunc filter;
  // Borrowed: no reference is counted here. The module attribute and its copy on Ri keep the
  // function alive. It is null until DefineStandardFunctions has run.
  PyObject* object;
};
// Not const, since DefineStandardFunctions fills in the object pointers while the module is being
// set up.
StandardFilter standardFilters[] = {
    {"GaussianFilter", RiGaussianFilter, nullptr},
    {"BoxFilter", RiBoxFilter, nullptr},
    {"TriangleFilter", RiTriangleFilter, nullptr},
    {"CatmullRomFilter", RiCatmullRomFilter, nullptr},
    {"SincFilter", RiSincFilter, nullptr},
};

// The same pairing for the error handlers, searched by StandardHandlerOf.
struct StandardHandler {
  const char* name;
  RtErrorHandler handler;
  PyObject* object;
};
// The order counts: DefineStandardFunctions fills the objects in by index, 0 for ignore, 1 for
// print and 2 for abort. A reordered row would make StandardHandlerOf return the wrong C handler.
StandardHandler standardHandlers[] = {
    {"ErrorIgnore", RiErrorIgnore, nullptr},
    {"ErrorPrint", RiErrorPrint, nullptr},
    {"ErrorAbort", RiErrorAbort, nullptr},
};

// Defines the functions and records their Python objects in the two tables. It has to run before
// DefineConstants, which copies these functions from the module to Ri by name.
void DefineStandardFunctions(py::module_& module) {
  for (StandardFilter& standard : standardFilters) {
    // Copied so that the lambda can hold the pointer by value; the lambda lives on in the module
    // after the loop has ended.
    RtFilterFunc filter = standard.filter;
    module.def(
        standard.name,
        [filter](RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
          return filter(x, y, xwidth, ywidth);
        },
        py::arg("x"), py::arg("y"), py::arg("xwidth"), py::arg("ywidth"),
        "A standard filter: its weight at (x, y) for the widths. Written by name by "
        "PixelFilter and the texture calls.");
    // The address identifies the function later: FilterOf compares it with the object a caller
    // passes, so a Python wrapper around the filter does not count as the standard one.
    standard.object = module.attr(standard.name).ptr();
  }
  module.def(
      "ErrorIgnore", [](RtInt, RtInt, const std::string&) {}, py::arg("code"), py::arg("severity"),
      py::arg("message"),
      "The standard handler that ignores errors; ErrorHandler writes it as \"ignore\". "
      "Calling it does nothing.");
  module.def(
      "ErrorPrint",
      [](RtInt, RtInt, const std::string& message) {
        // sys.stderr is looked up at each call, so a stream that Python code has put in its place
        // gets the message.
        py::module_::import("sys").attr("stderr").attr("write")(message + "\n");
      },
      py::arg("code"), py::arg("severity"), py::arg("message"),
      "The standard handler that prints errors; ErrorHandler writes it as \"print\". "
      "Calling it prints the message on sys.stderr.");
  // The C++ RiError thrown here reaches Python through the translator that DefineModule registers.
  module.def(
      "ErrorAbort", [](RtInt, RtInt, const std::string& message) { throw RiError(message); },
      py::arg("code"), py::arg("severity"), py::arg("message"),
      "The standard handler that ends on errors; ErrorHandler writes it as \"abort\". Calling "
      "it raises RiError with the message.");
  standardHandlers[0].object = module.attr("ErrorIgnore").ptr();
  standardHandlers[1].object = module.attr("ErrorPrint").ptr();
  standardHandlers[2].object = module.attr("ErrorAbort").ptr();
}

// The token constants, each holding its token's text: P, PLASTIC, ...
// clang-format off
#define QUASTOR_TOKENS(X) \
  X(MATTE) X(METAL) X(PLASTIC) X(PAINTEDPLASTIC) X(SHINYMETAL) X(BUMPY) X(KA) X(KD) X(KS) X(KR) \
  X(ROUGHNESS) X(SPECULARCOLOR) X(DEPTHCUE) X(FOG) X(MINDISTANCE) X(MAXDISTANCE) X(BACKGROUND) \
  X(DISTANCE) X(TEXTURENAME) X(AMPLITUDE) X(AMBIENTLIGHT) X(POINTLIGHT) X(DISTANTLIGHT) \
  X(SPOTLIGHT) X(INTENSITY) X(LIGHTCOLOR) X(FROM) X(TO) X(CONEANGLE) X(CONEDELTAANGLE) \
  X(BEAMDISTRIBUTION) X(MERGE) X(HIDDEN) X(PAINT) X(FLATNESS) X(INSIDE) X(OUTSIDE) X(LH) X(RH) \
  X(PERIODIC) X(NONPERIODIC) X(CLAMP) X(BLACK) X(BILINEAR) X(BICUBIC) X(PRIMITIVE) X(INTERSECTION) \
  X(UNION) X(DIFFERENCE) X(FRAMEBUFFER) X(FILE) X(RGB) X(RGBA) X(RGBZ) X(RGBAZ) X(A) X(Z) X(AZ) \
  X(PERSPECTIVE) X(ORTHOGRAPHIC) X(FOV) X(ORIGIN) X(RASTER) X(SCREEN) X(CAMERA) X(WORLD) X(OBJECT) \
  X(CURRENT) X(NDC) X(EYE) X(SHADER) X(P) X(PZ) X(PW) X(N) X(NP) X(CS) X(OS) X(S) X(T) X(ST) \
  X(CONSTANT) X(SMOOTH) X(IGNORE) X(PRINT) X(ABORT) X(HANDLER) X(COMMENT) X(STRUCTURE) X(VERBATIM) \
  X(IDENTIFIER) X(NAME) X(LINEAR) X(CUBIC) X(WIDTH) X(CONSTANTWIDTH) X(HOLE) X(CREASE) X(CORNER) \
  X(INTERPOLATEBOUNDARY) X(NONDIFFUSE) X(NONSPECULAR) X(BOX) X(CATMULLROM) X(SINC) X(GAUSSIAN) \
  X(TRIANGLE) X(FILTER) X(SWIDTH) X(TWIDTH) X(FILL) X(FIDELITY) X(SAMPLES) X(BLUR) X(SBLUR) \
  X(TBLUR) X(BIAS) X(LERP) X(GAPBIAS) X(SOURCE) X(GAPOPT) X(REFBLUR) X(SREFBLUR) X(TREFBLUR) \
  X(IGNOREABOVE) X(CATEGORY) X(DOLLARW)
// clang-format on

void DefineConstants(py::module_& module, py::class_<Ri>& ri) {
  // Sets one and the same object on the module and on the class, so that a constant can be read
  // from either, or from an Ri instance.
  auto constant = [&](const char* name, py::object value) {
    module.attr(name) = value;
    ri.attr(name) = value;
  };
// One list entry gives both halves: X(P) becomes constant("P", py::str(RI_P)). The operands of #
// and ## are not macro-expanded, so an entry keeps its spelling even where a header defines a
// macro of that name.
#define QUASTOR_TOKEN_CONSTANT(name) constant(#name, py::str(RI_##name));
  QUASTOR_TOKENS(QUASTOR_TOKEN_CONSTANT)
#undef QUASTOR_TOKEN_CONSTANT
  constant("NULL", py::none());
  constant("TRUE", py::bool_(true));
  constant("FALSE", py::bool_(false));
  constant("INFINITY", py::float_(RI_INFINITY));
  constant("EPSILON", py::float_(RI_EPSILON));
  // The standard bases go by name; Basis recognises them and writes the
  // name, as the C binding does for its five matrices.
  constant("BEZIERBASIS", py::str("bezier"));
  constant("BSPLINEBASIS", py::str("b-spline"));
  constant("CATMULLROMBASIS", py::str("catmull-rom"));
  constant("HERMITEBASIS", py::str("hermite"));
  constant("POWERBASIS", py::str("power"));
  constant("BEZIERSTEP", py::int_(RI_BEZIERSTEP));
  constant("BSPLINESTEP", py::int_(RI_BSPLINESTEP));
  constant("CATMULLROMSTEP", py::int_(RI_CATMULLROMSTEP));
  constant("HERMITESTEP", py::int_(RI_HERMITESTEP));
  constant("POWERSTEP", py::int_(RI_POWERSTEP));
  for (const char* name : {"GaussianFilter", "BoxFilter", "TriangleFilter", "CatmullRomFilter",
                           "SincFilter", "ErrorIgnore", "ErrorPrint", "ErrorAbort",
                           "ProcDelayedReadArchive", "ProcRunProgram", "ProcDynamicLoad"}) {
    // The name must be on the module by now, or the lookup raises and the import fails. Built-in
    // functions do not bind self, so a call through an Ri instance passes the same arguments as a
    // call through the module.
    ri.attr(name) = module.attr(name);
  }
}

}  // namespace

// Throws on both paths; callers test runningCalls first. It tells two cases apart: a call running
// on another thread, and a call made from inside a running one on the same thread. With a null
// call the message has no "Name: " prefix.
void CallGuard::ThrowBusy(const Ri& ri, const char* call) {
  std::string head = call != nullptr ? std::string(call) + ": " : std::string();
  if (ri.callThread != std::this_thread::get_id()) {
    throw RiError(head +
                  "another thread is in a call of this Ri object; an Ri object takes one call "
                  "at a time (give each thread an Ri object of its own, or a lock)");
  }
  throw RiError(head +
                "a call came from inside another call of this Ri object (Python code run to "
                "read that call's values)");
}

// RiError for a call that would end or begin the context read writes into.
static void RequireNotRead(const Ri& ri, const char* call) {
  // Begin, End and _abandon ask this before they touch the writer, because read would go on
  // writing into a context that had been closed or replaced under it.
  if (ri.beingRead) {
    throw RiError(std::string(call) +
                  ": quastor.read is writing into this Ri object through a Filter; end it "
                  "once read has returned");
  }
}

// The way for a call to get at the writer, with the error for a missing context in one place. The
// reference is good until End or Abandon resets the writer, so it is not to be kept across calls.
RibWriter& Ri::Writer(const char* call) {
  if (writer == nullptr) {
    throw RiError(std::string(call) + ": no context: Begin was not called, or End was");
  }
  return *writer;
}

// The writer's failure state, in one place: whether its stream failed, and
// the errno a flush of it gives now (0: none, or none known).
bool StreamFailed(RibWriter& writer) {
  return writer.Failed();
}
int FlushError(RibWriter& writer) { return writer.FlushStream(); }

void Ri::CheckStream(const char* call, size_t values) {
  // Without a context there is no stream to check; the error for that case is Writer's to raise.
  if (writer == nullptr) return;
  if (StreamFailed(*writer)) {
    // The failure flag does not say why, so a flush is tried for its errno. If that gives 0, the
    // message ends at "failed" with no reason after it, and the exception gets no errno.
    const int error = FlushError(*writer);
    std::string reason = error != 0 ? std::string(": ") + std::strerror(error) : "";
    throw RiError(std::string(call) + ": writing " + output.Shown() + " failed" + reason, error);
  }
  output.DeliverSometimes(values, call);
}

void Ri::Deliver(const char* call) {
  if (writer != nullptr) output.Deliver(call);
}

// The checks come first and change nothing. Then the output is opened, then the writer on top of
// it, and the member is set last, so a Begin that throws leaves this object without a context.
void Ri::Begin(py::handle name, py::handle binary, py::handle gzip) {
  if (runningCalls > 0) CallGuard::ThrowBusy(*this, "Begin");
  RequireNotRead(*this, "Begin");
  if (writer != nullptr) {
    throw RiError("Begin: this Ri object has a context already; End it first");
  }
  // Checked by type because truth alone would mislead: the string "False" is true in Python and
  // would turn the binary encoding on.
  if (!binary.is_none() && !PyBool_Check(binary.ptr()) && !PyLong_Check(binary.ptr())) {
    throw py::type_error(std::string("Begin: binary must be True, False or None, not ") +
                         Py_TYPE(binary.ptr())->tp_name);
  }
  // None takes the object's ribBinary setting. An integer is reduced to its truth value, so
  // binary=2 gives 1.
  RtInt encoding = binary.is_none() ? ribBinary : PyObject_IsTrue(binary.ptr());
  output.Open(name, gzip, "Begin");
  RtToken tokens[] = {"binary"};
  RtPointer values[] = {&encoding};
  // A descriptor of 0 or more is written to directly; a negative one means that the writer opens
  // the output by its name.
  const int descriptor = output.WriterDescriptor();
  std::unique_ptr<RibWriter> opened =
      descriptor >= 0
          ? RibWriter::TryOpenDescriptor(descriptor, output.WriterName().c_str(), 1, tokens, values)
          : RibWriter::TryOpen(output.WriterName().c_str(), 1, tokens, values);
  if (opened == nullptr) {
    // Read before anything else runs, since Abandon and the building of the message can overwrite
    // errno.
    const int error = errno;
    output.Abandon();
    const std::string reason = std::string(": ") + std::strerror(error);
    if (output.IsCommand()) {
      throw RiError("Begin: cannot open a pipe " + output.Shown() + reason, error);
    }
    throw RiError("Begin: cannot open " + output.Shown() + reason, error);
  }
  output.WriterOpened();
  writer = std::move(opened);
}

// Closes in a fixed order: flush, close, drop the writer, finish the output. The context is over
// even if finishing raises, so a second End reports that there is none, and Begin may be called
// again.
void Ri::End() {
  if (writer == nullptr) throw RiError("End: no context: Begin was not called, or End was");
  if (runningCalls > 0) CallGuard::ThrowBusy(*this, "End");
  RequireNotRead(*this, "End");
  // Flushed ahead of Close, which returns no more than success or failure; this is where the
  // reason for a failure comes from.
  const int error = FlushError(*writer);
  bool whole = writer->Close();
  // Dropped before Finish, so that an exception from there does not leave a closed writer in
  // place.
  writer.reset();
  output.Finish(whole, error, "End");
}

// Without a context this does nothing, unlike End. The result of Close is ignored because the
// output is being given up. The checks for a running call or a read are not made here but in the
// _abandon binding.
void Ri::Abandon() {
  if (writer == nullptr) return;
  writer->Close();
  writer.reset();
  output.Abandon();
}

// Finds a handler by object identity. Null means that it is not one of the three standard ones,
// which is no error here.
RtErrorHandler StandardHandlerOf(py::handle handler) {
  for (const StandardHandler& standard : standardHandlers) {
    if (handler.ptr() == standard.object) return standard.handler;
  }
  return nullptr;
}

// Three outcomes: a standard filter gives its C function; None or another callable gives null, so
// the caller has to tell those two apart; anything else raises TypeError.
RtFilterFunc FilterOf(py::handle filter, const char* call) {
  for (const StandardFilter& standard : standardFilters) {
    if (filter.ptr() == standard.object) return standard.filter;
  }
  if (filter.is_none() || PyCallable_Check(filter.ptr())) return nullptr;
  throw py::type_error(std::string(call) + ": the filter must be a function or None");
}

// The values are read before they can be counted, so on a mismatch they stay filled. With count 16
// and a sequence of 15, the message ends in "takes 16 values, given 15".
void ReadExactly(Values<RtFloat>& values, py::handle object, size_t count, const char* call,
                 const char* what) {
  values.Read(object, std::string(call) + ": " + what);
  if (values.Size() != count) {
    throw py::value_error(std::string(call) + ": " + what + " takes " + std::to_string(count) +
                          " values, given " + std::to_string(values.Size()));
  }
}

RtPointer WriterHandleOf(const RibWriter& writer, bool named, const std::string& name,
                         RtInt number, const char* call) {
  // The number itself is carried in the pointer: handle 3 becomes the pointer value 3, which is
  // not an address and must not be dereferenced. intptr_t widens it to pointer size first.
  if (!named) return reinterpret_cast<RtPointer>(static_cast<intptr_t>(number));
  // A named handle is the interned pointer of its text, so equal names give the same pointer. The
  // cast is needed because RtPointer is not const.
  RtPointer handle = const_cast<char*>(InternToken(Token(name, call)));
  if (!writer.IsNamedHandle(handle)) {
    throw py::value_error(std::string(call) + ": this context gave out no handle named \"" +
                          Shown(name) + "\"");
  }
  return handle;
}

namespace {

// A handle class: its number or its name, and equal to a handle of its kind
// with the same number or name, to nothing else.
template <typename Handle>
void DefineHandle(py::module_& module, const char* name, const char* doc, const char* numberDoc,
                  const char* nameDoc) {
  // Copied into the repr lambda, which outlives this function. The results look like
  // LightHandle(3) or LightHandle('key'); Python's own repr quotes and escapes the name.
  const std::string prefix = std::string(name) + "(";
  py::class_<Handle>(module, name, doc)
      .def_property_readonly(
          "number",
          [](const Handle& h) -> py::object {
            // Exactly one of number and name is not None, which is how Python code tells the two
            // sorts of handle apart.
            if (h.named) return py::none();
            return py::int_(h.number);
          },
          numberDoc)
      .def_property_readonly(
          "name",
          [](const Handle& h) -> py::object {
            if (!h.named) return py::none();
            return py::str(h.name);
          },
          nameDoc)
      .def("__repr__",
           [prefix](const Handle& h) {
             if (h.named) return prefix + py::repr(py::str(h.name)).cast<std::string>() + ")";
             return prefix + std::to_string(h.number) + ")";
           })
      .def("__eq__",
           [](const Handle& a, py::handle b) -> py::object {
             // NotImplemented, not an exception, lets Python ask the other operand and then fall
             // back on identity, so comparing with a foreign type yields False.
             if (!py::isinstance<Handle>(b)) {
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             }
             const Handle& other = b.cast<const Handle&>();
             // The number 3 and the name "3" are different handles.
             if (a.named != other.named) return py::bool_(false);
             return py::bool_(a.named ? a.name == other.name : a.number == other.number);
           })
      .def("__hash__", [](const Handle& h) {
        // Hashes the same field that __eq__ compares, so equal handles get equal hashes and work
        // as dictionary keys. pybind11 sets __hash__ to None when a class defines __eq__ without
        // it.
        return h.named ? py::hash(py::str(h.name)) : py::hash(py::int_(h.number));
      });
}

// Two separate classes, so a light and an object that share the number 1 do not compare equal.
void DefineHandles(py::module_& module) {
  DefineHandle<LightHandle>(
      module, "LightHandle",
      "A light's handle, as LightSource, AreaLightSource and Light return it: a number, or a "
      "name (LightSource's handle=, Light's handle).",
      "The number written for the light; None for a named light.",
      "The name written for the light; None for a numbered light.");
  DefineHandle<ObjectHandle>(
      module, "ObjectHandle",
      "A retained object's handle, as ObjectBegin returns it: a number, or a name "
      "(ObjectBegin's handle=).",
      "The number written for the object; None for a named object.",
      "The name written for the object; None for a numbered object.");
}

}  // namespace

void DefineModule(py::module_& module) {
  module.doc() =
      "Writes RIB, the RenderMan Interface Bytestream, one statement per call of an Ri object.";
  // Static because the translator below captures nothing and still uses it after this function has
  // returned. With OSError as the base, "except OSError" catches it too, and it has an errno
  // attribute.
  static py::exception<RiError> riError(module, "RiError", PyExc_OSError);
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      // An exception of another type leaves this function again, and pybind11 then offers it to
      // the next translator.
      if (raised) std::rethrow_exception(raised);
    } catch (const RiError& error) {
      py::object exception = py::reinterpret_borrow<py::object>(riError.ptr())(error.what());
      // errno alone: with strerror set as well, str() would show those two
      // instead of the message.
      if (error.error != 0) exception.attr("errno") = error.error;
      // Python takes its own reference to the exception, so the local one may go at the end of the
      // block.
      PyErr_SetObject(riError.ptr(), exception.ptr());
    }
  });

  module.attr("__version__") = QUASTOR_VERSION_STRING;

  DefineHandles(module);

  py::class_<Ri> ri(module, "Ri",
                    "One RIB context. Begin opens it on standard output, a file or a pipe; "
                    "every other method writes one statement; End closes it.");
  ri.def(py::init<>());
  ri.def(
      "Begin",
      [](Ri& self, DestinationArg name, OptionalBool binary, OptionalBool gzip) {
        self.Begin(name, binary, gzip);
      },
      py::arg("name") = py::none(), py::arg("binary") = py::none(), py::arg("gzip") = py::none(),
      "Opens the context and writes the two header lines. name None: Python's sys.stdout; "
      "\"|command\": a pipe into command, run by the shell; \"korvel\", \"zel\" or \"prman\": "
      "a pipe into that renderer; an object with write() (a binary or text file object, "
      "io.BytesIO): that object; any other str, bytes or os.PathLike: a file, written under a "
      "temporary name beside it and renamed at a successful End. binary=True writes floats in "
      "the binary encoding; gzip=True compresses (None: when the path ends in \".gz\"). "
      "RiError when a context is open already or the destination cannot be opened.");
  ri.def(
      "_abandon",
      [](Ri& self) {
        // Made here because Ri::Abandon has no checks of its own. Both refusals name End as the
        // call.
        if (self.runningCalls > 0) CallGuard::ThrowBusy(self, "End");
        RequireNotRead(self, "End");
        self.Abandon();
      },
         "Closes the context without finishing the export (see the with statement).");
  // Bound directly: End does its own checks for a missing context, a running call and a read.
  ri.def("End", &Ri::End,
         "Writes the final newline and closes the file or pipe, waiting for the command. "
         "RiError without a context, or when the output did not reach the destination whole.");
  // Looks at the writer alone, with no check for a running call, so it can be read while one is
  // under way.
  ri.def_property_readonly(
      "open", [](const Ri& self) { return self.writer != nullptr; }, "True between Begin and End.");

  // For the tests: whether values of the kind ("float" or "integer") are
  // read in place, without a copy.
  module.def("_reads_in_place", [](py::handle values, const std::string& kind) {
    // A kind other than "integer" is read as floats.
    if (kind == "integer") {
      Values<RtInt> integers;
      integers.Read(values, "_reads_in_place");
      return integers.Borrowed();
    }
    Values<RtFloat> floats;
    floats.Read(values, "_reads_in_place");
    return floats.Borrowed();
  });

  // The order matters at one point: DefineConstants copies functions from the module to Ri by
  // name, so whatever defines them has to come before it.
  DefineCalls(ri);
  DefineStandardFunctions(module);
  DefineGeometry(module, ri);
  DefineConstants(module, ri);
  DefineRead(module);
}

}  // namespace python
}  // namespace quastor

// The name here must match the extension's file name, because Python looks for the init function
// PyInit__quastor when it imports _quastor.
PYBIND11_MODULE(_quastor, module) { quastor::python::DefineModule(module); }
