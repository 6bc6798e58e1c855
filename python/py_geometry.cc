// The Ri methods for geometry: quadrics, polygons, bases and patches,
// curves, points, subdivision meshes, blobbies, procedurals, solids,
// retained objects and texture making. Every array argument is checked
// against the counts the writer reads from it before anything is written.
#include <pybind11/pybind11.h>

#include <cstdint>    // intptr_t: object handles
#include <deque>      // the docstrings made at run time

#include "python/py_ri.h"
#include "symtab/class_counts.h"

namespace quastor {
namespace python {
namespace {

std::string Named(const char* call, const char* what) { return std::string(call) + ": " + what; }

// Integers of an array argument.
void ReadIntegers(Values<RtInt>& values, py::handle object, const char* call, const char* what) {
  values.Read(object, Named(call, what));
  if (values.Size() > static_cast<size_t>(INT32_MAX)) {
    throw py::value_error(Named(call, what) + " has more than 2147483647 values");
  }
}

// Refuses a count array holding a negative entry, and returns the sum of
// its entries (all at least 0 then; at most 2^62, held in 64 bits). Checked,
// like every count an array decides, only once all of a call's values are
// read: reading one may run Python code (a generator, a value's __index__),
// which could change an array read in place before.
long long RequireCounts(const Values<RtInt>& values, const char* call, const char* what) {
  const CheckedCounts checked = CheckCounts(values.Data(), values.Size());
  if (checked.firstNegative >= 0) {
    throw py::value_error(Named(call, what) + " holds the negative count " +
                          std::to_string(values.Data()[checked.firstNegative]));
  }
  return checked.sum;
}

void RequireLength(size_t given, long long expected, const char* call, const char* what,
                   const char* because) {
  if (static_cast<long long>(given) != expected) {
    throw py::value_error(Named(call, what) + " takes " + std::to_string(expected) + " values (" +
                          because + "), given " + std::to_string(given));
  }
}

// The length of an array argument as the count the writer takes.
RtInt Count(size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) {
    throw py::value_error("an array argument holds more than 2147483647 values");
  }
  return static_cast<RtInt>(size);
}

// Vertex indices, as many as the vertex counts add up to (corners, the sum
// RequireCounts returned for them). They are written as given; the points
// they count are those up to the largest index.
void RequireIndices(const Values<RtInt>& indices, long long corners, const char* call) {
  RequireLength(indices.Size(), corners, call, "vertices", "the sum of nvertices");
}

const char* quadricDoc =
    " Elements per storage class (an element holds the type's values, 3 for a point): "
    "constant 1, uniform 1, varying 4, vertex 4, facevarying 4.";

// A docstring put together at run time, kept for the life of the module.
const char* Doc(const std::string& text) {
  static std::deque<std::string> docs;
  docs.push_back(text);
  return docs.back().c_str();
}

void DefineQuadrics(py::class_<Ri>& ri) {
  ri.def(
      "Cone",
      [](Ri& self, RtFloat height, RtFloat radius, RtFloat thetamax, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Cone");
        ParamDict list(w, params, "Cone", QuadricClassCounts());
        w.ConeV(height, radius, thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Cone");
      },
      py::arg("height"), py::arg("radius"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Cone height radius thetamax and the parameters.") + quadricDoc));
  ri.def(
      "Cylinder",
      [](Ri& self, RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
         py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Cylinder");
        ParamDict list(w, params, "Cylinder", QuadricClassCounts());
        w.CylinderV(radius, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Cylinder");
      },
      py::arg("radius"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Cylinder radius zmin zmax thetamax and the parameters.") +
          quadricDoc));
  ri.def(
      "Disk",
      [](Ri& self, RtFloat height, RtFloat radius, RtFloat thetamax, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Disk");
        ParamDict list(w, params, "Disk", QuadricClassCounts());
        w.DiskV(height, radius, thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Disk");
      },
      py::arg("height"), py::arg("radius"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Disk height radius thetamax and the parameters.") + quadricDoc));
  ri.def(
      "Hyperboloid",
      [](Ri& self, py::handle point1, py::handle point2, RtFloat thetamax, py::handle params) {
        CallGuard guard(self);
        Values<RtFloat> p1, p2;
        ReadExactly(p1, point1, 3, "Hyperboloid", "point1");
        ReadExactly(p2, point2, 3, "Hyperboloid", "point2");
        RibWriter& w = self.Writer("Hyperboloid");
        ParamDict list(w, params, "Hyperboloid", QuadricClassCounts());
        w.HyperboloidV(p1.Data(), p2.Data(), thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Hyperboloid");
      },
      py::arg("point1"), py::arg("point2"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Hyperboloid with the two points (3 values each), thetamax and the "
                      "parameters.") +
          quadricDoc));
  ri.def(
      "Paraboloid",
      [](Ri& self, RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Paraboloid");
        ParamDict list(w, params, "Paraboloid", QuadricClassCounts());
        w.ParaboloidV(rmax, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Paraboloid");
      },
      py::arg("rmax"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Paraboloid rmax zmin zmax thetamax and the parameters.") +
          quadricDoc));
  ri.def(
      "Sphere",
      [](Ri& self, RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
         py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Sphere");
        ParamDict list(w, params, "Sphere", QuadricClassCounts());
        w.SphereV(radius, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Sphere");
      },
      py::arg("radius"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Sphere radius zmin zmax thetamax and the parameters.") + quadricDoc));
  ri.def(
      "Torus",
      [](Ri& self, RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
         RtFloat thetamax, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Torus");
        ParamDict list(w, params, "Torus", QuadricClassCounts());
        w.TorusV(majorradius, minorradius, phimin, phimax, thetamax, list.Size(), list.Tokens(),
                 list.Values());
        self.CheckStream("Torus");
      },
      py::arg("majorradius"), py::arg("minorradius"), py::arg("phimin"), py::arg("phimax"),
      py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Torus with its five numbers and the parameters.") + quadricDoc));
}

void DefinePolygons(py::class_<Ri>& ri) {
  ri.def(
      "Polygon",
      [](Ri& self, RtInt nvertices, py::handle params) {
        CallGuard guard(self);
        if (nvertices < 0) throw py::value_error("Polygon: nvertices is negative");
        RibWriter& w = self.Writer("Polygon");
        ParamDict list(w, params, "Polygon", PolygonClassCounts(nvertices));
        w.PolygonV(nvertices, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Polygon");
      },
      py::arg("nvertices"), py::arg("params") = py::none(),
      "Writes Polygon and the parameters. Elements per storage class: constant 1, uniform 1, "
      "varying nvertices, vertex nvertices, facevarying nvertices.");
  ri.def(
      "GeneralPolygon",
      [](Ri& self, py::handle nvertices, py::handle params) {
        CallGuard guard(self);
        Values<RtInt> counts;
        ReadIntegers(counts, nvertices, "GeneralPolygon", "nvertices");
        RibWriter& w = self.Writer("GeneralPolygon");
        ParamDict list(w, params, "GeneralPolygon", nullptr);
        RequireCounts(counts, "GeneralPolygon", "nvertices");
        list.Check(GeneralPolygonClassCounts(Count(counts.Size()), counts.Data()));
        w.GeneralPolygonV(Count(counts.Size()), counts.Data(), list.Size(), list.Tokens(),
                          list.Values());
        self.CheckStream("GeneralPolygon");
      },
      py::arg("nvertices"), py::arg("params") = py::none(),
      "Writes GeneralPolygon with the vertex count of each loop (the outline first, then the "
      "holes) and the parameters. Elements per storage class: constant 1, uniform 1, varying, "
      "vertex and facevarying the sum of nvertices.");
  ri.def(
      "PointsPolygons",
      [](Ri& self, py::handle nvertices, py::handle vertices, py::handle params) {
        CallGuard guard(self);
        Values<RtInt> counts, indices;
        ReadIntegers(counts, nvertices, "PointsPolygons", "nvertices");
        ReadIntegers(indices, vertices, "PointsPolygons", "vertices");
        RibWriter& w = self.Writer("PointsPolygons");
        ParamDict list(w, params, "PointsPolygons", nullptr);
        const long long corners = RequireCounts(counts, "PointsPolygons", "nvertices");
        RequireIndices(indices, corners, "PointsPolygons");
        // Worked out once, for the check and the writer.
        const ClassCounts classes =
            PointsPolygonsClassCounts(Count(counts.Size()), counts.Data(), indices.Data());
        list.Check(classes);
        w.PointsPolygonsCounted(classes, Count(counts.Size()), counts.Data(), indices.Data(),
                                list.Size(), list.Tokens(), list.Values());
        self.CheckStream("PointsPolygons");
      },
      py::arg("nvertices"), py::arg("vertices"), py::arg("params") = py::none(),
      "Writes PointsPolygons: the vertex count of each polygon, their vertex indices (as many as "
      "the counts add up to) and the parameters. Elements per storage class: constant 1, "
      "uniform one per polygon, varying and vertex one per point (the largest index + 1), "
      "facevarying one per face corner (the sum of nvertices). numpy float32 and int32 arrays "
      "are read in place.");
  ri.def(
      "PointsGeneralPolygons",
      [](Ri& self, py::handle nloops, py::handle nvertices, py::handle vertices,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "PointsGeneralPolygons";
        Values<RtInt> loops, counts, indices;
        ReadIntegers(loops, nloops, call, "nloops");
        ReadIntegers(counts, nvertices, call, "nvertices");
        ReadIntegers(indices, vertices, call, "vertices");
        RibWriter& w = self.Writer(call);
        ParamDict list(w, params, call, nullptr);
        const long long loopCount = RequireCounts(loops, call, "nloops");
        const long long corners = RequireCounts(counts, call, "nvertices");
        RequireLength(counts.Size(), loopCount, call, "nvertices", "the sum of nloops");
        RequireIndices(indices, corners, call);
        // Worked out once, for the check and the writer.
        const ClassCounts classes = PointsGeneralPolygonsClassCounts(
            Count(loops.Size()), loops.Data(), counts.Data(), indices.Data());
        list.Check(classes);
        w.PointsGeneralPolygonsCounted(classes, Count(loops.Size()), loops.Data(), counts.Data(),
                                       indices.Data(), list.Size(), list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("nloops"), py::arg("nvertices"), py::arg("vertices"), py::arg("params") = py::none(),
      "Writes PointsGeneralPolygons: the loop count of each polygon, the vertex count of each "
      "loop, the vertex indices and the parameters. Elements per storage class: constant 1, "
      "uniform one per polygon, varying and vertex one per point, facevarying one per face "
      "corner of every loop (the sum of nvertices).");
}

// A standard basis by name gives the C binding's own matrix, which the
// writer writes by name; any other value must be 16 numbers.
RtFloat (*BasisOf(py::handle basis, Values<RtFloat>& values, const char* what))[4] {
  if (PyUnicode_Check(basis.ptr())) {
    std::string name = basis.cast<std::string>();
    if (name == "bezier") return RiBezierBasis;
    if (name == "b-spline") return RiBSplineBasis;
    if (name == "catmull-rom") return RiCatmullRomBasis;
    if (name == "hermite") return RiHermiteBasis;
    if (name == "power") return RiPowerBasis;
    throw py::value_error(std::string("Basis: ") + what + " \"" + name +
                          "\" is no standard basis (bezier, b-spline, catmull-rom, hermite, "
                          "power)");
  }
  ReadExactly(values, basis, 16, "Basis", what);
  return reinterpret_cast<RtFloat(*)[4]>(values.Data());
}

void DefinePatches(py::class_<Ri>& ri) {
  ri.def(
      "Basis",
      [](Ri& self, py::handle ubasis, RtInt ustep, py::handle vbasis, RtInt vstep) {
        CallGuard guard(self);
        Values<RtFloat> uValues, vValues;
        auto u = BasisOf(ubasis, uValues, "ubasis");
        auto v = BasisOf(vbasis, vValues, "vbasis");
        WriteWith(self, "Basis", [&](RibWriter& w) { w.Basis(u, ustep, v, vstep); });
      },
      py::arg("ubasis"), py::arg("ustep"), py::arg("vbasis"), py::arg("vstep"),
      "Writes Basis: a standard basis (BEZIERBASIS, BSPLINEBASIS, CATMULLROMBASIS, "
      "HERMITEBASIS, POWERBASIS) by its name, any other as its 16 values; and the steps.");
  ri.def(
      "Patch",
      [](Ri& self, const std::string& type, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Patch");
        ParamDict list(w, params, "Patch", PatchClassCounts(Token(type, "Patch")));
        w.PatchV(Token(type, "Patch"), list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Patch");
      },
      py::arg("type"), py::arg("params") = py::none(),
      "Writes Patch with the type (BILINEAR or BICUBIC) and the parameters. Elements per "
      "storage class: constant 1, uniform 1, varying 4, vertex 4 (bilinear) or 16 (bicubic), "
      "facevarying 4.");
  ri.def(
      "PatchMesh",
      [](Ri& self, const std::string& type, RtInt nu, const std::string& uwrap, RtInt nv,
         const std::string& vwrap, py::handle params) {
        CallGuard guard(self);
        const char* call = "PatchMesh";
        RibWriter& w = self.Writer(call);
        ClassCounts counts;
        CountStatus status = PatchMeshClassCounts(Token(type, call), nu, Token(uwrap, call), nv,
                                                  Token(vwrap, call), w.uStep, w.vStep, &counts);
        if (status == CountStatus::unknownType) {
          throw py::value_error("PatchMesh: the type is \"bilinear\" or \"bicubic\", not \"" +
                                type + "\"");
        }
        if (status == CountStatus::stepBelowOne) {
          throw py::value_error("PatchMesh: a bicubic mesh needs basis steps above 0, not " +
                                std::to_string(w.uStep) + " and " + std::to_string(w.vStep));
        }
        ParamDict list(w, params, call, counts);
        w.PatchMeshV(Token(type, call), nu, Token(uwrap, call), nv, Token(vwrap, call), list.Size(),
                     list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("type"), py::arg("nu"), py::arg("uwrap"), py::arg("nv"), py::arg("vwrap"),
      py::arg("params") = py::none(),
      "Writes PatchMesh with the type, the point counts and wraps (PERIODIC or NONPERIODIC) and "
      "the parameters. Elements per storage class: constant 1, uniform one per patch, varying "
      "one per patch corner (shared), vertex nu * nv, facevarying as varying. Bicubic meshes "
      "count patches with the basis steps.");
  ri.def(
      "TrimCurve",
      [](Ri& self, py::handle ncurves, py::handle order, py::handle knot, py::handle min,
         py::handle max, py::handle n, py::handle u, py::handle v, py::handle w) {
        CallGuard guard(self);
        const char* call = "TrimCurve";
        Values<RtInt> curves, orders, points;
        Values<RtFloat> knots, mins, maxs, us, vs, ws;
        ReadIntegers(curves, ncurves, call, "ncurves");
        ReadIntegers(orders, order, call, "order");
        ReadIntegers(points, n, call, "n");
        knots.Read(knot, Named(call, "knot"));
        mins.Read(min, Named(call, "min"));
        maxs.Read(max, Named(call, "max"));
        us.Read(u, Named(call, "u"));
        vs.Read(v, Named(call, "v"));
        ws.Read(w, Named(call, "w"));
        const long long total = RequireCounts(curves, call, "ncurves");
        const long long orderSum = RequireCounts(orders, call, "order");
        const long long pointCount = RequireCounts(points, call, "n");
        RequireLength(orders.Size(), total, call, "order", "the sum of ncurves");
        RequireLength(points.Size(), total, call, "n", "the sum of ncurves");
        RequireLength(knots.Size(), orderSum + pointCount, call, "knot",
                      "order + n of every curve");
        RequireLength(mins.Size(), total, call, "min", "one per curve");
        RequireLength(maxs.Size(), total, call, "max", "one per curve");
        RequireLength(us.Size(), pointCount, call, "u", "the sum of n");
        RequireLength(vs.Size(), pointCount, call, "v", "the sum of n");
        RequireLength(ws.Size(), pointCount, call, "w", "the sum of n");
        WriteWith(self, call, [&](RibWriter& writer) {
          writer.TrimCurve(Count(curves.Size()), curves.Data(), orders.Data(), knots.Data(),
                           mins.Data(), maxs.Data(), points.Data(), us.Data(), vs.Data(),
                           ws.Data());
        });
      },
      py::arg("ncurves"), py::arg("order"), py::arg("knot"), py::arg("min"), py::arg("max"),
      py::arg("n"), py::arg("u"), py::arg("v"), py::arg("w"),
      "Writes TrimCurve: the curve count of each loop; per curve its order, knots (order + n), "
      "parameter range and point count n; and the u, v, w of every point.");
  ri.def(
      "NuPatch",
      [](Ri& self, RtInt nu, RtInt uorder, py::handle uknot, RtFloat umin, RtFloat umax, RtInt nv,
         RtInt vorder, py::handle vknot, RtFloat vmin, RtFloat vmax, py::handle params) {
        CallGuard guard(self);
        const char* call = "NuPatch";
        Values<RtFloat> uknots, vknots;
        uknots.Read(uknot, Named(call, "uknot"));
        RequireLength(uknots.Size(), static_cast<long long>(nu) + uorder, call, "uknot",
                      "nu + uorder");
        vknots.Read(vknot, Named(call, "vknot"));
        RequireLength(vknots.Size(), static_cast<long long>(nv) + vorder, call, "vknot",
                      "nv + vorder");
        RibWriter& w = self.Writer(call);
        ParamDict list(w, params, call, NuPatchClassCounts(nu, uorder, nv, vorder));
        w.NuPatchV(nu, uorder, uknots.Data(), umin, umax, nv, vorder, vknots.Data(), vmin, vmax,
                   list.Size(), list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("nu"), py::arg("uorder"), py::arg("uknot"), py::arg("umin"), py::arg("umax"),
      py::arg("nv"), py::arg("vorder"), py::arg("vknot"), py::arg("vmin"), py::arg("vmax"),
      py::arg("params") = py::none(),
      "Writes NuPatch with both directions' point counts, orders, knots (n + order each) and "
      "ranges, and the parameters. Elements per storage class: constant 1, uniform one per "
      "segment pair (nu - uorder + 1) * (nv - vorder + 1), varying (segments + 1) in each "
      "direction, vertex nu * nv, facevarying as varying.");
}

void DefineCurvesAndMeshes(py::class_<Ri>& ri) {
  ri.def(
      "Curves",
      [](Ri& self, const std::string& type, py::handle nvertices, const std::string& wrap,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "Curves";
        Values<RtInt> counts;
        ReadIntegers(counts, nvertices, call, "nvertices");
        RibWriter& w = self.Writer(call);
        ParamDict list(w, params, call, nullptr);
        RequireCounts(counts, call, "nvertices");
        ClassCounts curveCounts;
        if (CurvesClassCounts(Token(type, call), Count(counts.Size()), counts.Data(),
                              Token(wrap, call), w.vStep,
                              &curveCounts) == CountStatus::stepBelowOne) {
          throw py::value_error("Curves: cubic curves need a v step above 0, not " +
                                std::to_string(w.vStep));
        }
        list.Check(curveCounts);
        w.CurvesV(Token(type, call), Count(counts.Size()), counts.Data(), Token(wrap, call),
                  list.Size(), list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("type"), py::arg("nvertices"), py::arg("wrap"), py::arg("params") = py::none(),
      "Writes Curves with the type (LINEAR or CUBIC), the vertex count of each curve, the wrap "
      "and the parameters. Elements per storage class: constant 1, uniform one per curve, "
      "varying one per segment end, vertex the sum of nvertices, facevarying as varying. "
      "Cubic curves count segments with the basis's v step.");
  ri.def(
      "Points",
      [](Ri& self, RtInt npoints, py::handle params) {
        CallGuard guard(self);
        if (npoints < 0) throw py::value_error("Points: npoints is negative");
        RibWriter& w = self.Writer("Points");
        ParamDict list(w, params, "Points", PointsClassCounts(npoints));
        w.PointsV(npoints, list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Points");
      },
      py::arg("npoints"), py::arg("params") = py::none(),
      "Writes Points and the parameters. Elements per storage class: constant 1, uniform 1, "
      "varying, vertex and facevarying npoints.");
  ri.def(
      "SubdivisionMesh",
      [](Ri& self, const std::string& scheme, py::handle nvertices, py::handle vertices,
         py::handle tags, py::handle nargs, py::handle intargs, py::handle floatargs,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "SubdivisionMesh";
        Values<RtInt> counts, indices, argumentCounts, integers;
        Values<RtFloat> floats;
        Strings tagNames;
        ReadIntegers(counts, nvertices, call, "nvertices");
        ReadIntegers(indices, vertices, call, "vertices");
        tagNames.Read(tags, Named(call, "tags"));
        ReadIntegers(argumentCounts, nargs, call, "nargs");
        ReadIntegers(integers, intargs, call, "intargs");
        floats.Read(floatargs, Named(call, "floatargs"));
        RibWriter& w = self.Writer(call);
        ParamDict list(w, params, call, nullptr);
        const long long corners = RequireCounts(counts, call, "nvertices");
        RequireIndices(indices, corners, call);
        RequireCounts(argumentCounts, call, "nargs");
        RequireLength(argumentCounts.Size(), 2LL * static_cast<long long>(tagNames.Size()), call,
                      "nargs", "two per tag");
        long long integerCount = 0, floatCount = 0;
        for (size_t i = 0; i + 1 < argumentCounts.Size(); i += 2) {
          integerCount += argumentCounts.Data()[i];
          floatCount += argumentCounts.Data()[i + 1];
        }
        RequireLength(integers.Size(), integerCount, call, "intargs",
                      "the integer counts of nargs");
        RequireLength(floats.Size(), floatCount, call, "floatargs", "the float counts of nargs");
        // Worked out once, for the check and the writer.
        const ClassCounts classes =
            SubdivisionMeshClassCounts(Count(counts.Size()), counts.Data(), indices.Data());
        list.Check(classes);
        w.SubdivisionMeshCounted(classes, Token(scheme, call), Count(counts.Size()), counts.Data(),
                                 indices.Data(), Count(tagNames.Size()), tagNames.Data(),
                                 argumentCounts.Data(), integers.Data(), floats.Data(), list.Size(),
                                 list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("scheme"), py::arg("nvertices"), py::arg("vertices"), py::arg("tags") = py::tuple(),
      py::arg("nargs") = py::tuple(), py::arg("intargs") = py::tuple(),
      py::arg("floatargs") = py::tuple(), py::arg("params") = py::none(),
      "Writes SubdivisionMesh: the scheme, the vertex count of each face, the vertex indices, "
      "the tags with two argument counts each (integers, floats) and their arguments, and the "
      "parameters. Elements per storage class: constant 1, uniform one per face, varying and "
      "vertex one per point, facevarying one per face corner (the sum of nvertices).");
  ri.def(
      "Blobby",
      [](Ri& self, RtInt nleaf, py::handle code, py::handle flt, py::handle str,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "Blobby";
        Values<RtInt> codes;
        Values<RtFloat> floats;
        Strings strings;
        ReadIntegers(codes, code, call, "code");
        floats.Read(flt, Named(call, "flt"));
        strings.Read(str, Named(call, "str"));
        RibWriter& w = self.Writer(call);
        ParamDict list(w, params, call, BlobbyClassCounts(nleaf));
        w.BlobbyV(nleaf, Count(codes.Size()), codes.Data(), Count(floats.Size()), floats.Data(),
                  Count(strings.Size()), strings.Data(), list.Size(), list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("nleaf"), py::arg("code"), py::arg("flt"), py::arg("str"),
      py::arg("params") = py::none(),
      "Writes Blobby with the leaf count, the code, float and string arrays, and the "
      "parameters. Elements per storage class: constant 1, uniform, varying, vertex and "
      "facevarying nleaf.");
}

struct StandardProcedural {
  const char* name;
  RtProcSubdivFunc function;
  size_t strings;
  PyObject* object;
};
StandardProcedural standardProcedurals[] = {
    {"ProcDelayedReadArchive", RiProcDelayedReadArchive, 1, nullptr},
    {"ProcRunProgram", RiProcRunProgram, 2, nullptr},
    {"ProcDynamicLoad", RiProcDynamicLoad, 2, nullptr},
};

void DefineObjects(py::module_& module, py::class_<Ri>& ri) {
  for (StandardProcedural& standard : standardProcedurals) {
    module.def(
        standard.name, [](py::handle, RtFloat) {}, py::arg("data"), py::arg("detail"),
        "A standard procedural: Procedural writes it by name. Calling it does nothing, as the "
        "RIB stream leaves the procedural to the renderer.");
    standard.object = module.attr(standard.name).ptr();
  }
  ri.def(
      "Procedural",
      [](Ri& self, py::handle data, py::handle bound, py::handle subdivfunc, py::handle freefunc) {
        CallGuard guard(self);
        const char* call = "Procedural";
        const StandardProcedural* procedural = nullptr;
        for (const StandardProcedural& standard : standardProcedurals) {
          if (subdivfunc.ptr() == standard.object) procedural = &standard;
        }
        if (procedural == nullptr) {
          throw py::value_error(
              "Procedural: only ProcDelayedReadArchive, ProcRunProgram and ProcDynamicLoad can "
              "be written");
        }
        if (!freefunc.is_none() && !PyCallable_Check(freefunc.ptr())) {
          throw py::type_error("Procedural: freefunc must be callable or None");
        }
        Strings strings;
        strings.Read(data, Named(call, "data"));
        RequireLength(strings.Size(), static_cast<long long>(procedural->strings), call, "data",
                      procedural->name);
        Values<RtFloat> box;
        ReadExactly(box, bound, 6, call, "bound");
        WriteWith(self, call, [&](RibWriter& w) {
          w.Procedural(strings.Data(), box.Data(), procedural->function, nullptr);
        });
      },
      py::arg("data"), py::arg("bound"), py::arg("subdivfunc"), py::arg("freefunc") = py::none(),
      "Writes Procedural with the standard procedural's name, its strings (one for "
      "ProcDelayedReadArchive, two for the others) and the 6 values of the bound. Neither "
      "function is called.");
  ri.def(
      "Geometry",
      [](Ri& self, const std::string& type, py::handle params) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("Geometry");
        ParamDict list(w, params, "Geometry");
        w.GeometryV(Token(type, "Geometry"), list.Size(), list.Tokens(), list.Values());
        self.CheckStream("Geometry");
      },
      py::arg("type"), py::arg("params") = py::none(),
      "Writes Geometry with the type and the parameters, each with its declared number of "
      "values (one element of every storage class).");
  ri.def(
      "SolidBegin",
      [](Ri& self, const std::string& operation) {
        CallGuard guard(self);
        WriteWith(self, "SolidBegin",
                  [&](RibWriter& w) { w.SolidBegin(Token(operation, "SolidBegin")); });
      },
      py::arg("operation"),
      "Writes SolidBegin with the operation (PRIMITIVE, UNION, INTERSECTION, DIFFERENCE).");
  ri.def(
      "SolidEnd",
      [](Ri& self) {
        CallGuard guard(self);
        WriteWith(self, "SolidEnd", [&](RibWriter& w) { w.SolidEnd(); });
      },
      "Writes SolidEnd.");
  ri.def(
      "ObjectBegin",
      [](Ri& self) {
        CallGuard guard(self);
        RibWriter& w = self.Writer("ObjectBegin");
        RtObjectHandle handle = w.ObjectBegin();
        self.CheckStream("ObjectBegin");
        return ObjectHandle{static_cast<RtInt>(reinterpret_cast<intptr_t>(handle))};
      },
      "Writes ObjectBegin with a new handle and returns it; handles count from 1 in each "
      "context.");
  ri.def(
      "ObjectEnd",
      [](Ri& self) {
        CallGuard guard(self);
        WriteWith(self, "ObjectEnd", [&](RibWriter& w) { w.ObjectEnd(); });
      },
      "Writes ObjectEnd.");
  ri.def(
      "ObjectInstance",
      [](Ri& self, const ObjectHandle& handle) {
        CallGuard guard(self);
        WriteWith(self, "ObjectInstance", [&](RibWriter& w) {
          w.ObjectInstance(reinterpret_cast<RtObjectHandle>(static_cast<intptr_t>(handle.number)));
        });
      },
      py::arg("handle"), "Writes ObjectInstance with the number of a handle ObjectBegin returned.");
}

// The parameter list of a call that writes none: only its being a dict is
// checked, and the writer is handed an empty list.
struct IgnoredList {
  IgnoredList(py::handle params, const char* call) {
    if (!params.is_none() && !PyDict_Check(params.ptr())) {
      throw py::type_error(std::string(call) + ": the parameter list must be a dict");
    }
  }
  RtInt Size() const { return 0; }
  RtToken* Tokens() { return nullptr; }
  RtPointer* Values() { return nullptr; }
};

void DefineTextures(py::class_<Ri>& ri) {
  const char* listNote =
      " The parameters (a dict) are accepted and not written, as a RIB stream cannot make "
      "textures.";
  ri.def(
      "MakeTexture",
      [](Ri& self, const std::string& picture, const std::string& texture, const std::string& swrap,
         const std::string& twrap, py::handle filter, RtFloat swidth, RtFloat twidth,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "MakeTexture";
        RtFilterFunc function = FilterOf(filter, call);
        RibWriter& w = self.Writer(call);
        IgnoredList list(params, call);
        w.MakeTextureV(Token(picture, call), Token(texture, call), Token(swrap, call),
                       Token(twrap, call), function, swidth, twidth, list.Size(), list.Tokens(),
                       list.Values());
        self.CheckStream(call);
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("swrap"), py::arg("twrap"),
      py::arg("filterfunc"), py::arg("swidth"), py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeTexture with the names, wraps, the filter's name and widths.") +
          listNote));
  ri.def(
      "MakeLatLongEnvironment",
      [](Ri& self, const std::string& picture, const std::string& texture, py::handle filter,
         RtFloat swidth, RtFloat twidth, py::handle params) {
        CallGuard guard(self);
        const char* call = "MakeLatLongEnvironment";
        RtFilterFunc function = FilterOf(filter, call);
        RibWriter& w = self.Writer(call);
        IgnoredList list(params, call);
        w.MakeLatLongEnvironmentV(Token(picture, call), Token(texture, call), function, swidth,
                                  twidth, list.Size(), list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("filterfunc"), py::arg("swidth"),
      py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeLatLongEnvironment with the names, the filter's name and "
                      "widths.") +
          listNote));
  ri.def(
      "MakeCubeFaceEnvironment",
      [](Ri& self, const std::string& px, const std::string& nx, const std::string& py_,
         const std::string& ny, const std::string& pz, const std::string& nz,
         const std::string& texture, RtFloat fov, py::handle filter, RtFloat swidth, RtFloat twidth,
         py::handle params) {
        CallGuard guard(self);
        const char* call = "MakeCubeFaceEnvironment";
        RtFilterFunc function = FilterOf(filter, call);
        RibWriter& w = self.Writer(call);
        IgnoredList list(params, call);
        w.MakeCubeFaceEnvironmentV(Token(px, call), Token(nx, call), Token(py_, call),
                                   Token(ny, call), Token(pz, call), Token(nz, call),
                                   Token(texture, call), fov, function, swidth, twidth, list.Size(),
                                   list.Tokens(), list.Values());
        self.CheckStream(call);
      },
      py::arg("px"), py::arg("nx"), py::arg("py"), py::arg("ny"), py::arg("pz"), py::arg("nz"),
      py::arg("texturename"), py::arg("fov"), py::arg("filterfunc"), py::arg("swidth"),
      py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeCubeFaceEnvironment with the six face names, the texture name, "
                      "the field of view, the filter's name and widths.") +
          listNote));
  ri.def(
      "MakeShadow",
      [](Ri& self, const std::string& picture, const std::string& texture, py::handle params) {
        CallGuard guard(self);
        const char* call = "MakeShadow";
        RibWriter& w = self.Writer(call);
        IgnoredList list(params, call);
        w.MakeShadowV(Token(picture, call), Token(texture, call), list.Size(), list.Tokens(),
                      list.Values());
        self.CheckStream(call);
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeShadow with the two names.") + listNote));
}

}  // namespace

void DefineGeometry(py::module_& module, py::class_<Ri>& ri) {
  DefineQuadrics(ri);
  DefinePolygons(ri);
  DefinePatches(ri);
  DefineCurvesAndMeshes(ri);
  DefineObjects(module, ri);
  DefineTextures(ri);
}

}  // namespace python
}  // namespace quastor
