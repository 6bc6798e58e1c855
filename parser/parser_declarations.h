// What the parser needs to type a parameter list: the declarations it
// knows, and the class counts of each primitive, worked out as the writer
// works them out for the same arguments.
#ifndef QUASTOR_PARSER_PARSER_DECLARATIONS_H
#define QUASTOR_PARSER_PARSER_DECLARATIONS_H

#include "ri/ri.h"
#include "symtab/declarations.h"  // Declaration, ClassCounts

namespace quastor {

// The declaration table a parser types its lists by: the standard
// declarations, the stream's Declare statements and the inline
// declarations of its tokens.
class ParserDeclarations {
 public:
  ParserDeclarations();
  // The declaration of token (inline ones included), or null.
  const Declaration* Lookup(const char* token);
  // Enters a Declare statement of the stream.
  void Declare(const char* name, const char* declaration);
};

// Class counts of the primitives. Counts are summed and multiplied in 64
// bits and held within RtInt.
namespace parser_counts {

ClassCounts Uniform(RtInt vertex, RtInt varying, RtInt uniform);
ClassCounts Quadric();
ClassCounts Polygon(RtInt nvertices);
ClassCounts GeneralPolygon(RtInt nloops, const RtInt* nvertices);
ClassCounts PointsPolygons(RtInt npolys, const RtInt* nvertices, const RtInt* vertices);
ClassCounts PointsGeneralPolygons(RtInt npolys, const RtInt* nloops, const RtInt* nvertices,
                                  const RtInt* vertices);
ClassCounts Patch(const char* type);
// type is "bilinear" or "bicubic"; for bicubic the steps are above 0.
ClassCounts PatchMesh(const char* type, RtInt nu, const char* uwrap, RtInt nv, const char* vwrap,
                      RtInt uStep, RtInt vStep);
ClassCounts NuPatch(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder);
// For cubic curves vStep is above 0.
ClassCounts Curves(const char* type, RtInt ncurves, const RtInt* nvertices, const char* wrap,
                   RtInt vStep);
ClassCounts Points(RtInt npoints);
ClassCounts SubdivisionMesh(RtInt nfaces, const RtInt* nvertices, const RtInt* vertices);
ClassCounts Blobby(RtInt nleaf);

// Sum of the first count entries, held within RtInt.
RtInt Sum(const RtInt* values, RtInt count);

}  // namespace parser_counts
}  // namespace quastor

#endif  // QUASTOR_PARSER_PARSER_DECLARATIONS_H
