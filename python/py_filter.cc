// Reading RIB through a Python filter: a context that hands every request
// to the filter's target writer at C speed, except those the filter's class
// overrides, which reach its Python method with the arguments an Ri method
// takes (parameter lists as dicts whose keys carry their declarations,
// values as numpy arrays of their own and lists of str).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <bitset>   // the requests a filter overrides
#include <cstdio>   // FILE
#include <cstdint>  // intptr_t: light handles
#include <cstring>  // strncmp: the input's header; strcmp: given handles
#include <memory>   // unique_ptr: the failure kept
#include <string>
#include <utility>  // move, pair: the standard functions by address
#include <vector>

#include "parser/forwarding_context.h"
#include "parser/rib_parser.h"
#include "python/py_filter.h"
#include "python/py_ri.h"
#include "python/py_values.h"
#include "ribtool/raw_request_writer.h"
#include "symtab/class_counts.h"  // QuadricClassCounts
#include "symtab/declarations.h"
#include "symtab/tokens.h"  // InternToken: a declared name the filter gives

namespace quastor {
namespace python {
namespace {

// The requests a filter may override, each with a parameter list of no
// primitive or a colour; the rest always go straight to the target.
#define QUASTOR_FILTER_NAMED_LISTS(X)                                                         \
  X(Projection) X(Hider) X(Option) X(Attribute) X(Surface) X(Displacement) X(Atmosphere)     \
  X(Interior) X(Exterior) X(Imager) X(Geometry) X(Camera) X(DisplayChannel)                \
  X(PixelSampleImager) X(IfBegin) X(ElseIf) X(EditBegin) X(EditWorldBegin)
// Plugins and co-shaders: a name, a handle and a parameter list.
#define QUASTOR_FILTER_PLUGINS(X) \
  X(Bxdf) X(Pattern) X(Integrator) X(DisplayFilter) X(SampleFilter) X(Displace) X(Shader)
// Color and Opacity take a single colour and no parameter list, so their methods come from a macro
// of their own, which hands Python an array of three floats.
#define QUASTOR_FILTER_COLORS(X) X(Color) X(Opacity)
// This list serves the enum and the name table. The methods are made apart: LightSource and
// AreaLightSource share one macro, while Illuminate and Light have signatures of their own and are
// written out by hand. A name added here therefore needs a method too, or its bit is set and
// nothing looks at it.
#define QUASTOR_FILTER_LIGHTS(X) X(LightSource) X(AreaLightSource) X(Illuminate) X(Light)
// Requests of arrays, each with a method of its own below.
#define QUASTOR_FILTER_ARRAYS(X)                                                        \
  X(Bound) X(Detail) X(ConcatTransform) X(Transform) X(MotionBegin) X(Display) X(Polygon) \
  X(GeneralPolygon) X(PointsPolygons) X(PointsGeneralPolygons) X(Points) X(Patch)          \
  X(PatchMesh) X(Curves) X(Hyperboloid) X(Basis) X(NuPatch) X(TrimCurve) X(SubdivisionMesh)  \
  X(Blobby) X(ObjectBegin) X(ObjectInstance) X(PixelFilter) X(ColorSamples) X(ErrorHandler)  \
  X(Procedural) X(Declare) X(ReadArchive) X(MakeTexture) X(MakeLatLongEnvironment)           \
  X(MakeCubeFaceEnvironment) X(MakeShadow) X(ArchiveBegin) X(Resource) X(Volume)             \
  X(HierarchicalSubdivisionMesh) X(Procedural2) X(MakeBrickMap)
// Requests of numbers and tokens alone: (name, parameters, arguments).
#define QUASTOR_FILTER_SCALARS(X)                                                                 \
  X(FrameBegin, (RtInt frame), (frame))                                                           \
  X(FrameEnd, (), ())                                                                             \
  X(WorldBegin, (), ())                                                                           \
  X(WorldEnd, (), ())                                                                             \
  X(Format, (RtInt xres, RtInt yres, RtFloat aspect), (xres, yres, aspect))                       \
  X(FrameAspectRatio, (RtFloat aspect), (aspect))                                                 \
  X(ScreenWindow, (RtFloat l, RtFloat r, RtFloat b, RtFloat t), (l, r, b, t))                     \
  X(CropWindow, (RtFloat x0, RtFloat x1, RtFloat y0, RtFloat y1), (x0, x1, y0, y1))               \
  X(Clipping, (RtFloat hither, RtFloat yon), (hither, yon))                                       \
  X(DepthOfField, (RtFloat f, RtFloat length, RtFloat distance), (f, length, distance))           \
  X(Shutter, (RtFloat open, RtFloat close), (open, close))                                        \
  X(PixelVariance, (RtFloat variance), (variance))                                                \
  X(PixelSamples, (RtFloat x, RtFloat y), (x, y))                                                 \
  X(Exposure, (RtFloat gain, RtFloat gamma), (gain, gamma))                                       \
  X(Quantize, (RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither),                    \
    (type, one, min, max, dither))                                                                \
  X(RelativeDetail, (RtFloat detail), (detail))                                                   \
  X(AttributeBegin, (), ())                                                                       \
  X(AttributeEnd, (), ())                                                                         \
  X(TextureCoordinates,                                                                           \
    (RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3, RtFloat s4,          \
     RtFloat t4),                                                                                 \
    (s1, t1, s2, t2, s3, t3, s4, t4))                                                             \
  X(ShadingRate, (RtFloat size), (size))                                                          \
  X(ShadingInterpolation, (RtToken type), (type))                                                 \
  X(Matte, (RtBoolean onoff), (onoff != 0))                                                       \
  X(DetailRange, (RtFloat a, RtFloat b, RtFloat c, RtFloat d), (a, b, c, d))                      \
  X(GeometricApproximation, (RtToken type, RtFloat value), (type, value))                         \
  X(GeometricRepresentation, (RtToken type), (type))                                              \
  X(Sides, (RtInt sides), (sides))                                                                \
  X(Orientation, (RtToken orientation), (orientation))                                            \
  X(ReverseOrientation, (), ())                                                                   \
  X(Identity, (), ())                                                                             \
  X(Perspective, (RtFloat fov), (fov))                                                            \
  X(Translate, (RtFloat dx, RtFloat dy, RtFloat dz), (dx, dy, dz))                                \
  X(Rotate, (RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz), (angle, dx, dy, dz))             \
  X(Scale, (RtFloat sx, RtFloat sy, RtFloat sz), (sx, sy, sz))                                    \
  X(Skew,                                                                                         \
    (RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2, RtFloat dz2), \
    (angle, dx1, dy1, dz1, dx2, dy2, dz2))                                                        \
  X(CoordinateSystem, (RtToken space), (space))                                                   \
  X(CoordSysTransform, (RtToken space), (space))                                                  \
  X(TransformBegin, (), ())                                                                       \
  X(TransformEnd, (), ())                                                                         \
  X(MotionEnd, (), ())                                                                            \
  X(SolidBegin, (RtToken operation), (operation))                                                 \
  X(SolidEnd, (), ())                                                                             \
  X(ObjectEnd, (), ())                                                                            \
  X(VolumePixelSamples, (RtFloat x, RtFloat y), (x, y))                                           \
  X(ArchiveEnd, (), ())                                                                           \
  X(Else, (), ())                                                                                 \
  X(IfEnd, (), ())                                                                                \
  X(ResourceBegin, (), ())                                                                        \
  X(ResourceEnd, (), ())                                                                          \
  X(EditEnd, (), ())                                                                              \
  X(EditWorldEnd, (), ())                                                                         \
  X(EditAttributeBegin, (RtToken name), (name))                                                   \
  X(EditAttributeEnd, (), ())                                                                     \
  X(ScopedCoordinateSystem, (RtToken space), (space))                                             \
  X(System, (RtString command), (command))
// Quadrics: their numbers, then a parameter list of a quadric's counts.
#define QUASTOR_FILTER_QUADRICS(X)                                                                \
  X(Sphere, (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax),                       \
    (radius, zmin, zmax, thetamax))                                                               \
  X(Cone, (RtFloat height, RtFloat radius, RtFloat thetamax), (height, radius, thetamax))         \
  X(Cylinder, (RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax),                     \
    (radius, zmin, zmax, thetamax))                                                               \
  X(Paraboloid, (RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax),                     \
    (rmax, zmin, zmax, thetamax))                                                                 \
  X(Disk, (RtFloat height, RtFloat radius, RtFloat thetamax), (height, radius, thetamax))         \
  X(Torus, (RtFloat a, RtFloat b, RtFloat phimin, RtFloat phimax, RtFloat thetamax),              \
    (a, b, phimin, phimax, thetamax))

// One bit position for each request a filter may override, numbered from 0 in the order of the
// lists. The position indexes both the bitset and overridableNames, so the two expansions must
// name the same lists in the same order. overridableCount comes last and so equals the number of
// requests, which is the size of the bitset.
enum Overridable : unsigned {
#define QUASTOR_FILTER_BIT(name) bit##name,
// The scalar and quadric lists carry three fields per entry. This form drops the parameters and
// arguments, so that the same lists can give plain names here and whole methods in the class.
#define QUASTOR_FILTER_BIT3(name, parameters, arguments) bit##name,
  QUASTOR_FILTER_NAMED_LISTS(QUASTOR_FILTER_BIT) QUASTOR_FILTER_PLUGINS(QUASTOR_FILTER_BIT)
  QUASTOR_FILTER_COLORS(QUASTOR_FILTER_BIT)
  QUASTOR_FILTER_LIGHTS(QUASTOR_FILTER_BIT) QUASTOR_FILTER_ARRAYS(QUASTOR_FILTER_BIT)
  QUASTOR_FILTER_SCALARS(QUASTOR_FILTER_BIT3) QUASTOR_FILTER_QUADRICS(QUASTOR_FILTER_BIT3)
#undef QUASTOR_FILTER_BIT
#undef QUASTOR_FILTER_BIT3
  overridableCount
};

// The spelling of each request at the index of its Overridable value. Projection opens the first
// list, so overridableNames[bitProjection] is "Projection" at index 0. CopyThroughFilter compares
// a filter's method names with these strings to set its mask.
const char* const overridableNames[] = {
#define QUASTOR_FILTER_NAME(name) #name,
#define QUASTOR_FILTER_NAME3(name, parameters, arguments) #name,
    QUASTOR_FILTER_NAMED_LISTS(QUASTOR_FILTER_NAME) QUASTOR_FILTER_PLUGINS(QUASTOR_FILTER_NAME)
    QUASTOR_FILTER_COLORS(QUASTOR_FILTER_NAME)
    QUASTOR_FILTER_LIGHTS(QUASTOR_FILTER_NAME) QUASTOR_FILTER_ARRAYS(QUASTOR_FILTER_NAME)
    QUASTOR_FILTER_SCALARS(QUASTOR_FILTER_NAME3) QUASTOR_FILTER_QUADRICS(QUASTOR_FILTER_NAME3)
#undef QUASTOR_FILTER_NAME
#undef QUASTOR_FILTER_NAME3
};

// The argument list of a quadric's V form after its numbers.
#define QUASTOR_FILTER_LIST_TAIL RtInt n, RtToken tokens[], RtPointer values[]

// A context placed between the parser and the target writer. Each override tests Stopped and its
// bit first; when the request is not the filter's it goes to ForwardingContext without touching
// the interpreter lock, which keeps plain copying fast. Otherwise the arguments are copied into a
// tuple and the Python method of the same name is called. Nothing is forwarded after such a call:
// what reaches the target is whatever the method itself writes. The first Python exception is kept
// until Rethrow, so that it is not thrown through the parser.
class FilterContext : public ForwardingContext {
 public:
  // Must run with the interpreter lock held, since it imports quastor and looks up Token. Doing
  // this once here spares a lookup for every parameter of every list. The writer is kept by
  // reference and the filter as a borrowed handle, so both must outlive the context; the mask is
  // copied.
  FilterContext(RibWriter& writer, py::handle filter, const std::bitset<overridableCount>& overridden)
      : ForwardingContext(writer),
        writer_(writer),
        filter_(filter),
        overridden_(overridden),
        token_(py::module_::import("quastor").attr("Token")) {}

