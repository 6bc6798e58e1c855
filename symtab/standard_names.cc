// The tables of standard names, each searched in a fixed order.
#include "symtab/standard_names.h"

#include <cstring>  // strcmp

namespace quastor {
namespace {

// Null text equals no word, so the lookups by name treat a null name as unknown instead of passing
// it to strcmp.
bool Is(const char* text, const char* word) {
  return text != nullptr && std::strcmp(text, word) == 0;
}

const char* const rendererNames[] = {"korvel", "zel", "prman"};

struct NamedFilter {
  const char* name;
  RtFilterFunc filter;
};
const NamedFilter filters[] = {{"gaussian", RiGaussianFilter},
                               {"box", RiBoxFilter},
                               {"triangle", RiTriangleFilter},
                               {"catmull-rom", RiCatmullRomFilter},
                               {"sinc", RiSincFilter}};

struct NamedBasis {
  const char* name;
  // Points at the first row of the matrix, which is also what an RtBasis argument becomes in a
  // call, so BasisName can compare the two addresses directly.
  RtFloat (*basis)[4];
};
const NamedBasis bases[] = {{"bezier", RiBezierBasis},
                            {"b-spline", RiBSplineBasis},
                            {"catmull-rom", RiCatmullRomBasis},
                            {"hermite", RiHermiteBasis},
                            {"power", RiPowerBasis}};

struct NamedHandler {
  const char* name;
  RtErrorHandler handler;
};
const NamedHandler handlers[] = {
    {"ignore", RiErrorIgnore}, {"print", RiErrorPrint}, {"abort", RiErrorAbort}};

// FindProcedural hands out pointers into this table; they stay valid for the whole run and are not
// the caller's to free.
const StandardProcedural procedurals[] = {{"DelayedReadArchive", RiProcDelayedReadArchive, 1},
                                          {"RunProgram", RiProcRunProgram, 2},
                                          {"DynamicLoad", RiProcDynamicLoad, 2}};

}  // namespace

bool IsRendererName(const char* name) {
  for (const char* renderer : rendererNames) {
    if (Is(name, renderer)) return true;
  }
  return false;
}

// The null test must come first because the next one reads a character. "|cat" passes by its first
// character and "prman" by its whole name; "prman.rib" passes by neither.
bool IsPipeDestination(const char* destination) {
  return destination != nullptr && (destination[0] == '|' || IsRendererName(destination));
}

const char* FilterName(RtFilterFunc filter) {
  for (const NamedFilter& standard : filters) {
    if (filter == standard.filter) return standard.name;
  }
  return "";
}

// The result is separate from the pointer because null is itself a possible filter here and cannot
// also mean an unknown name.
bool FilterByName(const char* name, RtFilterFunc* filter) {
  for (const NamedFilter& standard : filters) {
    if (Is(name, standard.name)) {
      *filter = standard.filter;
      return true;
    }
  }
  if (Is(name, "")) {
    *filter = nullptr;
    return true;
  }
  return false;
}

const char* BasisName(RtBasis basis) {
  for (const NamedBasis& standard : bases) {
    if (basis == standard.basis) return standard.name;
  }
  return nullptr;
}

// An array cannot be returned, so this gives a pointer to the first row of four. It is the
// standard matrix itself, not a copy: writing through it would change the basis for every user.
RtFloat (*BasisByName(const char* name))[4] {
  for (const NamedBasis& standard : bases) {
    if (Is(name, standard.name)) return standard.basis;
  }
  return nullptr;
}

const char* ErrorHandlerName(RtErrorHandler handler) {
  for (const NamedHandler& standard : handlers) {
    if (handler == standard.handler) return standard.name;
  }
  return nullptr;
}

RtErrorHandler ErrorHandlerByName(const char* name) {
  for (const NamedHandler& standard : handlers) {
    if (Is(name, standard.name)) return standard.handler;
  }
  return nullptr;
}

// The two overloads differ only in pointer type, so a bare nullptr argument would be ambiguous; a
// typed null finds nothing.
const StandardProcedural* FindProcedural(RtProcSubdivFunc function) {
  for (const StandardProcedural& standard : procedurals) {
    if (function == standard.function) return &standard;
  }
  return nullptr;
}

const StandardProcedural* FindProcedural(const char* name) {
  for (const StandardProcedural& standard : procedurals) {
    if (Is(name, standard.name)) return &standard;
  }
  return nullptr;
}

namespace {

// Separate from procedurals: "DynamicLoad" stands in both tables with functions of different
// types, so the caller must know which kind it is naming.
const struct {
  const char* name;
  RtProc2SubdivFunc function;
} procedural2Subdivs[] = {{"DelayedReadArchive2", RiProc2DelayedReadArchive},
                          {"DynamicLoad", RiProc2DynamicLoad}};

}  // namespace

const char* Procedural2SubdivName(RtProc2SubdivFunc function) {
  for (const auto& standard : procedural2Subdivs) {
    if (function == standard.function) return standard.name;
  }
  return nullptr;
}

// Only one bound function has a name, so a single comparison takes the place of a table.
const char* Procedural2BoundName(RtProc2BoundFunc function) {
  return function == RiSimpleBound ? "SimpleBound" : nullptr;
}

RtProc2SubdivFunc Procedural2SubdivByName(const char* name) {
  for (const auto& standard : procedural2Subdivs) {
    if (Is(name, standard.name)) return standard.function;
  }
  return nullptr;
}

RtProc2BoundFunc Procedural2BoundByName(const char* name) {
  return Is(name, "SimpleBound") ? RiSimpleBound : nullptr;
}

}  // namespace quastor
