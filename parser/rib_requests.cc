// The request handlers: one per request of the context, each checking its
// fixed arguments and calling the matching operation (the V form where
// there is one). A request whose arguments are single integers, floats and
// strings, perhaps followed by a parameter list, is replayed from the type
// of its operation; the others have handlers of their own here. The table of
// operations says which is which.
#include <string>
#include <type_traits>  // is_same: the plain arguments
#include <unordered_map>
#include <utility>  // index_sequence: the plain arguments

#include "common/ri_operations.h"  // QUASTOR_RI_OPERATIONS
#include "parser/rib_request.h"
#include "symtab/class_counts.h"
#include "symtab/standard_names.h"  // the standard filters, bases, procedurals, handlers

namespace quastor {
namespace {

using Handler = void (*)(RibRequest& r, RenderContext& c);

// A standard filter by its name; "" is no filter.
bool FilterOf(RibRequest& r, size_t i, RtFilterFunc* filter) {
  // Check must have matched argument i with s before this reads it. After a false result the
  // filter must not be used.
  const char* name = r.String(i);
  if (FilterByName(name, filter)) return true;
  return r.Fail("unknown filter \"" + std::string(name) + "\"");
}

// A basis by its standard name or its sixteen values, copied into room.
RtFloat (*BasisOf(RibRequest& r, size_t i, RtBasis room))[4] {
  // The result points either at a standard basis or at room itself, so room must live as long as
  // the result is used. Null means that the request has failed and the message is set.
  if (r.At(i).kind == RibArgument::Kind::String) {
    const char* name = r.String(i);
    RtFloat(*basis)[4] = BasisByName(name);
    if (basis != nullptr) return basis;
    r.Fail("unknown basis \"" + std::string(name) + "\"");
    return nullptr;
  }
  const RtFloat* values = r.Floats(i);
  // The values come row by row: value 5 goes to room[5 / 4][5 % 4], which is room[1][1]. Check has
  // made sure of the 16 with its letter b.
  for (int k = 0; k < 16; ++k) room[k / 4][k % 4] = values[k];
  return room;
}

// Argument i must hold no negative count.
bool NoNegative(RibRequest& r, size_t i) {
  // To be called before counts are added up. A negative entry would lower the sum that an array's
  // length is measured against: 4 and -2 make 2, though the first count alone needs 4 entries.
  // firstNegative is the index of the offending entry, or below 0 when there is none.
  const CheckedCounts checked = CheckCounts(r.Ints(i), static_cast<size_t>(r.Size(i)));
  if (checked.firstNegative < 0) return true;
  return r.Fail("argument " + std::to_string(i + 1) + " holds a negative count (" +
                std::to_string(r.Ints(i)[checked.firstNegative]) + ")");
}

// Argument i must hold at least n entries.
bool AtLeast(RibRequest& r, size_t i, long long n) {
  // n is 64 bits wide so that sums and products such as 2LL * ntags arrive here whole. A longer
  // array passes.
  if (static_cast<long long>(r.Size(i)) >= n) return true;
  return r.Fail("argument " + std::to_string(i + 1) + " needs " + std::to_string(n) +
                " entries, not " + std::to_string(r.Size(i)));
}

// The handle of argument i as the stream wrote it, added to list as its
// "__handleid" pair, so that a writing context writes the same handle: a
// number as an "int __handleid", a string as a "string __handleid". number
// holds the integer while the list is in use.
void AddGivenHandle(RibRequest& r, size_t i, RtInt* number, RibParamList* list) {
  if (r.At(i).kind == RibArgument::Kind::String) {
    list->tokens.push_back("string __handleid");
    // The value of a string parameter is an array of string pointers, so the address of the entry
    // in strings is given, not the characters themselves.
    list->values.push_back(&r.strings[r.At(i).first]);
  } else {
    *number = r.Int(i);
    list->tokens.push_back("int __handleid");
    list->values.push_back(number);
  }
}

// Serves LightSource and AreaLightSource, which differ only in the operation called. Params clears
// the list, so the handle's pair has to be added after it. number is declared here because the
// list points at it until the call returns.
void Light(RibRequest& r, RenderContext& c, bool area) {
  RibParamList list;
  if (!r.Check("shP") || !r.Params(2, ClassCounts(), &list)) return;
  RtInt number;
  AddGivenHandle(r, 1, &number, &list);
  RtLightHandle handle =
      area ? c.AreaLightSourceV(r.String(0), list.Count(), list.Tokens(), list.Values())
           : c.LightSourceV(r.String(0), list.Count(), list.Tokens(), list.Values());
  // Stored under the key that ReplayIlluminate looks up. A name that is used again gets the new
  // light.
  r.stream->lights[r.HandleKey(1)] = handle;
}

// Reads a request that consists of n floats and nothing else, as one array or as n scalars. It
// returns nothing: callers must find failure empty before they read out.
void FloatsOnly(RibRequest& r, size_t n, RtFloat* out) {
  size_t used = r.FloatVector(0, n, out);
  // FloatVector has set its own message when used is 0. Five scalars for n = 4 give a used of 4
  // against a count of 5, and fail here.
  if (used != 0 && used != r.Count()) {
    r.Fail("takes " + std::to_string(n) + " floats, not " + std::to_string(r.Count()) +
           " arguments");
  }
}

void ReplaySubdivisionMesh(RibRequest& r, RenderContext& c) {
  // scheme, nvertices, vertices, then optionally tags, nargs, intargs and
  // floatargs; the argument arrays may be left out when their counts are 0.
  if (!r.Check("sIIP")) return;
  // i steps over the optional arrays as they are recognised; whatever remains from i on is the
  // parameter list. The P of the signature lets these arrays through Check, so they are examined
  // here.
  size_t i = 3;
  using K = RibArgument::Kind;
  // A parameter list starts with a token, which is a String, so an array in this place belongs to
  // the tags.
  auto isArray = [&](size_t k) {
    return k < r.Count() && r.At(k).kind != K::String && r.At(k).kind != K::Integer &&
           r.At(k).kind != K::Float;
  };
  // Given to the context when the request leaves the arrays out, so that it gets valid pointers
  // along with an ntags of 0.
  static RtString noTags[1] = {nullptr};
  static RtInt noIntegers[1] = {0};
  static RtFloat noFloats[1] = {0};
  RtInt ntags = 0;
  RtString* tags = noTags;
  RtInt* nargs = noIntegers;
  RtInt* intargs = noIntegers;
  RtFloat* floatargs = noFloats;
  // Vertices has to hold the sum of nvertices, as [4 4] needs 8 entries. Negative counts are ruled
  // out first, so that the sum can be relied on.
  if (!NoNegative(r, 1) || !AtLeast(r, 2, SumOfCounts(r.Ints(1), r.Size(1)))) return;
  if (isArray(i)) {
    if (r.At(i).kind != K::StringArray && r.At(i).kind != K::EmptyArray) {
      r.Fail("argument 4 must be the tags (a string array)");
      return;
    }
    ntags = r.Size(i);
    tags = r.Strings(i++);
    if (!isArray(i) || (r.At(i).kind != K::IntegerArray && r.At(i).kind != K::EmptyArray)) {
      r.Fail("argument 5 must be the tag argument counts (an integer array)");
      return;
    }
    // Each tag has two counts, its integers and its floats. The length test covers the reads up to
    // nargs[2 * k + 1] in the loop below.
    if (!AtLeast(r, i, 2LL * ntags) || !NoNegative(r, i)) return;
    nargs = r.Ints(i++);
    long long integers = 0, floats = 0;
    // For two tags with nargs [1 0 0 2] this gives 1 integer and 2 floats.
    for (RtInt k = 0; k < ntags; ++k) {
      integers += nargs[2 * k];
      floats += nargs[2 * k + 1];
    }
    // The integer arguments come first; an empty array stands for none.
    if (isArray(i) && (integers > 0 || (r.At(i).count == 0 && isArray(i + 1)) ||
                       (floats == 0 && r.At(i).count == 0))) {
      // With nargs [0 1], the arrays [] [2.5] come here with the empty one, since another array
      // follows it. A lone [2.5] does not: it is left for the floats below.
      if (r.At(i).kind != K::IntegerArray && r.At(i).kind != K::EmptyArray) {
        r.Fail("argument " + std::to_string(i + 1) + " must be the integer tag arguments");
        return;
      }
      if (!AtLeast(r, i, integers)) return;
      intargs = r.Ints(i++);
    } else if (integers > 0) {
      r.Fail("the integer tag arguments are missing");
      return;
    }
    // An empty array is taken even when no floats are due; left in place, it would stand where
    // Params expects the first token.
    if (isArray(i) && (floats > 0 || r.At(i).count == 0)) {
      if (!AtLeast(r, i, floats)) return;
      floatargs = r.Floats(i++);
    } else if (floats > 0) {
      r.Fail("the float tag arguments are missing");
      return;
    }
  }
  // i now stands at the first token, and the lengths of nvertices and vertices have been checked,
  // so the class counts can be worked out from them.
  RibParamList list;
  ClassCounts counts = SubdivisionMeshClassCounts(r.Size(1), r.Ints(1), r.Ints(2));
  if (!r.Params(i, counts, &list)) return;
  c.SubdivisionMeshV(r.String(0), r.Size(1), r.Ints(1), r.Ints(2), ntags, tags, nargs, intargs,
                     floatargs, list.Count(), list.Tokens(), list.Values());
}

// Argument 0 holds the number of curves in each loop. Arguments 1, 3, 4 and 5 have an entry for
// each curve, argument 2 holds the knots of all curves together, and arguments 6 to 8 have an
// entry for each point.
void ReplayTrimCurve(RibRequest& r, RenderContext& c) {
  if (!r.Check("IIFFFIFFF")) return;
  // These three hold the counts and orders from which the needed lengths are worked out below.
  for (size_t k : {0, 1, 5}) {
    if (!NoNegative(r, k)) return;
  }
  // The curves of all loops: [1 2] makes 3. The arrays with an entry per curve are checked before
  // the sums below read that many entries from them.
  RtInt curves = SumOfCounts(r.Ints(0), r.Size(0));
  if (!AtLeast(r, 1, curves) || !AtLeast(r, 3, curves) || !AtLeast(r, 4, curves) ||
      !AtLeast(r, 5, curves)) {
    return;
  }
  // The knots and points the writer writes for these counts.
  long long knots = 0;
  for (RtInt k = 0; k < curves; ++k) knots += KnotCount(r.Ints(5)[k], r.Ints(1)[k]);
  const RtInt points = SumOfCounts(r.Ints(5), curves);
  if (!AtLeast(r, 2, knots) || !AtLeast(r, 6, points) || !AtLeast(r, 7, points) ||
      !AtLeast(r, 8, points)) {
    return;
  }
  c.TrimCurve(r.Size(0), r.Ints(0), r.Ints(1), r.Floats(2), r.Floats(3), r.Floats(4), r.Ints(5),
              r.Floats(6), r.Floats(7), r.Floats(8));
}

// The number of strings needed depends on the procedural, so its name has to be looked up before
// the lengths are checked. The floats are its bound, six of them.
void ReplayProcedural(RibRequest& r, RenderContext& c) {
  if (!r.Check("sSF")) return;
  const char* type = r.String(0);
  const StandardProcedural* standard = FindProcedural(type);
  if (standard == nullptr) {
    r.Fail("unknown procedural \"" + std::string(type) + "\"");
    return;
  }
  if (!AtLeast(r, 1, standard->strings) || !AtLeast(r, 2, 6)) return;
  // The strings belong to the request, so no function to free them is passed.
  c.Procedural(r.Strings(1), r.Floats(2), standard->function, nullptr);
}

// ---- Requests replayed from their operation's type ---------------------------

// The letter of Check's signature for an argument of type T, and the
// argument itself.
template <typename T>
constexpr char Letter() {
  // Letter and Argument branch on the type in the same way, so that the letter Check tests is the
  // one whose accessor is called afterwards. A new type needs a branch in both.
  if constexpr (std::is_same<T, RtFloat>::value) {
    return 'f';
  } else if constexpr (std::is_same<T, RtToken>::value) {
    return 's';
  } else {
    // An operation with a parameter of another type, such as a filter or a matrix, stops the build
    // here and needs a handler of its own.
    static_assert(std::is_same<T, RtInt>::value || std::is_same<T, RtBoolean>::value,
                  "a plain argument is an integer, a float or a string");
    return 'i';
  }
}
template <typename T>
T Argument(RibRequest& r, size_t i) {
  if constexpr (std::is_same<T, RtFloat>::value) {
    return r.Float(i);
  } else if constexpr (std::is_same<T, RtToken>::value) {
    return r.String(i);
  } else {
    // RtBoolean travels as an integer in the stream and gets its own type only here.
    return static_cast<T>(r.Int(i));
  }
}

// The number of fixed parameters of an operation.
template <typename Result, typename... Parameters>
constexpr size_t OperandCount(Result (RenderContext::*)(Parameters...)) {
  return sizeof...(Parameters);
}
// Matches the vararg forms. The trailing ellipsis is not in the pack, so only the fixed parameters
// are counted.
template <typename Result, typename... Parameters>
constexpr size_t OperandCount(Result (RenderContext::*)(Parameters..., ...)) {
  return sizeof...(Parameters);
}

// Checks the arguments against operation's parameters and calls it.
template <typename... Parameters, size_t... i>
void ReplayPlain(RibRequest& r, RenderContext& c, RtVoid (RenderContext::*operation)(Parameters...),
                 std::index_sequence<i...>) {
  // Built at compile time from the parameter types: an operation of two floats gets "ff". Without
  // a P, Check demands exactly that many arguments.
  static constexpr char signature[] = {Letter<Parameters>()..., '\0'};
  // Both packs expand together, so parameter k of the operation is read from argument k.
  if (r.Check(signature)) (c.*operation)(Argument<Parameters>(r, i)...);
}
// Takes the operation as a template argument, which gives each instance the plain signature of a
// Handler. It passes the operation on as a value so that the overload above can deduce the
// parameter types.
template <auto operation>
void ReplayPlain(RibRequest& r, RenderContext& c) {
  ReplayPlain(r, c, operation, std::make_index_sequence<OperandCount(operation)>());
}

// Checks the arguments against the fixed parameters of the vararg form,
// reads the parameter list for the class counts and calls the V form.
template <typename Result, typename... Parameters, typename V, size_t... i>
void ReplayList(RibRequest& r, RenderContext& c, Result (RenderContext::*)(Parameters..., ...),
                V operationV, const ClassCounts& counts, std::index_sequence<i...>) {
  // The vararg form only lends its fixed parameters. The arguments after them cannot be spelled
  // out from a list built at run time, so the V form is called with the list's count and arrays.
  static constexpr char signature[] = {Letter<Parameters>()..., 'P', '\0'};
  RibParamList list;
  // The number of fixed parameters is also the index of the first token.
  if (!r.Check(signature) || !r.Params(sizeof...(Parameters), counts, &list)) return;
  (c.*operationV)(Argument<Parameters>(r, i)..., list.Count(), list.Tokens(), list.Values());
}
// The class counts come from a function in the template arguments, since a Handler has no
// parameter to carry them.
template <auto operation, auto operationV, ClassCounts (*counts)()>
void ReplayList(RibRequest& r, RenderContext& c) {
  ReplayList(r, c, operation, operationV, counts(),
             std::make_index_sequence<OperandCount(operation)>());
}

// Wraps the default counts in a function, the form that ReplayList's last template argument takes.
ClassCounts ConstantClassCounts() { return ClassCounts(); }

// ---- Requests with handlers of their own --------------------------------------

void ReplayScreenWindow(RibRequest& r, RenderContext& c) {
  // The values may come as one array or as scalars, a choice that no signature letter expresses,
  // so FloatsOnly takes the place of Check. The handlers below that use it follow the same form,
  // and v may be read only once failure is known to be empty.
  RtFloat v[4];
  FloatsOnly(r, 4, v);
  if (r.failure.empty()) c.ScreenWindow(v[0], v[1], v[2], v[3]);
}

void ReplayCropWindow(RibRequest& r, RenderContext& c) {
  RtFloat v[4];
  FloatsOnly(r, 4, v);
  if (r.failure.empty()) c.CropWindow(v[0], v[1], v[2], v[3]);
}

void ReplayPixelFilter(RibRequest& r, RenderContext& c) {
  RtFilterFunc filter;
  // The order matters: FilterOf reads argument 0 as a string, which holds only after Check.
  if (r.Check("sff") && FilterOf(r, 0, &filter)) c.PixelFilter(filter, r.Float(1), r.Float(2));
}

void ReplayColorSamples(RibRequest& r, RenderContext& c) {
  if (!r.Check("FF")) return;
  RtInt n = r.Size(0) / 3;
  // Nine floats in each array make n = 3. The division above rounds down, so 10 floats would also
  // give 3; the remainder of 1 refuses them. Two empty arrays pass with n = 0.
  if (r.Size(0) % 3 != 0 || r.Size(1) != r.Size(0)) {
    r.Fail("takes two arrays of 3n floats each");
    return;
  }
  c.ColorSamples(n, r.Floats(0), r.Floats(1));
}

void ReplayColor(RibRequest& r, RenderContext& c) {
  // Exactly three components are read, whatever ColorSamples requests came before.
  RtColor v;
  FloatsOnly(r, 3, v);
  if (r.failure.empty()) c.Color(v);
}

void ReplayOpacity(RibRequest& r, RenderContext& c) {
  RtColor v;
  FloatsOnly(r, 3, v);
  if (r.failure.empty()) c.Opacity(v);
}

void ReplayTextureCoordinates(RibRequest& r, RenderContext& c) {
  RtFloat v[8];
  FloatsOnly(r, 8, v);
  if (r.failure.empty()) c.TextureCoordinates(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void ReplayBound(RibRequest& r, RenderContext& c) {
  RtBound v;
  FloatsOnly(r, 6, v);
  if (r.failure.empty()) c.Bound(v);
}

void ReplayDetail(RibRequest& r, RenderContext& c) {
  RtBound v;
  FloatsOnly(r, 6, v);
  if (r.failure.empty()) c.Detail(v);
}

void ReplayDetailRange(RibRequest& r, RenderContext& c) {
  RtFloat v[4];
  FloatsOnly(r, 4, v);
  if (r.failure.empty()) c.DetailRange(v[0], v[1], v[2], v[3]);
}

void ReplayConcatTransform(RibRequest& r, RenderContext& c) {
  RtMatrix m;
  // The matrix is filled as 16 floats in a row; its rows follow one another, so value 4 lands in
  // m[1][0].
  FloatsOnly(r, 16, &m[0][0]);
  if (r.failure.empty()) c.ConcatTransform(m);
}

void ReplayTransform(RibRequest& r, RenderContext& c) {
  RtMatrix m;
  FloatsOnly(r, 16, &m[0][0]);
  if (r.failure.empty()) c.Transform(m);
}

void ReplaySkew(RibRequest& r, RenderContext& c) {
  RtFloat v[7];
  FloatsOnly(r, 7, v);
  if (r.failure.empty()) c.Skew(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

void ReplayMotionBegin(RibRequest& r, RenderContext& c) {
  // The times must come as an array, because F accepts no scalars. The length of the array is the
  // number of times.
  if (r.Check("F")) c.MotionBeginV(r.Size(0), r.Floats(0));
}

void ReplayLightSource(RibRequest& r, RenderContext& c) { Light(r, c, false); }
void ReplayAreaLightSource(RibRequest& r, RenderContext& c) { Light(r, c, true); }
// Accepts the handles stored by Light and by ReplayLight, which share one map.
void ReplayIlluminate(RibRequest& r, RenderContext& c) {
  if (!r.Check("hi")) return;
  // find is used rather than [], which would add an entry for an unknown name.
  auto found = r.stream->lights.find(r.HandleKey(0));
  if (found == r.stream->lights.end()) {
    r.Fail("no light source has the handle " + r.HandleKey(0));
    return;
  }
  c.Illuminate(found->second, static_cast<RtBoolean>(r.Int(1)));
}

void ReplayHyperboloid(RibRequest& r, RenderContext& c) {
  RibParamList list;
  // Two points and an angle arrive as seven scalars. The operation takes the points as arrays, a
  // type Letter does not accept, hence a handler of its own.
  if (!r.Check("fffffffP") || !r.Params(7, QuadricClassCounts(), &list)) return;
  RtPoint a = {r.Float(0), r.Float(1), r.Float(2)}, b = {r.Float(3), r.Float(4), r.Float(5)};
  c.HyperboloidV(a, b, r.Float(6), list.Count(), list.Tokens(), list.Values());
}

void ReplayPolygon(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("P")) return;
  // The request does not state its number of vertices, so it is taken from the list before Params
  // reads the list in earnest: the counts that Params checks against depend on it. A result of -1
  // already has its message.
  RtInt vertices = r.VertexCountFromP(0);
  if (vertices < 0) return;
  // 0 means that no usable "P" or "Pw" was found, or one without values. A request without
  // arguments is let through as a polygon of no vertices.
  if (vertices == 0 && r.Count() > 0) {
    r.Fail("needs \"P\" or \"Pw\" to count its vertices");
    return;
  }
  if (!r.Params(0, PolygonClassCounts(vertices), &list)) return;
  c.PolygonV(vertices, list.Count(), list.Tokens(), list.Values());
}

void ReplayGeneralPolygon(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("IP") || !NoNegative(r, 0)) return;
  // Argument 0 holds the number of vertices of each loop, so its size is the number of loops: [4
  // 3] has two.
  if (!r.Params(1, GeneralPolygonClassCounts(r.Size(0), r.Ints(0)), &list)) return;
  c.GeneralPolygonV(r.Size(0), r.Ints(0), list.Count(), list.Tokens(), list.Values());
}

void ReplayPointsPolygons(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("IIP") || !NoNegative(r, 0)) return;
  // The class counts are worked out from the vertices without being told their length, so it is
  // checked first: polygons of [3 4] need 7 entries.
  if (!AtLeast(r, 1, SumOfCounts(r.Ints(0), r.Size(0)))) return;
  ClassCounts counts = PointsPolygonsClassCounts(r.Size(0), r.Ints(0), r.Ints(1));
  if (!r.Params(2, counts, &list)) return;
  c.PointsPolygonsV(r.Size(0), r.Ints(0), r.Ints(1), list.Count(), list.Tokens(), list.Values());
}

void ReplayPointsGeneralPolygons(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("IIIP") || !NoNegative(r, 0) || !NoNegative(r, 1)) return;
  // The arrays build on each other, so they are checked in turn. [2 1] in argument 0 means 3
  // loops, so argument 1 needs 3 entries; if those are [4 3 4], argument 2 needs 11. Argument 1
  // may be summed over the loops only after its own length is known to suffice.
  if (!AtLeast(r, 1, SumOfCounts(r.Ints(0), r.Size(0)))) return;
  RtInt loops = SumOfCounts(r.Ints(0), r.Size(0));
  if (!AtLeast(r, 2, SumOfCounts(r.Ints(1), loops))) return;
  ClassCounts counts = PointsGeneralPolygonsClassCounts(r.Size(0), r.Ints(0), r.Ints(1), r.Ints(2));
  if (!r.Params(3, counts, &list)) return;
  c.PointsGeneralPolygonsV(r.Size(0), r.Ints(0), r.Ints(1), r.Ints(2), list.Count(), list.Tokens(),
                           list.Values());
}

void ReplayBasis(RibRequest& r, RenderContext& c) {
  if (!r.Check("bibi")) return;
  // Room for bases given as numbers. ubasis and vbasis may point into these, so they have to last
  // through the call.
  RtBasis u, v;
  RtFloat(*ubasis)[4] = BasisOf(r, 0, u);
  RtFloat(*vbasis)[4] = BasisOf(r, 2, v);
  if (ubasis == nullptr || vbasis == nullptr) return;
  c.Basis(ubasis, r.Int(1), vbasis, r.Int(3));
  // Remembered for ReplayPatchMesh and ReplayCurves, whose class counts depend on the steps. The
  // context has its basis by now, so a failure here is a warning and does not fail the request.
  if (!r.stream->basisSteps.Set(r.Int(1), r.Int(3))) {
    r.Warn("out of memory: the basis steps before it are not restored");
  }
}

void ReplayPatch(RibRequest& r, RenderContext& c) {
  RibParamList list;
  // The || matters: String(0) is evaluated for the class counts only after Check has found a
  // string there.
  if (!r.Check("sP") || !r.Params(1, PatchClassCounts(r.String(0)), &list)) return;
  c.PatchV(r.String(0), list.Count(), list.Tokens(), list.Values());
}

void ReplayPatchMesh(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("sisisP")) return;
  const char* type = r.String(0);
  // The steps in force at this point of the stream, which ReplayBasis set.
  const RtInt uStep = r.stream->basisSteps.U(), vStep = r.stream->basisSteps.V();
  ClassCounts counts;
  // Only the status counted goes on to Params; the others end the request with a message of their
  // own.
  switch (PatchMeshClassCounts(type, r.Int(1), r.String(2), r.Int(3), r.String(4), uStep, vStep,
                               &counts)) {
    case CountStatus::counted:
      break;
    case CountStatus::unknownType:
      r.Fail("unknown patch type \"" + std::string(type) + "\"");
      return;
    case CountStatus::stepBelowOne:
      r.Fail("a bicubic mesh needs basis steps above 0, not " + std::to_string(uStep) + " and " +
             std::to_string(vStep));
      return;
  }
  if (!r.Params(5, counts, &list)) return;
  c.PatchMeshV(type, r.Int(1), r.String(2), r.Int(3), r.String(4), list.Count(), list.Tokens(),
               list.Values());
}

void ReplayNuPatch(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("iiFffiiFffP")) return;
  // Arguments 0 to 4 describe the u direction: count, order, knots, minimum and maximum. Arguments
  // 5 to 9 do the same for v, and the list starts at 10.
  RtInt nu = r.Int(0), uorder = r.Int(1), nv = r.Int(5), vorder = r.Int(6);
  // Ruled out before KnotCount works out from them how many knots each array must hold.
  if (nu < 0 || uorder < 0 || nv < 0 || vorder < 0) {
    r.Fail("counts and orders must not be negative");
    return;
  }
  if (!AtLeast(r, 2, KnotCount(nu, uorder)) || !AtLeast(r, 7, KnotCount(nv, vorder))) {
    return;
  }
  if (!r.Params(10, NuPatchClassCounts(nu, uorder, nv, vorder), &list)) return;
  c.NuPatchV(nu, uorder, r.Floats(2), r.Float(3), r.Float(4), nv, vorder, r.Floats(7), r.Float(8),
             r.Float(9), list.Count(), list.Tokens(), list.Values());
}