  // The first exception a filter method raised, raised again once the
  // stream is read (a with block then gives the export up); from it on the
  // filter's methods are called no more and their requests go on as read.
  void Rethrow() {
    // Needs the interpreter lock. The exception is moved out of the object failure_ points to, but
    // the pointer itself stays set, so Stopped remains true afterwards. Without a failure this
    // does nothing.
    if (failure_) throw py::error_already_set(std::move(*failure_));
  }
  // True from the first exception on. Overrides test it before their bit, so after a failure the
  // rest of the stream is forwarded as if nothing were overridden. It reads a plain pointer and
  // needs no interpreter lock.
  bool Stopped() const { return failure_ != nullptr; }

// The pattern the other overrides follow. The tuple is made inside a lambda, not before the call,
// because building Python objects needs the interpreter lock, which CallPython takes first. A
// request that is forwarded thus builds no Python object at all. For Surface this defines
// SurfaceV, tests bitSurface and calls the filter's "Surface" with the name and a dict.
#define QUASTOR_FILTER_NAMED_LIST(name)                                                     \
  RtVoid name##V(RtToken token, RtInt n, RtToken tokens[], RtPointer values[]) override {  \
    if (Stopped() || !overridden_[bit##name]) {                                              \
      ForwardingContext::name##V(token, n, tokens, values);                                  \
      return;                                                                                \
    }                                                                                        \
    CallPython(#name, [&] { return py::make_tuple(py::str(token), Params(n, tokens, values)); }); \
  }
  QUASTOR_FILTER_NAMED_LISTS(QUASTOR_FILTER_NAMED_LIST)
#undef QUASTOR_FILTER_NAMED_LIST

#define QUASTOR_FILTER_COLOR(name)                                                     \
  RtVoid name(RtColor color) override {                                               \
    if (Stopped() || !overridden_[bit##name]) {                                         \
      ForwardingContext::name(color);                                                   \
      return;                                                                           \
    }                                                                                   \
    CallPython(#name, [&] { return py::make_tuple(py::array_t<RtFloat>(3, color)); }); \
  }
  QUASTOR_FILTER_COLORS(QUASTOR_FILTER_COLOR)
#undef QUASTOR_FILTER_COLOR

  // A plugin: its name, its handle and its parameter list.
#define QUASTOR_FILTER_PLUGIN(name)                                                           \
  RtVoid name##V(RtToken plugin, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) \
      override {                                                                              \
    if (Stopped() || !overridden_[bit##name]) {                                               \
      ForwardingContext::name##V(plugin, handle, n, tokens, values);                          \
      return;                                                                                 \
    }                                                                                         \
    CallPython(#name, [&] {                                                                   \
      return py::make_tuple(py::str(plugin), py::str(handle), Params(n, tokens, values));     \
    });                                                                                       \
  }
  QUASTOR_FILTER_PLUGINS(QUASTOR_FILTER_PLUGIN)
#undef QUASTOR_FILTER_PLUGIN

  // A light's handle is the one the method returns (a LightHandle of the
  // target's), by which the stream's later Illuminate finds it; a method
  // that returns none (a light dropped) gives a null handle. The handle the
  // stream wrote stays in the list as the "__handleid" pair the parser
  // hands it on in ("int __handleid" or "string __handleid"), so that the
  // target's LightSource, given the list, writes that handle again.
#define QUASTOR_FILTER_LIGHT(name)                                                          \
  RtLightHandle name##V(RtToken shader, RtInt n, RtToken tokens[], RtPointer values[])      \
      override {                                                                            \
    if (Stopped() || !overridden_[bit##name]) {                                             \
      return ForwardingContext::name##V(shader, n, tokens, values);                         \
    }                                                                                       \
    py::gil_scoped_acquire acquired;                                                        \
    py::object handle = Invoke(                                                             \
        #name, [&] { return py::make_tuple(py::str(shader), Params(n, tokens, values)); }); \
    return HandleFromPython<LightHandle>(handle);                                           \
  }
  QUASTOR_FILTER_LIGHT(LightSource)
  QUASTOR_FILTER_LIGHT(AreaLightSource)
#undef QUASTOR_FILTER_LIGHT

  RtLightHandle LightV(RtToken plugin, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]) override {
    // Light is written out because it takes a plugin name and a handle before its list, and unlike
    // the plugin requests it must give a handle back to the parser.
    if (Stopped() || !overridden_[bitLight]) {
      return ForwardingContext::LightV(plugin, handle, n, tokens, values);
    }
    // The lock is taken here and Invoke used in place of CallPython because the returned object is
    // still needed. It is declared before the object, so the object is destroyed first, while the
    // lock is still held; the reverse order would drop a Python reference without the lock.
    py::gil_scoped_acquire acquired;
    py::object returned = Invoke("Light", [&] {
      return py::make_tuple(py::str(plugin), py::str(handle), Params(n, tokens, values));
    });
    // A method that raised leaves a null object here, and one that returned something other than a
    // LightHandle is treated alike: the parser gets a null handle.
    return HandleFromPython<LightHandle>(returned);
  }

  RtVoid Illuminate(RtLightHandle light, RtBoolean onoff) override {
    // The parser passes back whatever handle this context gave it for the light, so a filter that
    // overrides LightSource and not Illuminate has its own light's handle forwarded here.
    if (Stopped() || !overridden_[bitIlluminate]) {
      ForwardingContext::Illuminate(light, onoff);
      return;
    }
    // The writer's handle is turned back into the Python handle type, so the method can pass it
    // straight on to the target's Illuminate. The flag becomes a Python bool: any nonzero value is
    // True.
    CallPython("Illuminate", [&] {
      return py::make_tuple(HandleOf<LightHandle>(writer_, light), onoff != 0);
    });
  }

  // Fixed-size float arrays: a bound, a matrix (as its 16 values).
#define QUASTOR_FILTER_FIXED(name, type, size)                                         \
  RtVoid name(type given) override {                                                  \
    if (Stopped() || !overridden_[bit##name]) {                                       \
      ForwardingContext::name(given);                                                 \
      return;                                                                         \
    }                                                                                 \
    const RtFloat* values = reinterpret_cast<const RtFloat*>(given);                  \
    CallPython(#name, [&] { return py::make_tuple(Floats(values, size)); });          \
  }
  // A bound is six consecutive floats and a matrix four rows of four, so the cast to a flat float
  // pointer with these sizes covers the whole array: 6 for the bounds and 16 for the matrices, row
  // after row. The size must match the type, as nothing checks it.
  QUASTOR_FILTER_FIXED(Bound, RtBound, 6)
  QUASTOR_FILTER_FIXED(Detail, RtBound, 6)
  QUASTOR_FILTER_FIXED(ConcatTransform, RtMatrix, 16)
  QUASTOR_FILTER_FIXED(Transform, RtMatrix, 16)
#undef QUASTOR_FILTER_FIXED

  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override {
    // The times are copied into one array and their count is not passed separately; the method
    // reads it from the array's length. The matching MotionEnd is a request of its own, overridden
    // or forwarded independently.
    if (Stopped() || !overridden_[bitMotionBegin]) {
      ForwardingContext::MotionBeginV(n, times);
      return;
    }
    CallPython("MotionBegin", [&] { return py::make_tuple(Floats(times, n)); });
  }
  RtVoid DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]) override {
    // The display's parameters belong to no primitive, so Params is called without counts and uses
    // a default ClassCounts.
    if (Stopped() || !overridden_[bitDisplay]) {
      ForwardingContext::DisplayV(name, type, mode, n, tokens, values);
      return;
    }
    CallPython("Display", [&] {
      return py::make_tuple(py::str(name), py::str(type), py::str(mode), Params(n, tokens, values));
    });
  }
  RtVoid PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override {
    // From here on the primitives hand Params the counts of their own storage classes. How many
    // values a parameter holds depends on them: a parameter with one value per vertex needs
    // nvertices to be known before its values can be copied.
    if (Stopped() || !overridden_[bitPolygon]) {
      ForwardingContext::PolygonV(nvertices, n, tokens, values);
      return;
    }
    CallPython("Polygon", [&] {
      // The vertex count is passed as a number because a polygon has no array whose length would
      // show it.
      return py::make_tuple(nvertices, Params(n, tokens, values, PolygonClassCounts(nvertices)));
    });
  }
  RtVoid GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override {
    // A general polygon's first array holds one vertex count per loop. The loop count itself is
    // not passed, since it is the length of that array.
    if (Stopped() || !overridden_[bitGeneralPolygon]) {
      ForwardingContext::GeneralPolygonV(nloops, nvertices, n, tokens, values);
      return;
    }
    CallPython("GeneralPolygon", [&] {
      return py::make_tuple(Integers(nvertices, nloops),
                            Params(n, tokens, values, GeneralPolygonClassCounts(nloops, nvertices)));
    });
  }
  RtVoid PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]) override {
    if (Stopped() || !overridden_[bitPointsPolygons]) {
      ForwardingContext::PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
      return;
    }
    CallPython("PointsPolygons", [&] {
      // The length of the index array is not given by the request and must be summed from the
      // vertex counts. With two polygons of 4 and 3 vertices, nvertices is [4, 3] and 7 indices
      // are copied from vertices.
      return py::make_tuple(
          Integers(nvertices, npolys), Integers(vertices, SumOfCounts(nvertices, npolys)),
          Params(n, tokens, values, PointsPolygonsClassCounts(npolys, nvertices, vertices)));
    });
  }
  RtVoid PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]) override {
    if (Stopped() || !overridden_[bitPointsGeneralPolygons]) {
      ForwardingContext::PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens,
                                                values);
      return;
    }
    CallPython("PointsGeneralPolygons", [&] {
      // Two levels of counts: the loops per polygon add up to the length of nvertices, and
      // nvertices adds up to the length of vertices. With nloops [2, 1] there are 3 loops; if
      // these have 4, 3 and 3 vertices, 10 indices are copied.
      const RtInt loops = SumOfCounts(nloops, npolys);
      return py::make_tuple(
          Integers(nloops, npolys), Integers(nvertices, loops),
          Integers(vertices, SumOfCounts(nvertices, loops)),
          Params(n, tokens, values,
                 PointsGeneralPolygonsClassCounts(npolys, nloops, nvertices, vertices)));
    });
  }
  RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override {
    // A point cloud has no topology arrays, so npoints is passed as a number and also sizes the
    // per-point values in the dict.
    if (Stopped() || !overridden_[bitPoints]) {
      ForwardingContext::PointsV(npoints, n, tokens, values);
      return;
    }
    CallPython("Points", [&] {
      return py::make_tuple(npoints, Params(n, tokens, values, PointsClassCounts(npoints)));
    });
  }
  RtVoid PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override {
    // The patch type decides how many control points a patch has, so the counts are derived from
    // the type name alone.
    if (Stopped() || !overridden_[bitPatch]) {
      ForwardingContext::PatchV(type, n, tokens, values);
      return;
    }
    CallPython("Patch", [&] {
      return py::make_tuple(py::str(type), Params(n, tokens, values, PatchClassCounts(type)));
    });
  }
  RtVoid PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]) override {
    // Filled in by the condition below, and captured by the lambda, so the counts are worked out
    // once and not again while the dict is built.
    ClassCounts counts;
    // The order of the tests matters. The counts are worked out only for a mesh the filter would
    // receive, so a mesh that is merely copied costs nothing extra. When they cannot be worked
    // out, the number of values to copy is unknown, so the mesh goes to the target as read even
    // though the filter overrides PatchMesh. The basis steps are those the target writer holds at
    // this moment.
    if (Stopped() || !overridden_[bitPatchMesh] ||
        PatchMeshClassCounts(type, nu, uwrap, nv, vwrap, writer_.basisSteps.U(), writer_.basisSteps.V(), &counts) !=
            CountStatus::counted) {
      ForwardingContext::PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
      return;
    }
    CallPython("PatchMesh", [&] {
      return py::make_tuple(py::str(type), nu, py::str(uwrap), nv, py::str(vwrap),
                            Params(n, tokens, values, counts));
    });
  }
  RtVoid CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]) override {
    // As for a patch mesh, counts that cannot be worked out send the curves to the target unseen
    // by the filter. Curves run in one direction, and the step used is the V one.
    ClassCounts counts;
    if (Stopped() || !overridden_[bitCurves] ||
        CurvesClassCounts(type, ncurves, nvertices, wrap, writer_.basisSteps.V(), &counts) !=
            CountStatus::counted) {
      ForwardingContext::CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
      return;
    }
    CallPython("Curves", [&] {
      return py::make_tuple(py::str(type), Integers(nvertices, ncurves), py::str(wrap),
                            Params(n, tokens, values, counts));
    });
  }

  // Written by hand and not listed with the other quadrics because two of its arguments are
  // points, which must be copied as arrays of three floats; the quadric macro passes its numbers
  // to the tuple as they are. Its parameter list still uses a quadric's counts.
  RtVoid HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    if (Stopped() || !overridden_[bitHyperboloid]) {
      ForwardingContext::HyperboloidV(point1, point2, thetamax, n, tokens, values);
      return;
    }
    CallPython("Hyperboloid", [&] {
      return py::make_tuple(Floats(point1, 3), Floats(point2, 3), thetamax,
                            Params(n, tokens, values, QuadricClassCounts()));
    });
  }
  RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override {
    // Both bases go through BasisObject, so a method sees a name for a standard matrix and an
    // array for another. The steps follow their own basis, in the order Ri.Basis takes them.
    if (Stopped() || !overridden_[bitBasis]) {
      ForwardingContext::Basis(ubasis, ustep, vbasis, vstep);
      return;
    }
    CallPython("Basis", [&] {
      return py::make_tuple(BasisObject(ubasis), ustep, BasisObject(vbasis), vstep);
    });
  }
  RtVoid NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]) override {
    if (Stopped() || !overridden_[bitNuPatch]) {
      ForwardingContext::NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n,
                                  tokens, values);
      return;
    }
    CallPython("NuPatch", [&] {
      // A knot vector holds as many knots as control points plus the order, in each direction.
      // With nu 7 and uorder 4, 11 floats are copied from uknot. The counts are passed as well,
      // since the array alone would not tell nu from uorder.
      return py::make_tuple(nu, uorder, Floats(uknot, nu + uorder), umin, umax, nv, vorder,
                            Floats(vknot, nv + vorder), vmin, vmax,
                            Params(n, tokens, values, NuPatchClassCounts(nu, uorder, nv, vorder)));
    });
  }
  RtVoid TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[], RtFloat min[],
                   RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[], RtFloat w[]) override {
    if (Stopped() || !overridden_[bitTrimCurve]) {
      ForwardingContext::TrimCurve(nloops, ncurves, order, knot, min, max, npoints, u, v, w);
      return;
    }
    CallPython("TrimCurve", [&] {
      // Every length follows from ncurves, in this order: curves is the sum over the loops, and
      // gives the length of order, min, max and npoints; points is the sum of npoints, and gives
      // the length of u, v and w. A curve has as many knots as points plus its order, so all knots
      // together are the sum of both. One loop of two curves with orders 3 and 4 and 5 and 6
      // points has 11 points and 7 + 11 = 18 knots.
      const RtInt curves = SumOfCounts(ncurves, nloops);
      const RtInt points = SumOfCounts(npoints, curves);
      const RtInt knots = SumOfCounts(order, curves) + points;
      return py::make_tuple(Integers(ncurves, nloops), Integers(order, curves),
                            Floats(knot, knots), Floats(min, curves), Floats(max, curves),
                            Integers(npoints, curves), Floats(u, points), Floats(v, points),
                            Floats(w, points));
    });
  }
  RtVoid SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[],
                          RtPointer values[]) override {
    if (Stopped() || !overridden_[bitSubdivisionMesh]) {
      ForwardingContext::SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs,
                                          intargs, floatargs, n, tokens, values);
      return;
    }
    CallPython("SubdivisionMesh", [&] {
      // Each tag has a pair in nargs: its number of integers, then its number of floats. The
      // argument arrays are the tags' arguments one after another, so their lengths are the sums
      // of these columns. Two tags with nargs [0, 1, 1, 0] give 1 integer and 1 float, and nargs
      // itself is copied with 2 * 2 = 4 entries. Without tags, the three arrays and the tag list
      // are empty.
      RtInt integers = 0, floats = 0;
      for (RtInt i = 0; i < ntags; ++i) {
        integers += nargs[2 * i];
        floats += nargs[2 * i + 1];
      }
      return py::make_tuple(
          py::str(scheme), Integers(nvertices, nfaces),
          Integers(vertices, SumOfCounts(nvertices, nfaces)), StringList(tags, ntags),
          Integers(nargs, 2 * ntags), Integers(intargs, integers), Floats(floatargs, floats),
          Params(n, tokens, values, SubdivisionMeshClassCounts(nfaces, nvertices, vertices)));
    });
  }
  RtVoid BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) override {
    // The code, float and string arrays arrive with their lengths, so nothing is summed here;
    // their counts are left out of the arguments. nleaf is passed because it cannot be read from
    // any of the lengths, and it also sizes the parameters.
    if (Stopped() || !overridden_[bitBlobby]) {
      ForwardingContext::BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
      return;
    }
    CallPython("Blobby", [&] {
      return py::make_tuple(nleaf, Integers(code, ncode), Floats(flt, nflt), StringList(str, nstr),
                            Params(n, tokens, values, BlobbyClassCounts(nleaf)));
    });
  }
  // An object's handle is the one the method returns (an ObjectHandle of
  // the target's), by which the stream's later ObjectInstance finds it; the
  // handle the stream wrote (a number or a name) reaches the method as its
  // handle argument.
  RtObjectHandle ObjectBegin() override {
    // The form without a parameter list. It shares one bit and one Python method with
    // ObjectBeginV, and gives that method None, as no handle can have been written.
    if (Stopped() || !overridden_[bitObjectBegin]) return ForwardingContext::ObjectBegin();
    py::gil_scoped_acquire acquired;
    // The handle that comes out is what the stream's ObjectInstance will carry later. It is null
    // if the method raised or returned something else.
    return HandleFromPython<ObjectHandle>(
        Invoke("ObjectBegin", [] { return py::make_tuple(py::none()); }));
  }
  RtObjectHandle ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) override {
    if (Stopped() || !overridden_[bitObjectBegin]) {
      return ForwardingContext::ObjectBeginV(n, tokens, values);
    }
    py::gil_scoped_acquire acquired;
    // The list is not passed as a dict: the method receives just the handle found in it, or None.
    return HandleFromPython<ObjectHandle>(
        Invoke("ObjectBegin", [&] { return py::make_tuple(GivenHandle(n, tokens, values)); }));
  }
  RtVoid ObjectInstance(RtObjectHandle handle) override {
    if (Stopped() || !overridden_[bitObjectInstance]) {
      ForwardingContext::ObjectInstance(handle);
      return;
    }
    // The handle is wrapped as an ObjectHandle, the type the target's ObjectInstance can be given
    // back. If ObjectBegin was overridden too, this is the handle its method returned, not a
    // number from the stream.
    CallPython("ObjectInstance",
               [&] { return py::make_tuple(HandleOf<ObjectHandle>(writer_, handle)); });
  }

  // An inline archive's name is what the method returns (the name the
  // target's ArchiveBegin returns); a method that returns none gives null.
  RtArchiveHandle ArchiveBeginV(RtToken name, RtInt n, RtToken tokens[],
                                RtPointer values[]) override {
    // Unlike a light's or an object's, this handle is a plain string, so the returned value is
    // checked by hand below and not by HandleFromPython.
    if (Stopped() || !overridden_[bitArchiveBegin]) {
      return ForwardingContext::ArchiveBeginV(name, n, tokens, values);
    }
    py::gil_scoped_acquire acquired;
    py::object archive = Invoke(
        "ArchiveBegin", [&] { return py::make_tuple(py::str(name), Params(n, tokens, values)); });
    // The first test covers a method that raised, for which Invoke gives a null object;
    // PyUnicode_Check on a null pointer would crash. None and any other type that is not a str
    // fail the second.
    if (!archive || !PyUnicode_Check(archive.ptr())) return nullptr;
    // The temporary std::string is destroyed at the end of this statement, so its own pointer
    // could not be returned. InternToken's is returned in its place, and the const_cast fits it to
    // the handle type.
    return const_cast<char*>(InternToken(archive.cast<std::string>().c_str()));
  }
  RtVoid ResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[],
                   RtPointer values[]) override {
    // The handle and type are plain strings, and the list has no primitive behind it, so the
    // default counts apply.
    if (Stopped() || !overridden_[bitResource]) {
      ForwardingContext::ResourceV(handle, type, n, tokens, values);
      return;
    }
    CallPython("Resource", [&] {
      return py::make_tuple(py::str(handle), py::str(type), Params(n, tokens, values));
    });
  }
  RtVoid VolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n, RtToken tokens[],
                 RtPointer values[]) override {
    // The three dimensions are copied as an array and also passed to VolumeClassCounts, which
    // derives from them how many values each parameter holds.
    if (Stopped() || !overridden_[bitVolume]) {
      ForwardingContext::VolumeV(type, bound, dimensions, n, tokens, values);
      return;
    }
    CallPython("Volume", [&] {
      return py::make_tuple(py::str(type), Floats(bound, 6), Integers(dimensions, 3),
                            Params(n, tokens, values, VolumeClassCounts(dimensions)));
    });
  }
  RtVoid HierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                      RtInt vertices[], RtInt ntags, RtToken tags[],
                                      RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                      RtToken stringargs[], RtInt n, RtToken tokens[],
                                      RtPointer values[]) override {
    if (Stopped() || !overridden_[bitHierarchicalSubdivisionMesh]) {
      ForwardingContext::HierarchicalSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags,
                                                      tags, nargs, intargs, floatargs,
                                                      stringargs, n, tokens, values);
      return;
    }
    CallPython("HierarchicalSubdivisionMesh", [&] {
      // As for SubdivisionMesh, but with three counts per tag: integers, floats, strings. One tag
      // with nargs [1, 2, 0] takes 1 integer, 2 floats and no string, and nargs is copied with 3
      // entries. Using the stride of two from the other mesh would read the columns shifted from
      // the second tag on.
      RtInt integers = 0, floats = 0, strings = 0;
      for (RtInt i = 0; i < ntags; ++i) {
        integers += nargs[3 * i];
        floats += nargs[3 * i + 1];
        strings += nargs[3 * i + 2];
      }
      return py::make_tuple(
          py::str(scheme), Integers(nvertices, nfaces),
          Integers(vertices, SumOfCounts(nvertices, nfaces)), StringList(tags, ntags),
          Integers(nargs, 3 * ntags), Integers(intargs, integers), Floats(floatargs, floats),
          StringList(stringargs, strings),
          Params(n, tokens, values, SubdivisionMeshClassCounts(nfaces, nvertices, vertices)));
    });
  }
  RtVoid Procedural2V(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, RtInt n,
                      RtToken tokens[], RtPointer values[]) override {
    // The request carries C function pointers, which Python cannot be given. The two standard ones
    // are recognised by address and replaced by the name of the module's object; anything else
    // leaves this null.
    const char* subdivide = subdivfunc == RiProc2DelayedReadArchive ? "Proc2DelayedReadArchive"
                            : subdivfunc == RiProc2DynamicLoad      ? "Proc2DynamicLoad"
                                                                    : nullptr;
    // A procedural with a function that has no Python counterpart goes to the target even when
    // overridden, since its arguments could not be expressed. The bounding function must be
    // RiSimpleBound for the same reason.
    if (Stopped() || !overridden_[bitProcedural2] || subdivide == nullptr ||
        boundfunc != RiSimpleBound) {
      ForwardingContext::Procedural2V(subdivfunc, boundfunc, n, tokens, values);
      return;
    }
    CallPython("Procedural2", [&] {
      return py::make_tuple(StandardObject(subdivide), StandardObject("SimpleBound"),
                            Params(n, tokens, values));
    });
  }
  RtVoid MakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n,
                       RtToken tokens[], RtPointer values[]) override {
    // The number of point clouds is not passed; it is the length of the list of names.
    if (Stopped() || !overridden_[bitMakeBrickMap]) {
      ForwardingContext::MakeBrickMapV(nptc, ptcnames, bkmname, n, tokens, values);
      return;
    }
    CallPython("MakeBrickMap", [&] {
      return py::make_tuple(StringList(ptcnames, nptc), py::str(bkmname),
                            Params(n, tokens, values));
    });
  }

  RtVoid PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) override {
    // The filter function reaches the method as the module's object for it, so that the method can
    // pass it on to the target's PixelFilter. A function that is not one of the standard ones
    // arrives as None.
    if (Stopped() || !overridden_[bitPixelFilter]) {
      ForwardingContext::PixelFilter(filter, xwidth, ywidth);
      return;
    }
    CallPython("PixelFilter",
               [&] { return py::make_tuple(FilterObject(filter), xwidth, ywidth); });
  }
  RtVoid ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) override {
    if (Stopped() || !overridden_[bitColorSamples]) {
      ForwardingContext::ColorSamples(n, nRGB, RGBn);
      return;
    }
    // Both matrices map between n samples and three colour components, so each holds 3 * n floats:
    // for n = 4, 12 in nRGB and 12 in RGBn. n is not passed, as it follows from either length.
    CallPython("ColorSamples",
               [&] { return py::make_tuple(Floats(nRGB, 3 * n), Floats(RGBn, 3 * n)); });
  }
  RtVoid ErrorHandler(RtErrorHandler handler) override {
    // The handler is passed on as a value and not installed here; whether anything comes of it is
    // up to the method.
    if (Stopped() || !overridden_[bitErrorHandler]) {
      ForwardingContext::ErrorHandler(handler);
      return;
    }
    CallPython("ErrorHandler", [&] { return py::make_tuple(HandlerObject(handler)); });
  }
  // The data of a standard procedural: its strings, one for
  // ProcDelayedReadArchive, two for the others.
  RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) override {
    // Worked out before the test below because an unknown subdivision function, like one not
    // overridden, must be forwarded. The pointer is to a string literal, so the lambda may use it
    // freely.
    const char* name = ProceduralName(subdivfunc);
    if (Stopped() || !overridden_[bitProcedural] || name == nullptr) {
      ForwardingContext::Procedural(data, bound, subdivfunc, freefunc);
      return;
    }
    CallPython("Procedural", [&] {
      // data is an array of strings whose length nothing in the request tells; it follows from the
      // function. RiProcDelayedReadArchive has one, an archive name, while the other two that
      // ProceduralName knows have two. Reading two for the first would run past its data, so a
      // procedural added to ProceduralName needs its count considered here.
      const RtInt strings = subdivfunc == RiProcDelayedReadArchive ? 1 : 2;
      return py::make_tuple(StringList(static_cast<RtToken*>(data), strings), Floats(bound, 6),
                            StandardObject(name), py::none());
    });
  }
  // The token the method returns (a str) is the declared name; none, or a
  // declaration dropped, leaves the name undeclared in the target.
  RtToken Declare(const char* name, const char* declaration) override {
    // Declarations matter to the rest of the context: Params looks tokens up in the writer, so a
    // name the method does not declare there is missing from later dicts unless its token carries
    // its own declaration.
    if (Stopped() || !overridden_[bitDeclare]) return ForwardingContext::Declare(name, declaration);
    py::gil_scoped_acquire acquired;
    py::object token = Invoke("Declare", [&] {
      return py::make_tuple(py::str(name), py::str(declaration != nullptr ? declaration : ""));
    });
    // A method that raised gives a null object, which must be tested before PyUnicode_Check. A
    // result that is not a str gives the parser a null token.
    if (!token || !PyUnicode_Check(token.ptr())) return nullptr;
    return InternToken(token.cast<std::string>().c_str());
  }
  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override {
    // The callback is a C function and reaches the method as None; a forwarded request keeps it.
    if (Stopped() || !overridden_[bitReadArchive]) {
      ForwardingContext::ReadArchiveV(name, callback, n, tokens, values);
      return;
    }
    CallPython("ReadArchive", [&] {
      return py::make_tuple(py::str(name), py::none(), Params(n, tokens, values));
    });
  }
  RtVoid MakeTextureV(RtString picture, RtString texture, RtToken swrap, RtToken twrap,
                      RtFilterFunc filter, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]) override {
    // The texture requests differ in their file names and wrap modes, but treat the rest alike:
    // the filter function goes through FilterObject, the widths are passed as numbers, and the
    // list uses the default counts.
    if (Stopped() || !overridden_[bitMakeTexture]) {
      ForwardingContext::MakeTextureV(picture, texture, swrap, twrap, filter, swidth, twidth, n,
                                      tokens, values);
      return;
    }
    CallPython("MakeTexture", [&] {
      return py::make_tuple(py::str(picture), py::str(texture), py::str(swrap), py::str(twrap),
                            FilterObject(filter), swidth, twidth, Params(n, tokens, values));
    });
  }
  RtVoid MakeLatLongEnvironmentV(RtString picture, RtString texture, RtFilterFunc filter,
                                 RtFloat swidth, RtFloat twidth, RtInt n, RtToken tokens[],
                                 RtPointer values[]) override {
    // One filter and one pair of widths serve the whole map. There are no wrap modes to pass,
    // which is the difference from MakeTexture.
    if (Stopped() || !overridden_[bitMakeLatLongEnvironment]) {
      ForwardingContext::MakeLatLongEnvironmentV(picture, texture, filter, swidth, twidth, n,
                                                 tokens, values);
      return;
    }
    CallPython("MakeLatLongEnvironment", [&] {
      return py::make_tuple(py::str(picture), py::str(texture), FilterObject(filter), swidth,
                            twidth, Params(n, tokens, values));
    });
  }
  RtVoid MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py_, RtString ny,
                                  RtString pz, RtString nz, RtString texture, RtFloat fov,
                                  RtFilterFunc filter, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]) override {
    // The six face pictures keep the order of the request: positive then negative, for x, y and z.
    // py_ has its underscore because py is the pybind11 namespace here, which the lambda still
    // needs for py::str.
    if (Stopped() || !overridden_[bitMakeCubeFaceEnvironment]) {
      ForwardingContext::MakeCubeFaceEnvironmentV(px, nx, py_, ny, pz, nz, texture, fov, filter,
                                                  swidth, twidth, n, tokens, values);
      return;
    }
    CallPython("MakeCubeFaceEnvironment", [&] {
      return py::make_tuple(py::str(px), py::str(nx), py::str(py_), py::str(ny), py::str(pz),
                            py::str(nz), py::str(texture), fov, FilterObject(filter), swidth,
                            twidth, Params(n, tokens, values));
    });
  }
  RtVoid MakeShadowV(RtString picture, RtString texture, RtInt n, RtToken tokens[],
                     RtPointer values[]) override {
    // A shadow map takes no filter function and no widths, so two names and the list are all there
    // is to convert.
    if (Stopped() || !overridden_[bitMakeShadow]) {
      ForwardingContext::MakeShadowV(picture, texture, n, tokens, values);
      return;
    }
    CallPython("MakeShadow", [&] {
      return py::make_tuple(py::str(picture), py::str(texture), Params(n, tokens, values));
    });
  }

