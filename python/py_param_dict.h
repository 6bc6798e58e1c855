// Parameter lists given as a mapping from token (or inline declaration) to
// values, read and checked against their declarations and the primitive's
// class counts before anything is written.
#ifndef QUASTOR_PYTHON_PY_PARAM_DICT_H
#define QUASTOR_PYTHON_PY_PARAM_DICT_H

#include <pybind11/pybind11.h>

#include <cstddef>  // nullptr_t: a list read now and checked later
#include <deque>
#include <string>
#include <vector>

#include "python/py_values.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"  // ClassCounts, Declaration

namespace quastor {
namespace python {

// The tokens and value arrays of one call's parameter list, in the
// mapping's order. Each value is read as its declared type (floats for
// float, point, color, vector, normal, hpoint and matrix; integers; strings)
// and must hold exactly as many values as the writer writes for it on a
// primitive of counts (default counts: a list of no primitive), with the
// declaration the writer finds for it. Throws
// ValueError naming call and the token when a token is undeclared or a count
// differs, TypeError for values of the wrong kind; nothing is written then.
//
// Reading the values may run Python code (a generator, a value's
// __float__), so a primitive whose class counts come from its array
// arguments reads every argument first and checks the counts after, with
// counts null here and Check once nothing more is read.
class ParamDict {
 public:
  // Reads and checks against counts (by default those of a list of no
  // primitive).
  ParamDict(RibWriter& writer, py::handle mapping, const char* call,
            const ClassCounts& counts = ClassCounts());
  // Reads only; Check follows.
  ParamDict(RibWriter& writer, py::handle mapping, const char* call, std::nullptr_t);
  // Checks every parameter's count against counts.
  void Check(const ClassCounts& counts) const;
  ParamDict(const ParamDict&) = delete;
  ParamDict& operator=(const ParamDict&) = delete;

  RtInt Size() const { return static_cast<RtInt>(tokens_.size()); }
  // How many values the list holds, all parameters together.
  size_t ValueCount() const;
  RtToken* Tokens() { return tokens_.data(); }
  RtToken TokenAt(RtInt i) const { return tokens_[static_cast<size_t>(i)]; }
  RtPointer* Values() { return values_.data(); }

 private:
  void Read(RibWriter& writer, py::handle mapping);

  const char* call_;
  std::vector<const Declaration*> declarations_;
  std::vector<size_t> given_;
  std::vector<py::object> kept_;
  std::vector<RtToken> tokens_;
  std::vector<RtPointer> values_;
  std::deque<python::Values<RtFloat>> floats_;
  std::deque<python::Values<RtInt>> integers_;
  std::deque<Strings> strings_;
};

}  // namespace python
}  // namespace quastor

#endif  // QUASTOR_PYTHON_PY_PARAM_DICT_H