void ReplayCurves(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("sIsP")) return;
  ClassCounts counts;
  // Of the two steps that Basis sets, only the one in v enters the counts of curves.
  const RtInt vStep = r.stream->basisSteps.V();
  if (CurvesClassCounts(r.String(0), r.Size(1), r.Ints(1), r.String(2), vStep, &counts) !=
      CountStatus::counted) {
    r.Fail("cubic curves need a basis v step above 0, not " + std::to_string(vStep));
    return;
  }
  if (!r.Params(3, counts, &list)) return;
  c.CurvesV(r.String(0), r.Size(1), r.Ints(1), r.String(2), list.Count(), list.Tokens(),
            list.Values());
}

void ReplayPoints(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("P")) return;
  // Counted from the list as ReplayPolygon does, with the same meaning of -1 and 0. A request
  // without arguments reaches the context with no points.
  RtInt points = r.VertexCountFromP(0);
  if (points < 0) return;
  if (points == 0 && r.Count() > 0) {
    r.Fail("needs \"P\" or \"Pw\" to count its points");
    return;
  }
  if (!r.Params(0, PointsClassCounts(points), &list)) return;
  c.PointsV(points, list.Count(), list.Tokens(), list.Values());
}

void ReplayBlobby(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("iIFSP") || !r.Params(4, BlobbyClassCounts(r.Int(0)), &list)) return;
  // Each of the three arrays goes with its own length, which the operation takes as a separate
  // argument.
  c.BlobbyV(r.Int(0), r.Size(1), r.Ints(1), r.Size(2), r.Floats(2), r.Size(3), r.Strings(3),
            list.Count(), list.Tokens(), list.Values());
}