// parameters and arguments bring their own parentheses, so writing them after a name makes a
// declaration or a call. Translate becomes "Translate(RtFloat dx, RtFloat dy, RtFloat dz)",
// forwards with "(dx, dy, dz)" and calls Python with make_tuple of the same three. For WorldBegin
// both are "()", which gives an empty tuple. Expressions in the arguments apply to both paths:
// Matte's "onoff != 0" is a bool for Python and 0 or 1 for the target.
#define QUASTOR_FILTER_SCALAR(name, parameters, arguments)           \
  RtVoid name parameters override {                                 \
    if (Stopped() || !overridden_[bit##name]) {                     \
      ForwardingContext::name arguments;                            \
      return;                                                       \
    }                                                               \
    CallPython(#name, [&] { return py::make_tuple arguments; });    \
  }
  // Each entry must match a virtual method's signature exactly, as every method made here is
  // marked override; a wrong type in the list fails to compile rather than quietly hiding the
  // base's method.
  QUASTOR_FILTER_SCALARS(QUASTOR_FILTER_SCALAR)
#undef QUASTOR_FILTER_SCALAR

// The V form's list follows the numbers: "arguments, n, tokens, values"
// is spelt by ending the arguments' parenthesis in the macro.
#define QUASTOR_FILTER_QUADRIC(name, parameters, arguments)                                \
  RtVoid name##V(QUASTOR_FILTER_UNPAREN parameters, QUASTOR_FILTER_LIST_TAIL) override {   \
    if (Stopped() || !overridden_[bit##name]) {                                           \
      ForwardingContext::name##V(QUASTOR_FILTER_UNPAREN arguments, n, tokens, values);     \
      return;                                                                             \
    }                                                                                     \
    CallPython(#name, [&] {                                                               \
      return py::make_tuple(QUASTOR_FILTER_UNPAREN arguments,                              \
                            Params(n, tokens, values, QuadricClassCounts()));              \
    });                                                                                   \
  }
#define QUASTOR_FILTER_UNPAREN(...) __VA_ARGS__
  QUASTOR_FILTER_QUADRICS(QUASTOR_FILTER_QUADRIC)
#undef QUASTOR_FILTER_QUADRIC
#undef QUASTOR_FILTER_UNPAREN

  // Calls the filter's method name with the arguments made (with the
  // interpreter lock) by arguments; keeps the first exception.
  template <typename Arguments>
  void CallPython(const char* name, Arguments arguments) {
    // The parser runs with the interpreter lock released, so it is taken again for this one call.
    // The method's result is a temporary that dies at the end of the next statement, before the
    // lock is given back. The function is public because the hook for unknown requests uses it
    // from outside the class.
    py::gil_scoped_acquire acquired;
    Invoke(name, arguments);
  }
  // The same with the interpreter lock held by the caller, giving what the
  // method returned (null after an exception).
  template <typename Arguments>
  py::object Invoke(const char* name, Arguments arguments) {
    // The arguments are made inside the try as well, so a Python error while converting them, such
    // as text that is not valid UTF-8, is kept just like one raised by the method.
    try {
      // arguments() builds the tuple and the star unpacks it, so the method receives separate
      // positional arguments.
      return filter_.attr(name)(*arguments());
    } catch (py::error_already_set& error) {
      // This cannot replace an earlier exception: the callers test Stopped first, and this makes
      // it true. A new caller must make the same test. The exception is moved to the heap because
      // the caught object ends with the handler.
      failure_.reset(new py::error_already_set(std::move(error)));
    }
    // Reached after an exception only. The null object is not None: callers must test it before
    // they look at its type.
    return py::object();
  }

 private:
  // The module's object of a standard filter, error handler or procedural,
  // by which the Ri methods know them; None for any other function.
  static py::object StandardObject(const char* name) {
    // The import costs little after the first time, as Python finds a loaded module in
    // sys.modules. The attribute is looked up by the exact name, so the names in the tables below
    // must be those the module defines.
    return py::module_::import("quastor._quastor").attr(name);
  }
  static py::object FilterObject(RtFilterFunc filter) {
    // Filters are told apart by the address of the function, the one thing a RtFilterFunc pointer
    // offers. A standard filter missing from this table would reach Python as None.
    const std::pair<RtFilterFunc, const char*> standard[] = {
        {RiGaussianFilter, "GaussianFilter"}, {RiBoxFilter, "BoxFilter"},
        {RiTriangleFilter, "TriangleFilter"}, {RiCatmullRomFilter, "CatmullRomFilter"},
        {RiSincFilter, "SincFilter"}};
    // The table is short, so a linear search is enough. The module is touched just for the entry
    // that matches.
    for (const auto& named : standard) {
      if (filter == named.first) return StandardObject(named.second);
    }
    return py::none();
  }
  static py::object HandlerObject(RtErrorHandler handler) {
    // The same lookup for error handlers, again by function address.
    const std::pair<RtErrorHandler, const char*> standard[] = {
        {RiErrorIgnore, "ErrorIgnore"}, {RiErrorPrint, "ErrorPrint"}, {RiErrorAbort, "ErrorAbort"}};
    for (const auto& named : standard) {
      if (handler == named.first) return StandardObject(named.second);
    }
    return py::none();
  }
  static const char* ProceduralName(RtProcSubdivFunc procedural) {
    // The names are those of the module's objects, without the Ri prefix of the C functions. A
    // null result tells Procedural to forward the request.
    if (procedural == RiProcDelayedReadArchive) return "ProcDelayedReadArchive";
    if (procedural == RiProcRunProgram) return "ProcRunProgram";
    if (procedural == RiProcDynamicLoad) return "ProcDynamicLoad";
    return nullptr;
  }
  static py::list StringList(RtToken* strings, RtInt count) {
    // The strings are copied into Python, so the list stays valid after the parser reuses its
    // memory. A count of 0 gives an empty list without reading the pointer.
    py::list list;
    for (RtInt i = 0; i < count; ++i) list.append(py::str(strings[i]));
    return list;
  }
  // A standard basis by its name, as Ri.Basis takes it; any other as its 16
  // values.
  static py::object BasisObject(RtBasis basis) {
    // matrix has the type an RtBasis argument decays to, a pointer to its first row of four, so
    // that it can be compared with the argument directly.
    struct Named {
      RtFloat (*matrix)[4];
      const char* name;
    };
    // The names are the ones a method can pass back to Ri.Basis.
    const Named standard[] = {{RiBezierBasis, "bezier"},
                              {RiBSplineBasis, "b-spline"},
                              {RiCatmullRomBasis, "catmull-rom"},
                              {RiHermiteBasis, "hermite"},
                              {RiPowerBasis, "power"}};
    for (const Named& named : standard) {
      // The comparison is of addresses, not of the 16 numbers. A matrix that merely holds the same
      // values as RiBezierBasis is given as an array, not as "bezier".
      if (basis == named.matrix) return py::str(named.name);
    }
    // The four rows lie one after another in memory, so a pointer to the first element reaches all
    // 16 values in row order.
    return Floats(&basis[0][0], 16);
  }
  // The handle the parser gives an object in its list's "__handleid" pair,
  // as the handle of Ri.ObjectBegin: a str or an int; None when there is
  // none.
  py::object GivenHandle(RtInt n, RtToken tokens[], RtPointer values[]) {
    // Looks for the pair by the end of its token, as the token may carry an inline declaration in
    // front. The first pair with a known string or integer type wins; others are passed over.
    for (RtInt i = 0; i < n; ++i) {
      const size_t length = std::strlen(tokens[i]);
      // "__handleid" has 10 characters. For "int __handleid", of length 14, the comparison starts
      // at offset 4 and matches. The length test has to come first: length is unsigned, and tokens
      // + length - 10 would point before a shorter token.
      if (length < 10 || std::strcmp(tokens[i] + length - 10, "__handleid") != 0) continue;
      // The type is taken from the writer's declaration and not from the token's text, so the
      // value pointer is read as what the declaration says it is.
      const Declaration* declaration = writer_.FindDeclaration(tokens[i]);
      if (declaration == nullptr) continue;
      if (declaration->type == typeString) return py::str(*static_cast<RtString*>(values[i]));
      if (declaration->type == typeInteger) return py::int_(*static_cast<RtInt*>(values[i]));
    }
    return py::none();
  }
  // The writer's handle of a LightHandle or ObjectHandle a method returned:
  // null for anything else, and for a name the writer gave out no handle of.
  template <typename Handle>
  RtPointer HandleFromPython(py::handle returned) {
    // The first test is for the null object Invoke gives after an exception, which isinstance must
    // not be asked about. None and handles of the other kind fail the second.
    if (!returned || !py::isinstance<Handle>(returned)) return nullptr;
    // A reference into the Python object, not a copy. It is valid because the caller holds the
    // returned object until this function is done.
    const Handle& handle = returned.cast<const Handle&>();
    // A numbered handle is the number itself stored in a pointer: 3 becomes the pointer value 3.
    // It must be compared or converted back, never followed.
    if (!handle.named) return reinterpret_cast<RtPointer>(static_cast<intptr_t>(handle.number));
    // Named handles are told by a token pointer, so the name is interned before the writer is
    // asked. The question keeps a name from some other writer from entering the target's stream as
    // a handle it never gave out.
    RtPointer named = const_cast<char*>(InternToken(handle.name.c_str()));
    return writer_.IsNamedHandle(named) ? named : nullptr;
  }

  // Copies of arrays, which the method may keep.
  static py::array_t<RtFloat> Floats(const RtFloat* values, RtInt count) {
    // Built from a count and a pointer without a base object, a pybind11 array copies the data.
    // Passing a base would make it a view of the parser's memory.
    return py::array_t<RtFloat>(count, values);
  }
  static py::array_t<RtInt> Integers(const RtInt* values, RtInt count) {
    return py::array_t<RtInt>(count, values);
  }

  // A parameter list as the dict an Ri method takes: each key the token as
  // the stream gave it, a quastor.Token that carries its declaration
  // ("uniform color"), each value a copy.
  py::dict Params(RtInt n, RtToken tokens[], RtPointer values[],
                  const ClassCounts& counts = ClassCounts()) {
    // Builds a new dict for each call, so a method may change it before handing it on. Must be
    // called with the interpreter lock. counts gives the number of values per storage class;
    // requests without a primitive leave it at the default.
    py::dict params;
    for (RtInt i = 0; i < n; ++i) {
      // The declaration is needed for both the type and the number of the values; without one
      // there is no way to tell how far the value pointer may be read.
      const Declaration* declaration = writer_.FindDeclaration(tokens[i]);
      if (declaration == nullptr) continue;  // the writer would drop it too
      char text[declarationTextSize];
      // Format writes into the buffer on the stack, and py::str copies the text at once, so
      // nothing refers to the buffer after this statement. Carrying the declaration in the key
      // lets the target read the values the same way, even if the name's declaration changes
      // later.
      py::object key = token_(py::str(tokens[i]), py::str(declaration->Format(text, sizeof text)));
      // Derived from the declaration and the primitive's counts together. The lengths are not
      // stored in the request, so wrong counts here would copy too few values or read past the
      // end.
      const RtInt count = ValueCount(*declaration, counts);
      if (declaration->type == typeString) {
        py::list strings;
        // String values are an array of pointers; each one is copied into a Python str of its own.
        for (RtInt j = 0; j < count; ++j) strings.append(py::str(static_cast<RtString*>(values[i])[j]));
        params[key] = strings;
      } else if (declaration->type == typeInteger) {
        params[key] = py::array_t<RtInt>(count, static_cast<RtInt*>(values[i]));
      } else {
        // Every type other than string and integer is stored as floats, so colours, points and
        // matrices all come here. The array is flat: the components of one value follow each other
        // and are not split into rows.
        params[key] = py::array_t<RtFloat>(count, static_cast<RtFloat*>(values[i]));
      }
    }
    return params;
  }

  // The same writer the base class forwards to. It is kept here as well for its state:
  // declarations, basis steps and named handles are asked of it while requests are converted, so
  // they reflect what has been written to it so far.
  RibWriter& writer_;
  // Borrowed: no reference is counted, so the caller must hold the filter object for as long as
  // the context lives.
  py::handle filter_;
  // Fixed when the context is made. A method added to the filter's class during the read is not
  // noticed.
  std::bitset<overridableCount> overridden_;
  // The quastor.Token class, an owned reference. The context must therefore be destroyed with the
  // interpreter lock held.
  py::object token_;
  // Doubles as the flag Stopped reads: null until a filter method raises. It holds Python
  // references, so it too must be released with the interpreter lock.
  std::unique_ptr<py::error_already_set> failure_;
};

