// Reading RIB through a Python filter (python/py_filter.cc).
#ifndef QUASTOR_PYTHON_PY_FILTER_H
#define QUASTOR_PYTHON_PY_FILTER_H

#include <pybind11/pybind11.h>

#include <cstdio>  // FILE
#include <string>
#include <vector>

#include "rib/rib_writer.h"

namespace quastor {
namespace python {

namespace py = pybind11;

class Ri;

// The requests a filter's class may override.
std::vector<std::string> OverridableRequests();

// Writes a request of name with arguments (as a filter's UnknownRequest
// gets them) into ri's context, as the stream would have it.
void WriteRequest(Ri& ri, const std::string& name, py::handle arguments);

// Parses input (named name in messages, which go to errors) into writer,
// through filter's methods for the requests named in overridden (and its
// UnknownRequest for requests of no operation, when named); returns
// the stream's error count. An exception a method raised is raised again
// once the parse is over; nothing is written after it. Called with the
// interpreter lock held; the parse itself runs without it. With data, the
// input is its size bytes instead, read where they lie.
int CopyThroughFilter(RibWriter& writer, py::handle filter, const std::vector<std::string>& overridden,
                      FILE* input, const char* name, FILE* errors, const char* data = nullptr,
                      size_t size = 0);

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_FILTER_H