void ReplayObjectBegin(RibRequest& r, RenderContext& c) {
  if (!r.Check("h")) return;
  RibParamList list;
  RtInt number;
  // The request has no parameter list, so the handle's pair is all that the list holds.
  AddGivenHandle(r, 0, &number, &list);
  // A name that is begun again refers to the new object from here on.
  r.stream->objects[r.HandleKey(0)] = c.ObjectBeginV(list.Count(), list.Tokens(), list.Values());
}

void ReplayObjectInstance(RibRequest& r, RenderContext& c) {
  if (!r.Check("h")) return;
  // The key must have been stored by an earlier ObjectBegin of this stream; find leaves the map as
  // it is when it was not.
  auto found = r.stream->objects.find(r.HandleKey(0));
  if (found == r.stream->objects.end()) {
    r.Fail("no object has the handle " + r.HandleKey(0));
    return;
  }
  c.ObjectInstance(found->second);
}

void ReplayMakeTexture(RibRequest& r, RenderContext& c) {
  RibParamList list;
  RtFilterFunc filter;
  // The filter comes by name in argument 4 and becomes a function, which the replay from the
  // operation's type cannot do. The two environment handlers below do the same with arguments 2
  // and 8.
  if (!r.Check("sssssffP") || !FilterOf(r, 4, &filter)) return;
  if (!r.Params(7, ClassCounts(), &list)) return;
  c.MakeTextureV(r.String(0), r.String(1), r.String(2), r.String(3), filter, r.Float(5), r.Float(6),
                 list.Count(), list.Tokens(), list.Values());
}