// An argument of a raw request as Python has it: int, float, str, a numpy
// array of int32 or float32, or a list of str.
py::object PythonValue(const RibValue& value) {
  // The scalar kinds read element 0, so such a value must hold at least one. Array kinds may be
  // empty and give an empty array or list.
  switch (value.kind) {
    case RibValue::Kind::Integer:
      return py::int_(value.ints[0]);
    case RibValue::Kind::Float:
      // Python floats are doubles, so the value is widened: a float nearest to 0.1 shows in Python
      // as about 0.100000001. Converting it back to float gives the same value.
      return py::float_(static_cast<double>(value.floats[0]));
    case RibValue::Kind::String:
      return py::str(value.strings[0]);
    case RibValue::Kind::IntegerArray:
      // Copies the values, so a method may keep the array after the parser has gone on to the next
      // request.
      return py::array_t<RtInt>(static_cast<py::ssize_t>(value.ints.size()), value.ints.data());
    case RibValue::Kind::FloatArray:
      return py::array_t<RtFloat>(static_cast<py::ssize_t>(value.floats.size()),
                                  value.floats.data());
    case RibValue::Kind::StringArray:
      // Strings have no numpy form here; they leave the switch and become a list below.
      break;
  }
  py::list strings;
  for (RtString text : value.strings) strings.append(py::str(text));
  return strings;
}

