// The request handlers: one per request of the context, each checking its
// fixed arguments and calling the matching operation (the V form where
// there is one).
#include <cstring>  // strcmp
#include <string>
#include <unordered_map>

#include "parser/rib_request.h"
#include "symtab/class_counts.h"

namespace quastor {
namespace {

using Handler = void (*)(RibRequest& r, RenderContext& c);

bool Is(const char* text, const char* word) { return text && std::strcmp(text, word) == 0; }

// A standard filter by its name; "" is no filter.
bool FilterByName(RibRequest& r, size_t i, RtFilterFunc* filter) {
  const char* name = r.String(i);
  static const struct {
    const char* name;
    RtFilterFunc filter;
  } filters[] = {{"gaussian", RiGaussianFilter},
                 {"box", RiBoxFilter},
                 {"triangle", RiTriangleFilter},
                 {"catmull-rom", RiCatmullRomFilter},
                 {"sinc", RiSincFilter}};
  for (const auto& f : filters) {
    if (Is(name, f.name)) {
      *filter = f.filter;
      return true;
    }
  }
  if (name[0] == '\0') {
    *filter = nullptr;
    return true;
  }
  return r.Fail("unknown filter \"" + std::string(name) + "\"");
}

// A basis by its standard name or its sixteen values, copied into room.
RtFloat (*BasisOf(RibRequest& r, size_t i, RtBasis room))[4] {
  if (r.At(i).kind == RibArgument::Kind::String) {
    const char* name = r.String(i);
    if (Is(name, "bezier")) return RiBezierBasis;
    if (Is(name, "b-spline")) return RiBSplineBasis;
    if (Is(name, "catmull-rom")) return RiCatmullRomBasis;
    if (Is(name, "hermite")) return RiHermiteBasis;
    if (Is(name, "power")) return RiPowerBasis;
    r.Fail("unknown basis \"" + std::string(name) + "\"");
    return nullptr;
  }
  const RtFloat* values = r.Floats(i);
  for (int k = 0; k < 16; ++k) room[k / 4][k % 4] = values[k];
  return room;
}

bool NoNegative(RibRequest& r, size_t i) {
  const RtInt* values = r.Ints(i);
  for (RtInt k = 0; k < r.Size(i); ++k) {
    if (values[k] < 0) {
      return r.Fail("argument " + std::to_string(i + 1) + " holds a negative count (" +
                    std::to_string(values[k]) + ")");
    }
  }
  return true;
}

// Argument i must hold at least n entries.
bool AtLeast(RibRequest& r, size_t i, long long n) {
  if (static_cast<long long>(r.Size(i)) >= n) return true;
  return r.Fail("argument " + std::to_string(i + 1) + " needs " + std::to_string(n) +
                " entries, not " + std::to_string(r.Size(i)));
}

// The requests whose whole argument list is a name and a parameter list.
#define QUASTOR_NAMED_LIST(Request)                                        \
  [](RibRequest& r, RenderContext& c) {                                    \
    RibParamList list;                                                     \
    if (!r.Check("sP") || !r.Params(1, ClassCounts(), &list)) return;      \
    c.Request##V(r.String(0), list.Count(), list.Tokens(), list.Values()); \
  }

// Primitives of fixed float arguments: quadrics.
#define QUASTOR_QUADRIC(Request, signature, ...)                                      \
  [](RibRequest& r, RenderContext& c) {                                               \
    RibParamList list;                                                                \
    const size_t fixed = sizeof(signature) - 2;                                       \
    if (!r.Check(signature) || !r.Params(fixed, QuadricClassCounts(), &list)) return; \
    c.Request##V(__VA_ARGS__, list.Count(), list.Tokens(), list.Values());            \
  }

#define F(i) r.Float(i)

void Light(RibRequest& r, RenderContext& c, bool area) {
  RibParamList list;
  if (!r.Check("shP") || !r.Params(2, ClassCounts(), &list)) return;
  RtLightHandle handle =
      area ? c.AreaLightSourceV(r.String(0), list.Count(), list.Tokens(), list.Values())
           : c.LightSourceV(r.String(0), list.Count(), list.Tokens(), list.Values());
  r.stream->lights[r.HandleKey(1)] = handle;
}

void FloatsOnly(RibRequest& r, size_t n, RtFloat* out) {
  size_t used = r.FloatVector(0, n, out);
  if (used != 0 && used != r.Count()) {
    r.Fail("takes " + std::to_string(n) + " floats, not " + std::to_string(r.Count()) +
           " arguments");
  }
}

void SubdivisionMesh(RibRequest& r, RenderContext& c) {
  // scheme, nvertices, vertices, then optionally tags, nargs, intargs and
  // floatargs; the argument arrays may be left out when their counts are 0.
  if (!r.Check("sIIP")) return;
  size_t i = 3;
  using K = RibArgument::Kind;
  auto isArray = [&](size_t k) {
    return k < r.Count() && r.At(k).kind != K::String && r.At(k).kind != K::Integer &&
           r.At(k).kind != K::Float;
  };
  static RtString noTags[1] = {nullptr};
  static RtInt noIntegers[1] = {0};
  static RtFloat noFloats[1] = {0};
  RtInt ntags = 0;
  RtString* tags = noTags;
  RtInt* nargs = noIntegers;
  RtInt* intargs = noIntegers;
  RtFloat* floatargs = noFloats;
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
    if (!AtLeast(r, i, 2LL * ntags) || !NoNegative(r, i)) return;
    nargs = r.Ints(i++);
    long long integers = 0, floats = 0;
    for (RtInt k = 0; k < ntags; ++k) {
      integers += nargs[2 * k];
      floats += nargs[2 * k + 1];
    }
    // The integer arguments come first; an empty array stands for none.
    if (isArray(i) && (integers > 0 || (r.At(i).count == 0 && isArray(i + 1)) ||
                       (floats == 0 && r.At(i).count == 0))) {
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
    if (isArray(i) && (floats > 0 || r.At(i).count == 0)) {
      if (!AtLeast(r, i, floats)) return;
      floatargs = r.Floats(i++);
    } else if (floats > 0) {
      r.Fail("the float tag arguments are missing");
      return;
    }
  }
  RibParamList list;
  ClassCounts counts = SubdivisionMeshClassCounts(r.Size(1), r.Ints(1), r.Ints(2));
  if (!r.Params(i, counts, &list)) return;
  c.SubdivisionMeshV(r.String(0), r.Size(1), r.Ints(1), r.Ints(2), ntags, tags, nargs, intargs,
                     floatargs, list.Count(), list.Tokens(), list.Values());
}

void TrimCurve(RibRequest& r, RenderContext& c) {
  if (!r.Check("IIFFFIFFF")) return;
  for (size_t k : {0, 1, 5}) {
    if (!NoNegative(r, k)) return;
  }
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

void Procedural(RibRequest& r, RenderContext& c) {
  if (!r.Check("sSF")) return;
  const char* type = r.String(0);
  RtProcSubdivFunc function = nullptr;
  RtInt strings = 2;
  if (Is(type, "DelayedReadArchive")) {
    function = RiProcDelayedReadArchive;
    strings = 1;
  } else if (Is(type, "RunProgram")) {
    function = RiProcRunProgram;
  } else if (Is(type, "DynamicLoad")) {
    function = RiProcDynamicLoad;
  } else {
    r.Fail("unknown procedural \"" + std::string(type) + "\"");
    return;
  }
  if (!AtLeast(r, 1, strings) || !AtLeast(r, 2, 6)) return;
  c.Procedural(r.Strings(1), r.Floats(2), function, nullptr);
}

const std::unordered_map<std::string, Handler>& Handlers() {
  static const std::unordered_map<std::string, Handler> handlers = {
      {"FrameBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("i")) c.FrameBegin(r.Int(0));
       }},
      {"FrameEnd", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.FrameEnd(); }},
      {"WorldBegin", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.WorldBegin(); }},
      {"WorldEnd", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.WorldEnd(); }},
      {"Format", [](RibRequest& r, RenderContext& c) {
         if (r.Check("iif")) c.Format(r.Int(0), r.Int(1), F(2));
       }},
      {"FrameAspectRatio", [](RibRequest& r, RenderContext& c) {
         if (r.Check("f")) c.FrameAspectRatio(F(0));
       }},
      {"ScreenWindow", [](RibRequest& r, RenderContext& c) {
         RtFloat v[4];
         FloatsOnly(r, 4, v);
         if (r.failure.empty()) c.ScreenWindow(v[0], v[1], v[2], v[3]);
       }},
      {"CropWindow", [](RibRequest& r, RenderContext& c) {
         RtFloat v[4];
         FloatsOnly(r, 4, v);
         if (r.failure.empty()) c.CropWindow(v[0], v[1], v[2], v[3]);
       }},
      {"Projection", QUASTOR_NAMED_LIST(Projection)},
      {"Clipping", [](RibRequest& r, RenderContext& c) {
         if (r.Check("ff")) c.Clipping(F(0), F(1));
       }},
      {"DepthOfField", [](RibRequest& r, RenderContext& c) {
         if (r.Check("fff")) c.DepthOfField(F(0), F(1), F(2));
       }},
      {"Shutter", [](RibRequest& r, RenderContext& c) {
         if (r.Check("ff")) c.Shutter(F(0), F(1));
       }},
      {"PixelVariance", [](RibRequest& r, RenderContext& c) {
         if (r.Check("f")) c.PixelVariance(F(0));
       }},
      {"PixelSamples", [](RibRequest& r, RenderContext& c) {
         if (r.Check("ff")) c.PixelSamples(F(0), F(1));
       }},
      {"PixelFilter", [](RibRequest& r, RenderContext& c) {
         RtFilterFunc filter;
         if (r.Check("sff") && FilterByName(r, 0, &filter)) c.PixelFilter(filter, F(1), F(2));
       }},
      {"Exposure", [](RibRequest& r, RenderContext& c) {
         if (r.Check("ff")) c.Exposure(F(0), F(1));
       }},
      {"Quantize", [](RibRequest& r, RenderContext& c) {
         if (r.Check("siiif")) c.Quantize(r.String(0), r.Int(1), r.Int(2), r.Int(3), F(4));
       }},
      {"Display", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("sssP") || !r.Params(3, ClassCounts(), &list)) return;
         c.DisplayV(r.String(0), r.String(1), r.String(2), list.Count(), list.Tokens(),
                    list.Values());
       }},
      {"Hider", QUASTOR_NAMED_LIST(Hider)},
      {"ColorSamples", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("FF")) return;
         RtInt n = r.Size(0) / 3;
         if (r.Size(0) % 3 != 0 || r.Size(1) != r.Size(0)) {
           r.Fail("takes two arrays of 3n floats each");
           return;
         }
         c.ColorSamples(n, r.Floats(0), r.Floats(1));
       }},
      {"RelativeDetail", [](RibRequest& r, RenderContext& c) {
         if (r.Check("f")) c.RelativeDetail(F(0));
       }},
      {"Option", QUASTOR_NAMED_LIST(Option)},
      {"AttributeBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("")) c.AttributeBegin();
       }},
      {"AttributeEnd", [](RibRequest& r, RenderContext& c) {
         if (r.Check("")) c.AttributeEnd();
       }},
      {"Color", [](RibRequest& r, RenderContext& c) {
         RtColor v;
         FloatsOnly(r, 3, v);
         if (r.failure.empty()) c.Color(v);
       }},
      {"Opacity", [](RibRequest& r, RenderContext& c) {
         RtColor v;
         FloatsOnly(r, 3, v);
         if (r.failure.empty()) c.Opacity(v);
       }},
      {"TextureCoordinates", [](RibRequest& r, RenderContext& c) {
         RtFloat v[8];
         FloatsOnly(r, 8, v);
         if (r.failure.empty()) c.TextureCoordinates(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"ShadingRate", [](RibRequest& r, RenderContext& c) {
         if (r.Check("f")) c.ShadingRate(F(0));
       }},
      {"ShadingInterpolation", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.ShadingInterpolation(r.String(0));
       }},
      {"Matte", [](RibRequest& r, RenderContext& c) {
         if (r.Check("i")) c.Matte(static_cast<RtBoolean>(r.Int(0)));
       }},
      {"Bound", [](RibRequest& r, RenderContext& c) {
         RtBound v;
         FloatsOnly(r, 6, v);
         if (r.failure.empty()) c.Bound(v);
       }},
      {"Detail", [](RibRequest& r, RenderContext& c) {
         RtBound v;
         FloatsOnly(r, 6, v);
         if (r.failure.empty()) c.Detail(v);
       }},
      {"DetailRange", [](RibRequest& r, RenderContext& c) {
         RtFloat v[4];
         FloatsOnly(r, 4, v);
         if (r.failure.empty()) c.DetailRange(v[0], v[1], v[2], v[3]);
       }},
      {"GeometricApproximation", [](RibRequest& r, RenderContext& c) {
         if (r.Check("sf")) c.GeometricApproximation(r.String(0), F(1));
       }},
      {"GeometricRepresentation", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.GeometricRepresentation(r.String(0));
       }},
      {"Sides", [](RibRequest& r, RenderContext& c) {
         if (r.Check("i")) c.Sides(r.Int(0));
       }},
      {"Orientation", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.Orientation(r.String(0));
       }},
      {"ReverseOrientation", [](RibRequest& r, RenderContext& c) {
         if (r.Check("")) c.ReverseOrientation();
       }},
      {"Attribute", QUASTOR_NAMED_LIST(Attribute)},
      {"Identity", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.Identity(); }},
      {"ConcatTransform", [](RibRequest& r, RenderContext& c) {
         RtMatrix m;
         FloatsOnly(r, 16, &m[0][0]);
         if (r.failure.empty()) c.ConcatTransform(m);
       }},
      {"Transform", [](RibRequest& r, RenderContext& c) {
         RtMatrix m;
         FloatsOnly(r, 16, &m[0][0]);
         if (r.failure.empty()) c.Transform(m);
       }},
      {"Perspective", [](RibRequest& r, RenderContext& c) {
         if (r.Check("f")) c.Perspective(F(0));
       }},
      {"Translate", [](RibRequest& r, RenderContext& c) {
         if (r.Check("fff")) c.Translate(F(0), F(1), F(2));
       }},
      {"Rotate", [](RibRequest& r, RenderContext& c) {
         if (r.Check("ffff")) c.Rotate(F(0), F(1), F(2), F(3));
       }},
      {"Scale", [](RibRequest& r, RenderContext& c) {
         if (r.Check("fff")) c.Scale(F(0), F(1), F(2));
       }},
      {"Skew", [](RibRequest& r, RenderContext& c) {
         RtFloat v[7];
         FloatsOnly(r, 7, v);
         if (r.failure.empty()) c.Skew(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
       }},
      {"CoordinateSystem", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.CoordinateSystem(r.String(0));
       }},
      {"CoordSysTransform", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.CoordSysTransform(r.String(0));
       }},
      {"TransformBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("")) c.TransformBegin();
       }},
      {"TransformEnd", [](RibRequest& r, RenderContext& c) {
         if (r.Check("")) c.TransformEnd();
       }},
      {"MotionBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("F")) c.MotionBeginV(r.Size(0), r.Floats(0));
       }},
      {"MotionEnd", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.MotionEnd(); }},
      {"Surface", QUASTOR_NAMED_LIST(Surface)},
      {"Displacement", QUASTOR_NAMED_LIST(Displacement)},
      {"Atmosphere", QUASTOR_NAMED_LIST(Atmosphere)},
      {"Interior", QUASTOR_NAMED_LIST(Interior)},
      {"Exterior", QUASTOR_NAMED_LIST(Exterior)},
      {"Imager", QUASTOR_NAMED_LIST(Imager)},
      {"LightSource", [](RibRequest& r, RenderContext& c) { Light(r, c, false); }},
      {"AreaLightSource", [](RibRequest& r, RenderContext& c) { Light(r, c, true); }},
      {"Illuminate", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("hi")) return;
         auto found = r.stream->lights.find(r.HandleKey(0));
         if (found == r.stream->lights.end()) {
           r.Fail("no light source has the handle " + r.HandleKey(0));
           return;
         }
         c.Illuminate(found->second, static_cast<RtBoolean>(r.Int(1)));
       }},
      {"Cone", QUASTOR_QUADRIC(Cone, "fffP", F(0), F(1), F(2))},
      {"Cylinder", QUASTOR_QUADRIC(Cylinder, "ffffP", F(0), F(1), F(2), F(3))},
      {"Disk", QUASTOR_QUADRIC(Disk, "fffP", F(0), F(1), F(2))},
      {"Hyperboloid", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("fffffffP") || !r.Params(7, QuadricClassCounts(), &list)) return;
         RtPoint a = {F(0), F(1), F(2)}, b = {F(3), F(4), F(5)};
         c.HyperboloidV(a, b, F(6), list.Count(), list.Tokens(), list.Values());
       }},
      {"Paraboloid", QUASTOR_QUADRIC(Paraboloid, "ffffP", F(0), F(1), F(2), F(3))},
      {"Sphere", QUASTOR_QUADRIC(Sphere, "ffffP", F(0), F(1), F(2), F(3))},
      {"Torus", QUASTOR_QUADRIC(Torus, "fffffP", F(0), F(1), F(2), F(3), F(4))},
      {"Polygon", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("P")) return;
         RtInt vertices = r.VertexCountFromP(0);
         if (vertices < 0) return;
         if (vertices == 0 && r.Count() > 0) {
           r.Fail("needs \"P\" or \"Pw\" to count its vertices");
           return;
         }
         if (!r.Params(0, PolygonClassCounts(vertices), &list)) return;
         c.PolygonV(vertices, list.Count(), list.Tokens(), list.Values());
       }},
      {"GeneralPolygon", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("IP") || !NoNegative(r, 0)) return;
         if (!r.Params(1, GeneralPolygonClassCounts(r.Size(0), r.Ints(0)), &list)) return;
         c.GeneralPolygonV(r.Size(0), r.Ints(0), list.Count(), list.Tokens(), list.Values());
       }},
      {"PointsPolygons", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("IIP") || !NoNegative(r, 0)) return;
         if (!AtLeast(r, 1, SumOfCounts(r.Ints(0), r.Size(0)))) return;
         ClassCounts counts = PointsPolygonsClassCounts(r.Size(0), r.Ints(0), r.Ints(1));
         if (!r.Params(2, counts, &list)) return;
         c.PointsPolygonsV(r.Size(0), r.Ints(0), r.Ints(1), list.Count(), list.Tokens(),
                           list.Values());
       }},
      {"PointsGeneralPolygons", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("IIIP") || !NoNegative(r, 0) || !NoNegative(r, 1)) return;
         if (!AtLeast(r, 1, SumOfCounts(r.Ints(0), r.Size(0)))) return;
         RtInt loops = SumOfCounts(r.Ints(0), r.Size(0));
         if (!AtLeast(r, 2, SumOfCounts(r.Ints(1), loops))) return;
         ClassCounts counts =
             PointsGeneralPolygonsClassCounts(r.Size(0), r.Ints(0), r.Ints(1), r.Ints(2));
         if (!r.Params(3, counts, &list)) return;
         c.PointsGeneralPolygonsV(r.Size(0), r.Ints(0), r.Ints(1), r.Ints(2), list.Count(),
                                  list.Tokens(), list.Values());
       }},
      {"Basis", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("bibi")) return;
         RtBasis u, v;
         RtFloat(*ubasis)[4] = BasisOf(r, 0, u);
         RtFloat(*vbasis)[4] = BasisOf(r, 2, v);
         if (ubasis == nullptr || vbasis == nullptr) return;
         c.Basis(ubasis, r.Int(1), vbasis, r.Int(3));
         if (!r.stream->basisSteps.Set(r.Int(1), r.Int(3))) {
           r.Warn("out of memory: the basis steps before it are not restored");
         }
       }},
      {"Patch", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("sP") || !r.Params(1, PatchClassCounts(r.String(0)), &list)) return;
         c.PatchV(r.String(0), list.Count(), list.Tokens(), list.Values());
       }},
      {"PatchMesh", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("sisisP")) return;
         const char* type = r.String(0);
         const RtInt uStep = r.stream->basisSteps.U(), vStep = r.stream->basisSteps.V();
         ClassCounts counts;
         switch (PatchMeshClassCounts(type, r.Int(1), r.String(2), r.Int(3), r.String(4), uStep,
                                      vStep, &counts)) {
           case CountStatus::counted:
             break;
           case CountStatus::unknownType:
             r.Fail("unknown patch type \"" + std::string(type) + "\"");
             return;
           case CountStatus::stepBelowOne:
             r.Fail("a bicubic mesh needs basis steps above 0, not " + std::to_string(uStep) +
                    " and " + std::to_string(vStep));
             return;
         }
         if (!r.Params(5, counts, &list)) return;
         c.PatchMeshV(type, r.Int(1), r.String(2), r.Int(3), r.String(4), list.Count(),
                      list.Tokens(), list.Values());
       }},
      {"TrimCurve", TrimCurve},
      {"NuPatch", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("iiFffiiFffP")) return;
         RtInt nu = r.Int(0), uorder = r.Int(1), nv = r.Int(5), vorder = r.Int(6);
         if (nu < 0 || uorder < 0 || nv < 0 || vorder < 0) {
           r.Fail("counts and orders must not be negative");
           return;
         }
         if (!AtLeast(r, 2, KnotCount(nu, uorder)) || !AtLeast(r, 7, KnotCount(nv, vorder))) {
           return;
         }
         if (!r.Params(10, NuPatchClassCounts(nu, uorder, nv, vorder), &list)) return;
         c.NuPatchV(nu, uorder, r.Floats(2), F(3), F(4), nv, vorder, r.Floats(7), F(8), F(9),
                    list.Count(), list.Tokens(), list.Values());
       }},
      {"Curves", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("sIsP")) return;
         ClassCounts counts;
         const RtInt vStep = r.stream->basisSteps.V();
         if (CurvesClassCounts(r.String(0), r.Size(1), r.Ints(1), r.String(2), vStep, &counts) !=
             CountStatus::counted) {
           r.Fail("cubic curves need a basis v step above 0, not " + std::to_string(vStep));
           return;
         }
         if (!r.Params(3, counts, &list)) return;
         c.CurvesV(r.String(0), r.Size(1), r.Ints(1), r.String(2), list.Count(), list.Tokens(),
                   list.Values());
       }},
      {"Points", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("P")) return;
         RtInt points = r.VertexCountFromP(0);
         if (points < 0) return;
         if (points == 0 && r.Count() > 0) {
           r.Fail("needs \"P\" or \"Pw\" to count its points");
           return;
         }
         if (!r.Params(0, PointsClassCounts(points), &list)) return;
         c.PointsV(points, list.Count(), list.Tokens(), list.Values());
       }},
      {"SubdivisionMesh", SubdivisionMesh},
      {"Blobby", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("iIFSP") || !r.Params(4, BlobbyClassCounts(r.Int(0)), &list)) return;
         c.BlobbyV(r.Int(0), r.Size(1), r.Ints(1), r.Size(2), r.Floats(2), r.Size(3),
                   r.Strings(3), list.Count(), list.Tokens(), list.Values());
       }},
      {"Procedural", Procedural},
      {"Geometry", QUASTOR_NAMED_LIST(Geometry)},
      {"SolidBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("s")) c.SolidBegin(r.String(0));
       }},
      {"SolidEnd", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.SolidEnd(); }},
      {"ObjectBegin", [](RibRequest& r, RenderContext& c) {
         if (r.Check("h")) r.stream->objects[r.HandleKey(0)] = c.ObjectBegin();
       }},
      {"ObjectEnd", [](RibRequest& r, RenderContext& c) { if (r.Check("")) c.ObjectEnd(); }},
      {"ObjectInstance", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("h")) return;
         auto found = r.stream->objects.find(r.HandleKey(0));
         if (found == r.stream->objects.end()) {
           r.Fail("no object has the handle " + r.HandleKey(0));
           return;
         }
         c.ObjectInstance(found->second);
       }},
      {"MakeTexture", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         RtFilterFunc filter;
         if (!r.Check("sssssffP") || !FilterByName(r, 4, &filter)) return;
         if (!r.Params(7, ClassCounts(), &list)) return;
         c.MakeTextureV(r.String(0), r.String(1), r.String(2), r.String(3), filter, F(5), F(6),
                        list.Count(), list.Tokens(), list.Values());
       }},
      {"MakeLatLongEnvironment", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         RtFilterFunc filter;
         if (!r.Check("sssffP") || !FilterByName(r, 2, &filter)) return;
         if (!r.Params(5, ClassCounts(), &list)) return;
         c.MakeLatLongEnvironmentV(r.String(0), r.String(1), filter, F(3), F(4), list.Count(),
                                   list.Tokens(), list.Values());
       }},
      {"MakeCubeFaceEnvironment", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         RtFilterFunc filter;
         if (!r.Check("sssssssfsffP") || !FilterByName(r, 8, &filter)) return;
         if (!r.Params(11, ClassCounts(), &list)) return;
         c.MakeCubeFaceEnvironmentV(r.String(0), r.String(1), r.String(2), r.String(3),
                                    r.String(4), r.String(5), r.String(6), F(7), filter, F(9),
                                    F(10), list.Count(), list.Tokens(), list.Values());
       }},
      {"MakeShadow", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("ssP") || !r.Params(2, ClassCounts(), &list)) return;
         c.MakeShadowV(r.String(0), r.String(1), list.Count(), list.Tokens(), list.Values());
       }},
      {"Declare", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("ss")) return;
         c.Declare(r.String(0), r.String(1));
         std::string refusal = r.stream->Declare(r.String(0), r.String(1));
         if (!refusal.empty()) {
           r.Warn("\"" + std::string(r.String(0)) + "\" \"" + r.String(1) + "\": " + refusal);
         }
       }},
      {"ReadArchive", [](RibRequest& r, RenderContext& c) {
         RibParamList list;
         if (!r.Check("sP") || !r.Params(1, ClassCounts(), &list)) return;
         c.ReadArchiveV(r.String(0), nullptr, list.Count(), list.Tokens(), list.Values());
       }},
      {"ErrorHandler", [](RibRequest& r, RenderContext& c) {
         if (!r.Check("s")) return;
         const char* name = r.String(0);
         if (Is(name, "ignore")) {
           c.ErrorHandler(RiErrorIgnore);
         } else if (Is(name, "print")) {
           c.ErrorHandler(RiErrorPrint);
         } else if (Is(name, "abort")) {
           c.ErrorHandler(RiErrorAbort);
         } else {
           r.Fail("unknown error handler \"" + std::string(name) + "\"");
         }
       }},
  };
  return handlers;
}

}  // namespace

bool DispatchRequest(RibRequest& request) {
  const auto& handlers = Handlers();
  auto found = handlers.find(request.name);
  if (found == handlers.end()) return false;
  found->second(request, *request.context);
  // A block request that reached the context saves or restores the basis
  // steps there; here too, so that both count alike.
  if (request.failure.empty() && !request.stream->basisSteps.FollowRequest(request.name.c_str())) {
    request.Warn("out of memory: the block does not save the basis steps");
  }
  return true;
}

}  // namespace quastor
