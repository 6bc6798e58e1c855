// The parser's declarations and the primitives' class counts.
#include "parser/parser_declarations.h"

#include <cstdint>  // INT32_MAX, INT32_MIN
#include <cstring>  // strcmp

#include "parser/forwarding_context.h"
#include "symtab/standard_declarations.h"
#include "symtab/tokens.h"  // InternToken

namespace quastor {

namespace {

// Enters the standard declarations as a writer's Declare does, for a parser
// that runs before any writer was opened. Only Declare is ever called.
class StandardDeclarer final : public ForwardingContext {
 public:
  // The base takes a context and there is no other to give it, so the object hands over itself.
  StandardDeclarer() : ForwardingContext(*this) {}
  // A null or empty declaration enters nothing; the name is only interned, so the caller still
  // gets a token back.
  RtToken Declare(const char* name, const char* declaration) override {
    if (declaration != nullptr && declaration[0] != '\0') {
      return ParseDeclaration(name, declaration, nullptr, 0);
    }
    return InternToken(name);
  }
};

}  // namespace

// Declarations live in the process's declaration table, the one the writer
// types its own lists by; every writer enters the standard declarations
// there when it opens, and a parser does when none has.
ParserDeclarations::ParserDeclarations() {
  // "P" stands for the whole standard set: once it is found, the set is not entered again and
  // construction costs one lookup.
  if (LookupDeclaration("P") == nullptr) {
    StandardDeclarer declarer;
    StandardDeclarations(&declarer);
  }
}

const Declaration* ParserDeclarations::Lookup(const char* token) {
  return LookupDeclaration(token);
}

// A null or empty declaration leaves the table as it was. The token that ParseDeclaration returns
// is not needed here.
void ParserDeclarations::Declare(const char* name, const char* declaration) {
  if (declaration != nullptr && declaration[0] != '\0') {
    ParseDeclaration(name, declaration, nullptr, 0);
  }
}

namespace parser_counts {
namespace {

bool IsText(const char* text, const char* word) {
  return text != nullptr && std::strcmp(text, word) == 0;
}

// Clamps where a plain cast would wrap: a count of 3000000000 becomes INT32_MAX, not a negative
// number.
RtInt Held(long long count) {
  if (count > INT32_MAX) return INT32_MAX;
  if (count < INT32_MIN) return INT32_MIN;
  return static_cast<RtInt>(count);
}

// The factors are 64-bit, so the product itself can overflow; their signs then tell which limit it
// passed. A zero factor cannot overflow and needs no case of its own.
RtInt Product(long long a, long long b) {
  long long product;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT32_MIN : INT32_MAX;
  return Held(product);
}

// The number of points is taken as the highest index plus one: indices 0, 4, 2 give 5. Negative
// indices are passed over and an empty list gives 1. The addition is done in 64 bits because the
// highest index may be INT32_MAX.
RtInt PointCount(const RtInt* indices, RtInt count) {
  RtInt largest = 0;
  for (RtInt i = 0; i < count; ++i) {
    if (indices[i] > largest) largest = indices[i];
  }
  return Held(static_cast<long long>(largest) + 1);
}

// An open cubic needs four vertices for its first segment and step more for each further one: 7
// vertices at step 3 give (7 - 4) / 3 + 1 = 2. A periodic one wraps round, so 6 vertices give 6 /
// 3 = 2. Step is a divisor and must not be 0.
long long CubicSegments(long long n, bool periodic, RtInt step) {
  return periodic ? n / step : (n - 4) / step + 1;
}

}  // namespace

RtInt Sum(const RtInt* values, RtInt count) {
  long long sum = 0;
  for (RtInt i = 0; i < count; ++i) sum += values[i];
  return Held(sum);
}

// The writer's three-count form: face corners count as varying values.
ClassCounts Uniform(RtInt vertex, RtInt varying, RtInt uniform) {
  ClassCounts counts;
  counts.vertex = vertex;
  counts.varying = varying;
  counts.uniform = uniform;
  counts.faceVarying = varying;
  return counts;
}

ClassCounts Quadric() { return Uniform(4, 4, 1); }

ClassCounts Polygon(RtInt nvertices) { return Uniform(nvertices, nvertices, 1); }

ClassCounts GeneralPolygon(RtInt nloops, const RtInt* nvertices) {
  RtInt total = Sum(nvertices, nloops);
  return Uniform(total, total, 1);
}

ClassCounts PointsPolygons(RtInt npolys, const RtInt* nvertices, const RtInt* vertices) {
  RtInt points = PointCount(vertices, Sum(nvertices, npolys));
  return Uniform(points, points, npolys);
}

ClassCounts PointsGeneralPolygons(RtInt npolys, const RtInt* nloops, const RtInt* nvertices,
                                  const RtInt* vertices) {
  // nvertices has one entry per loop, not per polygon, so the loops are summed first to know how
  // many of its entries to add up.
  RtInt loops = Sum(nloops, npolys);
  RtInt points = PointCount(vertices, Sum(nvertices, loops));
  return Uniform(points, points, npolys);
}

ClassCounts Patch(const char* type) {
  // Every type but "bilinear", null included, gets the 16 vertices of a bicubic patch; varying
  // values sit at the four corners either way.
  return IsText(type, "bilinear") ? Uniform(4, 4, 1) : Uniform(16, 4, 1);
}

ClassCounts PatchMesh(const char* type, RtInt nu, const char* uwrap, RtInt nv, const char* vwrap,
                      RtInt uStep, RtInt vStep) {
  bool bilinear = IsText(type, "bilinear");
  bool uPeriodic = IsText(uwrap, "periodic");
  bool vPeriodic = IsText(vwrap, "periodic");
  long long uSegments =
      bilinear ? (uPeriodic ? nu : nu - 1LL) : CubicSegments(nu, uPeriodic, uStep);
  long long vSegments =
      bilinear ? (vPeriodic ? nv : nv - 1LL) : CubicSegments(nv, vPeriodic, vStep);
  // Varying values sit at segment ends. An open direction has one end more than segments; a
  // periodic one shares its last end with its first. A bicubic 7 by 4 open mesh at steps 3 has 2
  // by 1 segments, hence 28 vertex, 3 x 2 = 6 varying and 2 uniform values.
  long long uVarying = uSegments + (uPeriodic ? 0 : 1);
  long long vVarying = vSegments + (vPeriodic ? 0 : 1);
  return Uniform(Product(nu, nv), Product(uVarying, vVarying), Product(uSegments, vSegments));
}

ClassCounts NuPatch(RtInt nu, RtInt uorder, RtInt nv, RtInt vorder) {
  long long uSegments = static_cast<long long>(nu) - uorder + 1;
  long long vSegments = static_cast<long long>(nv) - vorder + 1;
  return Uniform(Product(nu, nv), Product(uSegments + 1, vSegments + 1),
                 Product(uSegments, vSegments));
}

ClassCounts Curves(const char* type, RtInt ncurves, const RtInt* nvertices, const char* wrap,
                   RtInt vStep) {
  bool cubic = IsText(type, "cubic");
  bool periodic = IsText(wrap, "periodic");
  long long vertices = 0, varying = 0, segments = 0;
  for (RtInt i = 0; i < ncurves; ++i) {
    long long nv = nvertices[i];
    long long curveSegments;
    if (cubic) {
      // Each curve is counted by itself because the ends of open curves are not shared: two open
      // cubics of 7 vertices at step 3 give 4 segments but 6 varying values.
      curveSegments = CubicSegments(nv, periodic, vStep);
      varying += periodic ? curveSegments : curveSegments + 1;
    } else {
      curveSegments = periodic ? nv : nv - 1;
      varying += nv;
    }
    vertices += nv;
    segments += curveSegments;
  }
  return Uniform(Held(vertices), Held(varying), Held(segments));
}

ClassCounts Points(RtInt npoints) { return Uniform(npoints, npoints, 1); }

ClassCounts SubdivisionMesh(RtInt nfaces, const RtInt* nvertices, const RtInt* vertices) {
  RtInt points = PointCount(vertices, Sum(nvertices, nfaces));
  return Uniform(points, points, nfaces);
}

ClassCounts Blobby(RtInt nleaf) { return Uniform(nleaf, nleaf, nleaf); }

}  // namespace parser_counts
}  // namespace quastor