// A raw request's argument with values of its own, for write_request: made
// a RibValue (a view of them) when the request is written.
struct OwnedValue {
  // Tells which of the vectors holds the value: ints, floats or strings. The others stay empty.
  RibValue::Kind kind = RibValue::Kind::Integer;
  std::vector<RtInt> ints;
  std::vector<RtFloat> floats;
  std::vector<std::string> strings;
  // Pointers into strings, filled by View. They hold as long as strings is neither changed nor
  // moved; moving a short std::string can move its characters too.
  std::vector<RtString> stringPointers;

  // Gives a RibValue that points into this object, which must therefore stay in place and alive
  // while the view is used. Vectors that kind does not name give empty ranges.
  RibValue View() {
    // Lets View be called again without doubling the list.
    stringPointers.clear();
    for (const std::string& text : strings) stringPointers.push_back(text.c_str());
    RibValue value;
    value.kind = kind;
    value.ints = {ints.data(), ints.size()};
    value.floats = {floats.data(), floats.size()};
    value.strings = {stringPointers.data(), stringPointers.size()};
    return value;
  }
};

// The other way: a Python argument of a raw request as the stream would
// give it. An int is an Integer, a float a Float, a str a String; a
// sequence of str a StringArray; any other sequence of numbers an
// IntegerArray when every one is an integer, else a FloatArray.
OwnedValue RibValueOf(py::handle object, const std::string& what) {
  // The tests go from the scalar types to sequences, and the order matters: a str is itself a
  // sequence and must be caught before that branch. what names the argument in error messages.
  OwnedValue value;
  // A bool is accepted as an integer, so True is written as 1.
  if (PyBool_Check(object.ptr()) || PyLong_Check(object.ptr())) {
    value.kind = RibValue::Kind::Integer;
    value.ints.push_back(object.cast<RtInt>());
  } else if (PyFloat_Check(object.ptr())) {
    value.kind = RibValue::Kind::Float;
    value.floats.push_back(CheckedFloat(PyFloat_AS_DOUBLE(object.ptr()), what));
  } else if (PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr())) {
    // bytes count as a string just as str does, both alone and as the first item of a sequence.
    value.kind = RibValue::Kind::String;
    value.strings.push_back(TextOf(object, what));
  } else {
    // Borrowed without a check of the type. An object that has no length makes py::len below raise
    // a Python error.
    py::sequence items = py::reinterpret_borrow<py::sequence>(object);
    // The first item decides whether the sequence is read as strings. The length is tested first,
    // since an empty sequence has no item 0; it goes on as numbers.
    const bool strings = py::len(items) > 0 && (PyUnicode_Check(items[0].ptr()) ||
                                                 PyBytes_Check(items[0].ptr()));
    if (strings) {
      Strings read;
      read.Read(object, what);
      value.kind = RibValue::Kind::StringArray;
      for (size_t i = 0; i < read.Size(); ++i) value.strings.push_back(read.Data()[i]);
      return value;
    }
    Values<RtFloat> floats;
    floats.Read(object, what);
    value.floats.assign(floats.Data(), floats.Data() + floats.Size());
    // Starts true, so an empty list counts as integers. [1, 2] is an IntegerArray; [1, 2.0] is a
    // FloatArray, since a single Python float is enough.
    bool whole = true;
    for (py::handle item : items) whole = whole && !PyFloat_Check(item.ptr());
    // A numpy array's dtype overrides the look at the items. This is needed because an item of a
    // float32 array is a numpy scalar, not a Python float, and the loop above would take the array
    // for integers. Kind "i" is signed integers; an array of another kind is written as floats.
    // For a list, which has no dtype, the loop's answer stands.
    py::object kind = py::getattr(object, "dtype", py::none());
    if (!kind.is_none()) whole = py::str(kind.attr("kind")).cast<std::string>() == "i";
    if (whole) {
      value.kind = RibValue::Kind::IntegerArray;
      for (RtFloat f : value.floats) value.ints.push_back(static_cast<RtInt>(f));
      value.floats.clear();
    } else {
      value.kind = RibValue::Kind::FloatArray;
    }
  }
  return value;
}

}  // namespace