void ReplayMakeLatLongEnvironment(RibRequest& r, RenderContext& c) {
  RibParamList list;
  RtFilterFunc filter;
  if (!r.Check("sssffP") || !FilterOf(r, 2, &filter)) return;
  if (!r.Params(5, ClassCounts(), &list)) return;
  c.MakeLatLongEnvironmentV(r.String(0), r.String(1), filter, r.Float(3), r.Float(4), list.Count(),
                            list.Tokens(), list.Values());
}

void ReplayMakeCubeFaceEnvironment(RibRequest& r, RenderContext& c) {
  RibParamList list;
  RtFilterFunc filter;
  // Arguments 0 to 5 are the six faces and 6 the file to make; the field of view is at 7, the
  // filter at 8 and its widths at 9 and 10.
  if (!r.Check("sssssssfsffP") || !FilterOf(r, 8, &filter)) return;
  if (!r.Params(11, ClassCounts(), &list)) return;
  c.MakeCubeFaceEnvironmentV(r.String(0), r.String(1), r.String(2), r.String(3), r.String(4),
                             r.String(5), r.String(6), r.Float(7), filter, r.Float(9), r.Float(10),
                             list.Count(), list.Tokens(), list.Values());
}

void ReplayDeclare(RibRequest& r, RenderContext& c) {
  if (!r.Check("ss")) return;
  // The declaration goes to two places: the context, and this parser's own table, by which Params
  // types later lists. The context has been called by the time the table refuses a text, so a
  // refusal is only a warning.
  c.Declare(r.String(0), r.String(1));
  std::string refusal = r.stream->Declare(r.String(0), r.String(1));
  if (!refusal.empty()) {
    r.Warn("\"" + std::string(r.String(0)) + "\" \"" + r.String(1) + "\": " + refusal);
  }
}

