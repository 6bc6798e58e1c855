// The quastor._quastor extension: the Ri class, its contexts, the token
// constants, and the standard filters and error handlers as Python objects.
#include <pybind11/pybind11.h>

#include <cerrno>   // errno
#include <cstdio>   // ferror
#include <cstring>  // strerror: open failures

#include "python/py_ri.h"
#include "symtab/standard_names.h"  // IsPipeDestination

namespace quastor {
namespace python {
namespace {

// The Python objects of the five standard filters, by which FilterOf finds
// their C functions.
struct StandardFilter {
  const char* name;
  RtFilterFunc filter;
  PyObject* object;
};
StandardFilter standardFilters[] = {
    {"GaussianFilter", RiGaussianFilter, nullptr},
    {"BoxFilter", RiBoxFilter, nullptr},
    {"TriangleFilter", RiTriangleFilter, nullptr},
    {"CatmullRomFilter", RiCatmullRomFilter, nullptr},
    {"SincFilter", RiSincFilter, nullptr},
};

struct StandardHandler {
  const char* name;
  RtErrorHandler handler;
  PyObject* object;
};
StandardHandler standardHandlers[] = {
    {"ErrorIgnore", RiErrorIgnore, nullptr},
    {"ErrorPrint", RiErrorPrint, nullptr},
    {"ErrorAbort", RiErrorAbort, nullptr},
};

void DefineStandardFunctions(py::module_& module) {
  for (StandardFilter& standard : standardFilters) {
    RtFilterFunc filter = standard.filter;
    module.def(
        standard.name,
        [filter](RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
          return filter(x, y, xwidth, ywidth);
        },
        py::arg("x"), py::arg("y"), py::arg("xwidth"), py::arg("ywidth"),
        "A standard filter: its weight at (x, y) for the widths. Written by name by "
        "PixelFilter and the texture calls.");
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
        py::module_::import("sys").attr("stderr").attr("write")(message + "\n");
      },
      py::arg("code"), py::arg("severity"), py::arg("message"),
      "The standard handler that prints errors; ErrorHandler writes it as \"print\". "
      "Calling it prints the message on sys.stderr.");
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
  auto constant = [&](const char* name, py::object value) {
    module.attr(name) = value;
    ri.attr(name) = value;
  };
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
    ri.attr(name) = module.attr(name);
  }
}

}  // namespace

RibWriter& Ri::Writer(const char* call) {
  if (writer == nullptr) {
    throw RiError(std::string(call) + ": no context: Begin was not called, or End was");
  }
  return *writer;
}

void Ri::CheckStream(const char* call) {
  if (writer != nullptr && (writer->streamFailed || std::ferror(writer->stream))) {
    throw RiError(std::string(call) + ": writing " + destination + " failed");
  }
}

void Ri::Begin(py::handle name, py::handle binary) {
  if (runningCalls > 0) {
    throw RiError(
        "Begin: came from inside another call of this Ri object (Python code run to "
        "read that call's values)");
  }
  if (writer != nullptr) {
    throw RiError("Begin: this Ri object has a context already; End it first");
  }
  std::string text;
  if (!name.is_none()) text = TextOf(name, "Begin: the destination");
  RtInt encoding = binary.is_none() ? ribBinary : binary.cast<bool>();
  RtToken tokens[] = {"binary"};
  RtPointer values[] = {&encoding};
  std::unique_ptr<RibWriter> opened =
      RibWriter::TryOpen(name.is_none() ? nullptr : text.c_str(), 1, tokens, values);
  if (opened == nullptr) {
    const char* reason = std::strerror(errno);
    bool pipe = IsPipeDestination(text.c_str());
    std::string command = text[0] == '|' ? text.substr(1) : text;
    throw RiError(pipe ? "Begin: cannot open a pipe to \"" + command + "\": " + reason
                       : "Begin: cannot open \"" + text + "\": " + reason);
  }
  if (name.is_none()) {
    destination = "standard output";
  } else if (opened->isPipe) {
    destination = std::string("to command \"") + opened->destination + "\"";
  } else {
    destination = "\"" + text + "\"";
  }
  writer = std::move(opened);
}