// Writes one request by its name and arguments, without a method for it in Ri. The arguments pass
// through three stages: values of their own, views of these, and the request that refers to the
// views. All of them must live until the write is done, so they are locals of this function.
void WriteRequest(Ri& ri, const std::string& name, py::handle arguments) {
  Call call(ri, "write_request");
  RawRequest request;
  request.name = Token(name, call.name);
  // Arguments are numbered from 1 in messages, as the increment comes before the use: the first is
  // "argument 1".
  size_t index = 0;
  std::vector<OwnedValue> owned;
  for (py::handle argument : arguments) {
    owned.push_back(RibValueOf(argument, call.Named("argument ") + std::to_string(++index)));
  }
  // A second pass is necessary. Adding to owned may move its elements, and with them the
  // characters of short strings, so views taken in the first loop could be left pointing at old
  // memory. From here on owned must not grow.
  std::vector<RibValue> views;
  for (OwnedValue& value : owned) views.push_back(value.View());
  request.arguments = RibValueList(views);
  call.Write([&](RibWriter& writer) { WriteRawRequest(writer, request); });
}

// Gives the names in the order of the enum, copied into strings, so that the caller can check
// which of them a filter's class defines.
std::vector<std::string> OverridableRequests() {
  return std::vector<std::string>(overridableNames, overridableNames + overridableCount);
}