void ReplayReadArchive(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("sP") || !r.Params(1, ClassCounts(), &list)) return;
  // The null pointer is the archive callback: a function cannot be given in a stream.
  c.ReadArchiveV(r.String(0), nullptr, list.Count(), list.Tokens(), list.Values());
}

void ReplayErrorHandler(RibRequest& r, RenderContext& c) {
  if (!r.Check("s")) return;
  const char* name = r.String(0);
  // A null result means that the name is not one of the standard handlers.
  if (RtErrorHandler handler = ErrorHandlerByName(name)) {
    c.ErrorHandler(handler);
  } else {
    r.Fail("unknown error handler \"" + std::string(name) + "\"");
  }
}

// ---- Requests of RIB after the 3.2 binding ---------------------------------------

// A light plugin's handle names it for Illuminate, as a light source's does.
void ReplayLight(RibRequest& r, RenderContext& c) {
  RibParamList list;
  // The handle is an ordinary argument of this operation, so no "__handleid" pair is added as
  // Light does. As s also accepts an array of one string, HandleKey has to cope with that form.
  if (!r.Check("ssP") || !r.Params(2, ClassCounts(), &list)) return;
  r.stream->lights[r.HandleKey(1)] =
      c.LightV(r.String(0), r.String(1), list.Count(), list.Tokens(), list.Values());
}

