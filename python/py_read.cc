// quastor._read: RIB from a path, bytes or a binary file object, replayed
// into an Ri object's context as "quastor-rib convert" writes it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>  // the overridable requests as a list

#include <cerrno>   // errno
#include <cstdio>   // FILE, fopen, tmpfile: inputs and messages
#include <cstring>  // strerror
#include <memory>   // unique_ptr: streams closed on every way out
#include <string>
#include <vector>

#include "python/py_filter.h"
#include "python/py_ri.h"
#include "ribtool/rib_copy.h"

namespace quastor {
namespace python {
namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The parser's messages, one a line.
py::list MessagesOf(FILE* messages) {
  py::list lines;
  std::rewind(messages);
  std::string line;
  for (int c = std::fgetc(messages); c != EOF; c = std::fgetc(messages)) {
    if (c == '\n') {
      lines.append(py::str(line));
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.append(py::str(line));
  return lines;
}

}  // namespace

void DefineRead(py::module_& module) {
  module.def(
      "_read",
      [](py::handle source, Ri& target, py::handle filter, py::list overridden) {
        // Through a filter, the filter's methods call the target's: the
        // target is then not held as under a call of its own.
        std::unique_ptr<Call> held;
        if (filter.is_none()) held.reset(new Call(target, "read"));
        RibWriter& writer = target.Writer("read");
        // bytes are the stream itself; a str or os.PathLike names a file; any
        // other object is read whole through its read().
        py::object data;
        std::string path, name;
        if (PyBytes_Check(source.ptr()) || PyByteArray_Check(source.ptr()) ||
            PyMemoryView_Check(source.ptr())) {
          data = py::reinterpret_steal<py::object>(PyBytes_FromObject(source.ptr()));
          name = "<bytes>";
        } else if (PyUnicode_Check(source.ptr()) || py::hasattr(source, "__fspath__")) {
          py::object encoded = py::reinterpret_steal<py::object>(PyOS_FSPath(source.ptr()));
          if (!encoded) throw py::error_already_set();
          if (PyUnicode_Check(encoded.ptr())) {
            encoded = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(encoded.ptr()));
            if (!encoded) throw py::error_already_set();
          }
          path = std::string(PyBytes_AS_STRING(encoded.ptr()),
                             static_cast<size_t>(PyBytes_GET_SIZE(encoded.ptr())));
          name = path;
        } else if (py::hasattr(source, "read")) {
          data = source.attr("read")();
          if (!PyBytes_Check(data.ptr())) {
            throw py::type_error(std::string("read: the file object gave ") +
                                 Py_TYPE(data.ptr())->tp_name +
                                 ", not bytes: open it in binary mode");
          }
          name = py::hasattr(source, "name") ? py::str(source.attr("name")).cast<std::string>()
                                             : "<file object>";
        } else {
          throw py::type_error(std::string("read: the source is a path (str, os.PathLike), bytes "
                                           "or a binary file object, not ") +
                               Py_TYPE(source.ptr())->tp_name);
        }
        File input;
        // bytes are parsed where they lie (data holds them meanwhile).
        const char* bytes = nullptr;
        size_t size = 0;
        if (data) {
          // An empty stream holds no request.
          if (PyBytes_GET_SIZE(data.ptr()) == 0) return py::make_tuple(0, py::list());
          bytes = PyBytes_AS_STRING(data.ptr());
          size = static_cast<size_t>(PyBytes_GET_SIZE(data.ptr()));
        } else {
          input.reset(std::fopen(path.c_str(), "rbe"));
          if (input == nullptr) {
            const int error = errno;
            throw RiError("read: cannot open \"" + path + "\": " + std::strerror(error), error);
          }
        }
        File messages(std::tmpfile());
        if ((bytes == nullptr && input == nullptr) || messages == nullptr) {
          throw RiError(std::string("read: ") + std::strerror(errno), errno);
        }
        const RibInput inputs[] = {{input.get(), name.c_str(), bytes, size}};
        int errors;
        if (held != nullptr) {
          errors = held->Write(
              [&](RibWriter&) { return CopyRib(writer, nullptr, inputs, 1, messages.get()); },
              Call::largeStatement);
        } else {
          std::vector<std::string> names;
          for (py::handle request : overridden) names.push_back(py::str(request));
          if (target.beingRead) throw RiError("read: this Ri object is being read into already");
          target.beingRead = true;
          try {
            errors = CopyThroughFilter(writer, filter, names, input.get(), name.c_str(),
                                       messages.get(), bytes, size);
          } catch (...) {
            target.beingRead = false;
            throw;
          }
          target.beingRead = false;
          target.CheckStream("read", Call::largeStatement);
        }
        return py::make_tuple(errors, MessagesOf(messages.get()));
      },
      py::arg("source"), py::arg("target"), py::arg("filter") = py::none(),
      py::arg("overridden") = py::list(),
      "Parses the RIB of source into target's context; returns the error count and the "
      "parser's messages. quastor.read is the documented form.");
  module.attr("_overridable") = py::cast(OverridableRequests());
  module.def(
      "_write_request",
      [](Ri& ri, const std::string& name, py::handle arguments) { WriteRequest(ri, name, arguments); },
      py::arg("ri"), py::arg("name"), py::arg("arguments"),
      "Writes a request of the name with the arguments as the stream would have it; "
      "Filter.write_request is the documented form.");
}

}  // namespace python
}  // namespace quastor