void Ri::End() {
  if (writer == nullptr) throw RiError("End: no context: Begin was not called, or End was");
  if (runningCalls > 0) {
    throw RiError(
        "End: came from inside another call of this Ri object (Python code run to "
        "read that call's values)");
  }
  bool whole = writer->Close();
  writer.reset();
  if (!whole) {
    throw RiError("End: writing " + destination + " failed; the reason is on standard error");
  }
}

RtErrorHandler StandardHandlerOf(py::handle handler) {
  for (const StandardHandler& standard : standardHandlers) {
    if (handler.ptr() == standard.object) return standard.handler;
  }
  return nullptr;
}

RtFilterFunc FilterOf(py::handle filter, const char* call) {
  for (const StandardFilter& standard : standardFilters) {
    if (filter.ptr() == standard.object) return standard.filter;
  }
  if (filter.is_none() || PyCallable_Check(filter.ptr())) return nullptr;
  throw py::type_error(std::string(call) + ": the filter must be a function or None");
}

void ReadExactly(Values<RtFloat>& values, py::handle object, size_t count, const char* call,
                 const char* what) {
  values.Read(object, std::string(call) + ": " + what);
  if (values.Size() != count) {
    throw py::value_error(std::string(call) + ": " + what + " takes " + std::to_string(count) +
                          " values, given " + std::to_string(values.Size()));
  }
}

void DefineModule(py::module_& module) {
  module.doc() =
      "Writes RIB, the RenderMan Interface Bytestream, one statement per call of an Ri object.";
  py::register_exception<RiError>(module, "RiError");

  py::class_<LightHandle>(module, "LightHandle",
                          "A light's handle, as LightSource and AreaLightSource return it.")
      .def_readonly("number", &LightHandle::number, "The number written for the light.")
      .def("__repr__",
           [](const LightHandle& h) { return "LightHandle(" + std::to_string(h.number) + ")"; })
      .def("__eq__",
           [](const LightHandle& a, const LightHandle& b) { return a.number == b.number; })
      .def("__hash__", [](const LightHandle& h) { return py::hash(py::int_(h.number)); });
  py::class_<ObjectHandle>(module, "ObjectHandle",
                           "A retained object's handle, as ObjectBegin "
                           "returns it.")
      .def_readonly("number", &ObjectHandle::number, "The number written for the object.")
      .def("__repr__",
           [](const ObjectHandle& h) { return "ObjectHandle(" + std::to_string(h.number) + ")"; })
      .def("__eq__",
           [](const ObjectHandle& a, const ObjectHandle& b) { return a.number == b.number; })
      .def("__hash__", [](const ObjectHandle& h) { return py::hash(py::int_(h.number)); });

  py::class_<Ri> ri(module, "Ri",
                    "One RIB context. Begin opens it on standard output, a file or a pipe; "
                    "every other method writes one statement; End closes it.");
  ri.def(py::init<>());
  ri.def(
      "Begin", [](Ri& self, py::handle name, py::handle binary) { self.Begin(name, binary); },
      py::arg("name") = py::none(), py::arg("binary") = py::none(),
      "Opens the context and writes the two header lines. name None: standard output; "
      "\"|command\": a pipe into command, run by the shell; \"korvel\", \"zel\" or \"prman\": "
      "a pipe into that renderer; anything else: a file, created or truncated. binary=True "
      "writes floats in the binary encoding. RiError when a context is open already or the "
      "destination cannot be opened.");
  ri.def("End", &Ri::End,
         "Writes the final newline and closes the file or pipe, waiting for the command. "
         "RiError without a context, or when the output did not reach the destination whole.");
  ri.def_property_readonly(
      "open", [](const Ri& self) { return self.writer != nullptr; }, "True between Begin and End.");

  // For the tests: whether values of the kind ("float" or "integer") are
  // read in place, without a copy.
  module.def("_reads_in_place", [](py::handle values, const std::string& kind) {
    if (kind == "integer") {
      Values<RtInt> integers;
      integers.Read(values, "_reads_in_place");
      return integers.Borrowed();
    }
    Values<RtFloat> floats;
    floats.Read(values, "_reads_in_place");
    return floats.Borrowed();
  });

  DefineCalls(ri);
  DefineStandardFunctions(module);
  DefineGeometry(module, ri);
  DefineConstants(module, ri);
}

}  // namespace python
}  // namespace quastor

PYBIND11_MODULE(_quastor, module) { quastor::python::DefineModule(module); }