void ReplayVolume(RibRequest& r, RenderContext& c) {
  // The bound needs 6 floats and the dimensions 3 integers. VolumeClassCounts gets the dimensions
  // without their length, so it must be known to suffice by then.
  if (!r.Check("sFIP") || !AtLeast(r, 1, 6) || !AtLeast(r, 2, 3)) return;
  RibParamList list;
  if (!r.Params(3, VolumeClassCounts(r.Ints(2)), &list)) return;
  c.VolumeV(r.String(0), r.Floats(1), r.Ints(2), list.Count(), list.Tokens(), list.Values());
}

// scheme, nvertices, vertices, tags, nargs (three a tag), intargs,
// floatargs, stringargs, then the list: every array in its place.
void ReplayHierarchicalSubdivisionMesh(RibRequest& r, RenderContext& c) {
  // The conditions run from left to right, so each sum is taken only from counts already found not
  // to be negative. No array may be left out here, unlike in ReplaySubdivisionMesh: an empty one
  // keeps the place.
  if (!r.Check("sIISIIFSP") || !NoNegative(r, 1) ||
      !AtLeast(r, 2, SumOfCounts(r.Ints(1), r.Size(1))) || !AtLeast(r, 4, 3LL * r.Size(3)) ||
      !NoNegative(r, 4)) {
    return;
  }
  const RtInt ntags = r.Size(3);
  const RtInt* nargs = r.Ints(4);
  long long integers = 0, floats = 0, strings = 0;
  // A single tag with nargs [1 0 2] needs 1 integer, no float and 2 strings.
  for (RtInt k = 0; k < ntags; ++k) {
    integers += nargs[3 * k];
    floats += nargs[3 * k + 1];
    strings += nargs[3 * k + 2];
  }
  if (!AtLeast(r, 5, integers) || !AtLeast(r, 6, floats) || !AtLeast(r, 7, strings)) return;
  RibParamList list;
  const ClassCounts counts = SubdivisionMeshClassCounts(r.Size(1), r.Ints(1), r.Ints(2));
  if (!r.Params(8, counts, &list)) return;
  c.HierarchicalSubdivisionMeshV(r.String(0), r.Size(1), r.Ints(1), r.Ints(2), ntags,
                                 r.Strings(3), r.Ints(4), r.Ints(5), r.Floats(6), r.Strings(7),
                                 list.Count(), list.Tokens(), list.Values());
}

