// The names of the standard functions and matrices of the C binding, and of
// the renderers a destination may name: the one table of each that the
// writer writes by, the parser reads by, and the tool and the Python module
// consult. Functions and matrices are recognised by address only; none of
// them is ever called here.
#ifndef QUASTOR_SYMTAB_STANDARD_NAMES_H
#define QUASTOR_SYMTAB_STANDARD_NAMES_H

#include "ri/ri.h"

namespace quastor {

// ---- Destinations --------------------------------------------------------

// Whether name is that of a renderer the writer opens a pipe into:
// "korvel", "zel" or "prman", compared byte for byte.
bool IsRendererName(const char* name);
// Whether the writer opens destination as a pipe: "|command" or a renderer
// name.
bool IsPipeDestination(const char* destination);

// ---- Filters ---------------------------------------------------------------

// The name a filter function is written under: "gaussian", "box",
// "triangle", "catmull-rom" or "sinc" for the five standard filters; "" for
// any other function or null.
const char* FilterName(RtFilterFunc filter);
// The standard filter called name into *filter, or null for "": true;
// false (and *filter untouched) for any other name.
bool FilterByName(const char* name, RtFilterFunc* filter);

// ---- Bases -----------------------------------------------------------------

// The name of a standard basis ("bezier", "b-spline", "catmull-rom",
// "hermite", "power"); null for any other matrix, even one holding the same
// values.
const char* BasisName(RtBasis basis);
// The standard basis called name; null for any other name.
RtFloat (*BasisByName(const char* name))[4];

// ---- Error handlers ----------------------------------------------------------

// "ignore", "print" or "abort" for the three standard handlers; null for
// any other function.
const char* ErrorHandlerName(RtErrorHandler handler);
// The standard handler called name; null for any other name.
RtErrorHandler ErrorHandlerByName(const char* name);

// ---- Procedurals ---------------------------------------------------------------

struct StandardProcedural {
  const char* name;           // "DelayedReadArchive", "RunProgram", "DynamicLoad"
  RtProcSubdivFunc function;  // RiProcDelayedReadArchive, ...
  int strings;                // how many data strings it takes: 1 or 2
};
// The standard procedural of that function or name; null for any other.
const StandardProcedural* FindProcedural(RtProcSubdivFunc function);
const StandardProcedural* FindProcedural(const char* name);

// The functions of Procedural2: "DelayedReadArchive2" and "DynamicLoad" for
// RiProc2DelayedReadArchive and RiProc2DynamicLoad, "SimpleBound" for
// RiSimpleBound; null for any other function. By name: the function, or
// null for any other name.
const char* Procedural2SubdivName(RtProc2SubdivFunc function);
const char* Procedural2BoundName(RtProc2BoundFunc function);
RtProc2SubdivFunc Procedural2SubdivByName(const char* name);
RtProc2BoundFunc Procedural2BoundByName(const char* name);

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_STANDARD_NAMES_H