// Reads RIB from data when it is not null, otherwise from input, and sends it through the filter
// to the writer. Returns the parser's error count, or raises the first exception a filter method
// raised. Must be called with the interpreter lock, which is released for the reading. overridden
// holds the names of the methods the filter's class defines.
int CopyThroughFilter(RibWriter& writer, py::handle filter, const std::vector<std::string>& overridden,
                      FILE* input, const char* name, FILE* errors, const char* data,
                      size_t size) {
  // "UnknownRequest" is no request of the interface and has no bit. It is kept apart as a flag for
  // the hook below, which handles requests that reach no method of the context.
  bool unknownRequests = false;
  for (const std::string& request : overridden) unknownRequests |= request == "UnknownRequest";
  std::bitset<overridableCount> mask;
  // Turns the names into bits once, so that the test for each request is a single bit and not a
  // string comparison. A name that is in no list sets nothing and is ignored.
  for (const std::string& request : overridden) {
    for (unsigned i = 0; i < overridableCount; ++i) {
      if (request == overridableNames[i]) mask.set(i);
    }
  }
  // Declared before the parser, which refers to it, and so destroyed after it. Both end when this
  // function returns, with the interpreter lock held, as the context's Python references need.
  FilterContext context(writer, filter, mask);
  RibParser parser(context);
  parser.SetErrorStream(errors);
  // Unknown requests and comments as "quastor-rib convert" writes them; the
  // input's own header is left out, as the writer wrote its own.
  parser.SetUnknownRequestHook([&](const RawRequest& request) {
    // The header's version request is dropped whether or not the filter overrides UnknownRequest;
    // otherwise the output would carry a second one.
    if (request.name == "version") return;
    // The same rule as in the context's own methods, including the return to plain copying once a
    // filter method has raised. This part runs without the interpreter lock.
    if (!unknownRequests || context.Stopped()) {
      WriteRawRequest(writer, request);
      return;
    }
    // The captured request is still valid, as CallPython runs the lambda before it returns. The
    // method gets the request's name and one list with all the arguments, not an argument each.
    context.CallPython("UnknownRequest", [&] {
      py::list arguments;
      for (const RibValue& value : request.arguments) arguments.append(PythonValue(value));
      return py::make_tuple(py::str(request.name), arguments);
    });
  });
  parser.SetCommentHook([&](const char* type, const char* text) {
    // The first letter of the type tells structure comments, written with "##", from the others,
    // written with "# ".
    const bool structure = type[0] == 's';
    // Only a "RenderMan RIB" line at the very start of the input is the header. The same text at a
    // later offset is kept as an ordinary structure comment. The 13 compared characters leave out
    // what follows on the line.
    if (structure && parser.Location().offset == 0 && std::strncmp(text, "RenderMan RIB", 13) == 0) {
      return;
    }
    writer.WriteText(structure ? "##" : "# ");
    writer.WriteText(text);
    writer.WriteText("\n");
  });
  {
    // Lets other Python threads run during the read. Everything called from the parser must take
    // the lock itself before it touches Python, as CallPython and the overrides that return
    // handles do. The inner block bounds the release, so the lock is back before Rethrow, also
    // when the parser throws.
    py::gil_scoped_release released;
    // A buffer takes precedence: when data is given, input is not looked at. name is what the
    // parser calls the input in either case.
    if (data != nullptr) {
      parser.ParseBuffer(data, size, name);
    } else {
      parser.ParseStream(input, name);
    }
  }
  // Comes after the block, as raising needs the interpreter lock, and before the count is
  // returned, so a filter's exception takes precedence over parse errors. By now the whole stream
  // has been read and the requests after the failure were copied unfiltered.
  context.Rethrow();
  return parser.ErrorCount();
}

}  // namespace python
}  // namespace quastor