void ReplayProcedural2(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("ssP")) return;
  // Both functions are given by name, each looked up among its own kind. Unknown names are
  // reported before the list is read.
  RtProc2SubdivFunc subdivide = Procedural2SubdivByName(r.String(0));
  RtProc2BoundFunc bound = Procedural2BoundByName(r.String(1));
  if (subdivide == nullptr) {
    r.Fail("unknown procedural \"" + std::string(r.String(0)) + "\"");
    return;
  }
  if (bound == nullptr) {
    r.Fail("unknown bound function \"" + std::string(r.String(1)) + "\"");
    return;
  }
  if (!r.Params(2, ClassCounts(), &list)) return;
  c.Procedural2V(subdivide, bound, list.Count(), list.Tokens(), list.Values());
}

void ReplayMakeBrickMap(RibRequest& r, RenderContext& c) {
  RibParamList list;
  if (!r.Check("SsP") || !r.Params(2, ClassCounts(), &list)) return;
  // The first argument is an array of names, and its length is passed as their number.
  c.MakeBrickMapV(r.Size(0), r.Strings(0), r.String(1), list.Count(), list.Tokens(),
                  list.Values());
}

// Every request the parser reads, by its name.
const std::unordered_map<std::string, Handler>& Handlers() {
// The replay column of the operations table is pasted onto QUASTOR_HANDLER_ and so picks one of
// these macros. plain and list work from the operation's type, quadric does so with the quadric
// counts, and own expects a function named Replay followed by the operation's name.
#define QUASTOR_HANDLER_plain(request, Name) {request, ReplayPlain<&RenderContext::Name>},
#define QUASTOR_HANDLER_list(request, Name) \
  {request, ReplayList<&RenderContext::Name, &RenderContext::Name##V, ConstantClassCounts>},
#define QUASTOR_HANDLER_quadric(request, Name) \
  {request, ReplayList<&RenderContext::Name, &RenderContext::Name##V, QuadricClassCounts>},
#define QUASTOR_HANDLER_own(request, Name) {request, Replay##Name},
// Expands to nothing, so such an operation gets no entry of its own in the map.
#define QUASTOR_HANDLER_none(request, Name)
#define QUASTOR_HANDLER(Result, Name, request, binding, replay, ...) \
  QUASTOR_HANDLER_##replay(request, Name)
#define QUASTOR_VARARGS_HANDLER(Result, Name, VName, request, binding, replay, ...) \
  QUASTOR_HANDLER_##replay(request, Name)
  // Built once, at the first call, and shared by all parsers after that.
  static const std::unordered_map<std::string, Handler> handlers = {
      QUASTOR_RI_OPERATIONS(QUASTOR_HANDLER, QUASTOR_HANDLER, QUASTOR_VARARGS_HANDLER)};
#undef QUASTOR_VARARGS_HANDLER
#undef QUASTOR_HANDLER
#undef QUASTOR_HANDLER_none
#undef QUASTOR_HANDLER_own
#undef QUASTOR_HANDLER_quadric
#undef QUASTOR_HANDLER_list
#undef QUASTOR_HANDLER_plain
  return handlers;
}

}  // namespace

// The result tells only whether a handler was found. A request that was refused still returns
// true, with the reason in failure. The context and the stream must be set before the call.
bool DispatchRequest(RibRequest& request) {
  const auto& handlers = Handlers();
  auto found = handlers.find(request.name);
  if (found == handlers.end()) return false;
  found->second(request, *request.context);
  // A block request that reached the context saves or restores the basis
  // steps there; here too, so that both count alike.
  if (request.failure.empty() && !request.stream->basisSteps.FollowRequest(request.name.c_str())) {
    // A warning and not a failure, because the context has already carried out the request.
    request.Warn("out of memory: the block does not save the basis steps");
  }
  return true;
}

}  // namespace quastor
