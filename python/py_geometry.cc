// The Ri methods for geometry: quadrics, polygons, bases and patches,
// curves, points, subdivision meshes, blobbies, procedurals, solids,
// retained objects and texture making. Every array argument is checked
// against the counts the writer reads from it before anything is written.
#include <pybind11/pybind11.h>

#include <deque>     // the docstrings made at run time

#include "python/py_ri.h"
#include "symtab/class_counts.h"

namespace quastor {
namespace python {
namespace {

// Builds the subject of an error message: Named("Curves", "nvertices") gives "Curves: nvertices".
// The helpers below take the call's name as plain text, so they also work where no Call object is
// at hand, as in RequireBlobby.
std::string Named(const char* call, const char* what) { return std::string(call) + ": " + what; }

// Integers of an array argument.
void ReadIntegers(Values<RtInt>& values, py::handle object, const char* call, const char* what) {
  values.Read(object, Named(call, what));
  // The writer takes array lengths as RtInt, so a longer array could not be described to it. Count
  // would refuse the same size later, but its message cannot say which argument was too long.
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
  // Finds the first negative entry and the sum in one call. For the counts 4, 3 the sum is 7 and
  // firstNegative is below 0; for 4, -1, 3 firstNegative is 1 and the message quotes the value -1.
  // A zero count passes, and so does an empty array.
  const CheckedCounts checked = CheckCounts(values.Data(), values.Size());
  if (checked.firstNegative >= 0) {
    throw py::value_error(Named(call, what) + " holds the negative count " +
                          std::to_string(values.Data()[checked.firstNegative]));
  }
  return checked.sum;
}

// Demands an exact length: a short array would let the writer read past its end, and a long one
// would hold values nothing accounts for. The text in because tells the caller where the number
// comes from, as in "PointsPolygons: vertices takes 7 values (the sum of nvertices), given 6".
void RequireLength(size_t given, long long expected, const char* call, const char* what,
                   const char* because) {
  // Compared as signed 64-bit numbers because expected may be a sum of counts larger than an RtInt
  // can hold.
  if (static_cast<long long>(given) != expected) {
    throw py::value_error(Named(call, what) + " takes " + std::to_string(expected) + " values (" +
                          because + "), given " + std::to_string(given));
  }
}

// The length of an array argument as the count the writer takes.
RtInt Count(size_t size) {
  // Integer arrays have met this limit in ReadIntegers already. String and float arrays do not
  // pass through there, so for them the test here is what keeps the cast from cutting the size
  // short.
  if (size > static_cast<size_t>(INT32_MAX)) {
    throw py::value_error("an array argument holds more than 2147483647 values");
  }
  return static_cast<RtInt>(size);
}

// Vertex indices, as many as the vertex counts add up to (corners, the sum
// RequireCounts returned for them). They are written as given; the points
// they count are those up to the largest index.
void RequireIndices(const Values<RtInt>& indices, long long corners, const char* call) {
  // The writer and the class count functions receive the indices as a bare pointer and learn how
  // many there are from the vertex counts. This check therefore has to come before either of them
  // is given the pointer.
  RequireLength(indices.Size(), corners, call, "vertices", "the sum of nvertices");
}

// Joined to the end of each quadric's own text, hence the leading space. The numbers describe what
// QuadricClassCounts allows, so the two have to change together.
const char* quadricDoc =
    " Elements per storage class (an element holds the type's values, 3 for a point): "
    "constant 1, uniform 1, varying 4, vertex 4, facevarying 4.";

// A docstring put together at run time, kept for the life of the module.
const char* Doc(const std::string& text) {
  // A deque keeps its elements where they are when one is added at the end. In a vector, growth
  // could move the strings and leave the c_str() pointers handed out earlier dangling. The static
  // keeps the texts until the program ends.
  static std::deque<std::string> docs;
  docs.push_back(text);
  return docs.back().c_str();
}

// A quadric: its numbers, then a parameter list of a quadric's counts.
template <typename Write>
void WriteQuadric(Call& call, ParamList params, Write write) {
  // The list is read and checked here, before call.Write, so a wrong parameter raises while
  // nothing of the request has been written. A quadric's counts are fixed, so they can be given at
  // construction; calls whose counts come from arrays pass nullptr and call Check later.
  ParamDict list(call.Writer(), params, call.name, QuadricClassCounts());
  // The second argument is the number of values the request carries in its parameters. Calls with
  // large arrays of their own add those, as TrimCurve and Blobby do.
  call.Write([&](RibWriter& w) { write(w, list); }, list.ValueCount());
}

// The seven quadrics share one pattern: the numbers arrive already converted, and WriteQuadric
// reads the parameter list and runs the inner lambda with it. The Call& has no py::arg, as it
// comes from DefineCall and not from Python. The py::arg names must follow the order of the
// lambda's other parameters, or a keyword argument would land in the wrong number.
void DefineQuadrics(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Cone",
      [](Call& call, Real height, Real radius, Real thetamax, ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.ConeV(height, radius, thetamax, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("height"), py::arg("radius"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Cone height radius thetamax and the parameters.") + quadricDoc));
  DefineCall(
      ri, "Cylinder",
      [](Call& call, Real radius, Real zmin, Real zmax, Real thetamax, ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.CylinderV(radius, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("radius"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Cylinder radius zmin zmax thetamax and the parameters.") +
          quadricDoc));
  DefineCall(
      ri, "Disk",
      [](Call& call, Real height, Real radius, Real thetamax, ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.DiskV(height, radius, thetamax, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("height"), py::arg("radius"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Disk height radius thetamax and the parameters.") + quadricDoc));
  DefineCall(
      ri, "Hyperboloid",
      [](Call& call, FloatArray point1, FloatArray point2, Real thetamax, ParamList params) {
        Values<RtFloat> p1, p2;
        // The writer takes both points as bare pointers, so exactly 3 values each must be settled
        // first. p1 and p2 live in this outer lambda because the inner one refers to them while it
        // writes.
        ReadExactly(p1, point1, 3, call.name, "point1");
        ReadExactly(p2, point2, 3, call.name, "point2");
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.HyperboloidV(p1.Data(), p2.Data(), thetamax, list.Size(), list.Tokens(),
                         list.Values());
        });
      },
      py::arg("point1"), py::arg("point2"), py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Hyperboloid with the two points (3 values each), thetamax and the "
                      "parameters.") +
          quadricDoc));
  DefineCall(
      ri, "Paraboloid",
      [](Call& call, Real rmax, Real zmin, Real zmax, Real thetamax, ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.ParaboloidV(rmax, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("rmax"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Paraboloid rmax zmin zmax thetamax and the parameters.") +
          quadricDoc));
  DefineCall(
      ri, "Sphere",
      [](Call& call, Real radius, Real zmin, Real zmax, Real thetamax, ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.SphereV(radius, zmin, zmax, thetamax, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("radius"), py::arg("zmin"), py::arg("zmax"), py::arg("thetamax"),
      py::arg("params") = py::none(),
      Doc(std::string("Writes Sphere radius zmin zmax thetamax and the parameters.") + quadricDoc));
  DefineCall(
      ri, "Torus",
      [](Call& call, Real majorradius, Real minorradius, Real phimin, Real phimax, Real thetamax,
         ParamList params) {
        WriteQuadric(call, params, [&](RibWriter& w, ParamDict& list) {
          w.TorusV(majorradius, minorradius, phimin, phimax, thetamax, list.Size(), list.Tokens(),
                   list.Values());
        });
      },
      py::arg("majorradius"), py::arg("minorradius"), py::arg("phimin"), py::arg("phimax"),
      py::arg("thetamax"), py::arg("params") = py::none(),
      Doc(std::string("Writes Torus with its five numbers and the parameters.") + quadricDoc));
}

void DefinePolygon(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Polygon",
      [](Call& call, RtInt nvertices, ParamList params) {
        // A negative count would give negative class counts to check the parameters against. Zero
        // is let through. With nvertices 4, a "P" of 3 floats per vertex must hold 4 * 3 = 12
        // values.
        if (nvertices < 0) throw py::value_error("Polygon: nvertices is negative");
        ParamDict list(call.Writer(), params, call.name, PolygonClassCounts(nvertices));
        call.Write(
            [&](RibWriter& w) { w.PolygonV(nvertices, list.Size(), list.Tokens(), list.Values()); },
            list.ValueCount());
      },
      py::arg("nvertices"), py::arg("params") = py::none(),
      "Writes Polygon and the parameters. Elements per storage class: constant 1, uniform 1, "
      "varying nvertices, vertex nvertices, facevarying nvertices.");
  DefineCall(
      ri, "GeneralPolygon",
      [](Call& call, IntArray nvertices, ParamList params) {
        Values<RtInt> counts;
        ReadIntegers(counts, nvertices, call.name, "nvertices");
        // With nullptr the list is read but its lengths are not yet compared with anything. The
        // counts depend on nvertices, which may be relied on only after the list's values have
        // been read, since reading them can run Python code.
        ParamDict list(call.Writer(), params, call.name, nullptr);
        // Own stands after the last read and before the first check, so that the counts checked
        // here are the same ones that list.Check and the writer work from. Moving it above the
        // ParamDict would defeat that order.
        counts.Own();
        // Called for its refusal of negative entries; the sum is not needed, as
        // GeneralPolygonClassCounts gets the counts themselves. For an outline of 4 and a hole of
        // 3, vertex data needs 7 elements.
        RequireCounts(counts, "GeneralPolygon", "nvertices");
        list.Check(GeneralPolygonClassCounts(Count(counts.Size()), counts.Data()));
        call.Write(
            [&](RibWriter& w) {
              w.GeneralPolygonV(Count(counts.Size()), counts.Data(), list.Size(), list.Tokens(),
                                list.Values());
            },
            list.ValueCount());
      },
      py::arg("nvertices"), py::arg("params") = py::none(),
      "Writes GeneralPolygon with the vertex count of each loop (the outline first, then the "
      "holes) and the parameters. Elements per storage class: constant 1, uniform 1, varying, "
      "vertex and facevarying the sum of nvertices.");
}

// The class counts of a mesh of polygons whose indices are corners long: no
// index, no point (the largest index + 1 of no indices is no point).
ClassCounts WithoutIndices(ClassCounts counts, long long corners) {
  // Only the point classes change. A mesh with nvertices 0, 0 and no indices still has two
  // polygons, so uniform stays 2, while a vertex parameter such as "P" must then be empty.
  if (corners == 0) {
    counts.vertex = 0;
    counts.varying = 0;
  }
  return counts;
}

// Both calls read every array and the parameter list first, then check the counts from the
// outermost array inwards, and then derive the class counts. Each check makes the next one
// meaningful: a sum tells how long the following array must be.
void DefinePointsPolygons(py::class_<Ri>& ri) {
  DefineCall(
      ri, "PointsPolygons",
      [](Call& call, IntArray nvertices, IntArray vertices, ParamList params) {
        Values<RtInt> counts, indices;
        ReadIntegers(counts, nvertices, call.name, "nvertices");
        ReadIntegers(indices, vertices, call.name, "vertices");
        ParamDict list(call.Writer(), params, call.name, nullptr);
        counts.Own();
        // For nvertices 4, 3 corners is 7, so vertices must hold 7 indices. With 0 1 2 3 3 2 4 the
        // largest index is 4, which makes 5 points: "P" takes 15 floats, a uniform float 2 values
        // and a facevarying float 7.
        const long long corners = RequireCounts(counts, "PointsPolygons", "nvertices");
        RequireIndices(indices, corners, "PointsPolygons");
        // Worked out once, for the check and the writer.
        const ClassCounts classes = WithoutIndices(
            PointsPolygonsClassCounts(Count(counts.Size()), counts.Data(), indices.Data()),
            corners);
        // The same classes go to the check and to PointsPolygonsCounted, so the lengths checked
        // are the lengths written, and the indices need not be searched for their largest value a
        // second time.
        list.Check(classes);
        call.Write(
            [&](RibWriter& w) {
              w.PointsPolygonsCounted(classes, Count(counts.Size()), counts.Data(),
                                      indices.Data(), list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("nvertices"), py::arg("vertices"), py::arg("params") = py::none(),
      "Writes PointsPolygons: the vertex count of each polygon, their vertex indices (as many as "
      "the counts add up to) and the parameters. Elements per storage class: constant 1, "
      "uniform one per polygon, varying and vertex one per point (the largest index + 1), "
      "facevarying one per face corner (the sum of nvertices). numpy float32 and int32 arrays "
      "are read in place.");
  DefineCall(
      ri, "PointsGeneralPolygons",
      [](Call& call, IntArray nloops, IntArray nvertices, IntArray vertices, ParamList params) {
        const char* name = call.name;
        Values<RtInt> loops, counts, indices;
        ReadIntegers(loops, nloops, name, "nloops");
        ReadIntegers(counts, nvertices, name, "nvertices");
        ReadIntegers(indices, vertices, name, "vertices");
        ParamDict list(call.Writer(), params, name, nullptr);
        // Both count arrays are made the call's own before either is checked, because the checks
        // below relate one to the other: the sum of loops gives the length of counts.
        loops.Own();
        counts.Own();
        // With nloops 1, 2 there are 2 polygons and 3 loops, so nvertices needs 3 entries. If
        // those are 4, 4, 3, vertices needs 11 indices and facevarying data 11 elements, while
        // uniform data has 2, one per polygon and not per loop.
        const long long loopCount = RequireCounts(loops, name, "nloops");
        const long long corners = RequireCounts(counts, name, "nvertices");
        // Must precede the class counts: PointsGeneralPolygonsClassCounts is told only the number
        // of polygons and gets the other arrays without their lengths.
        RequireLength(counts.Size(), loopCount, name, "nvertices", "the sum of nloops");
        RequireIndices(indices, corners, name);
        // Worked out once, for the check and the writer.
        const ClassCounts classes = WithoutIndices(
            PointsGeneralPolygonsClassCounts(Count(loops.Size()), loops.Data(), counts.Data(),
                                             indices.Data()),
            corners);
        list.Check(classes);
        call.Write(
            [&](RibWriter& w) {
              w.PointsGeneralPolygonsCounted(classes, Count(loops.Size()), loops.Data(),
                                             counts.Data(), indices.Data(), list.Size(),
                                             list.Tokens(), list.Values());
            },
            list.ValueCount());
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
  // The result points either at one of the binding's own matrices or into values, so the caller
  // must keep values alive for as long as it uses the pointer. Both str and bytes count as a name;
  // for a name, values stays unused.
  if (PyUnicode_Check(basis.ptr()) || PyBytes_Check(basis.ptr())) {
    std::string name = TextOf(basis, std::string("Basis: ") + what);
    if (name == "bezier") return RiBezierBasis;
    if (name == "b-spline") return RiBSplineBasis;
    if (name == "catmull-rom") return RiCatmullRomBasis;
    if (name == "hermite") return RiHermiteBasis;
    if (name == "power") return RiPowerBasis;
    // The comparison above is exact, so "Bezier" or "bspline" ends up here. A text is not tried as
    // numbers.
    throw py::value_error(std::string("Basis: ") + what + " \"" + name +
                          "\" is no standard basis (bezier, b-spline, catmull-rom, hermite, "
                          "power)");
  }
  ReadExactly(values, basis, 16, "Basis", what);
  // Views the 16 numbers as four rows of four without copying: value 5 of the flat array, counted
  // from 0, becomes element [1][1].
  return reinterpret_cast<RtFloat(*)[4]>(values.Data());
}

// Defines the basis and the two patch calls that go with it. Patch has counts that follow from its
// type alone, whereas PatchMesh also depends on the steps the writer holds when it is called.
void DefineBasisAndPatches(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Basis",
      [](Call& call, BasisArg ubasis, RtInt ustep, BasisArg vbasis, RtInt vstep) {
        // One store per direction: if u and v shared one, reading the second matrix could
        // overwrite the numbers the first pointer refers to.
        Values<RtFloat> uValues, vValues;
        auto u = BasisOf(ubasis, uValues, "ubasis");
        auto v = BasisOf(vbasis, vValues, "vbasis");
        // The steps are passed on without a check here. PatchMesh and Curves refuse a step below 1
        // themselves, at the point where a cubic type has to divide by it.
        call.Write([&](RibWriter& w) { w.Basis(u, ustep, v, vstep); });
      },
      py::arg("ubasis"), py::arg("ustep"), py::arg("vbasis"), py::arg("vstep"),
      "Writes Basis: a standard basis (BEZIERBASIS, BSPLINEBASIS, CATMULLROMBASIS, "
      "HERMITEBASIS, POWERBASIS) by its name, any other as its 16 values; and the steps.");
  DefineCall(
      ri, "Patch",
      [](Call& call, const std::string& type, ParamList params) {
        // The type decides the vertex count. A "P" of 3 floats needs 12 values for a bilinear
        // patch and 48 for a bicubic one, while varying data has 4 elements in both.
        ParamDict list(call.Writer(), params, call.name,
                       PatchClassCounts(Token(type, call.name)));
        call.Write(
            [&](RibWriter& w) {
              w.PatchV(Token(type, call.name), list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("type"), py::arg("params") = py::none(),
      "Writes Patch with the type (BILINEAR or BICUBIC) and the parameters. Elements per "
      "storage class: constant 1, uniform 1, varying 4, vertex 4 (bilinear) or 16 (bicubic), "
      "facevarying 4.");
  DefineCall(
      ri, "PatchMesh",
      [](Call& call, const std::string& type, RtInt nu, const std::string& uwrap, RtInt nv,
         const std::string& vwrap, ParamList params) {
        const char* name = call.name;
        RibWriter& w = call.Writer();
        ClassCounts counts;
        // The steps come from the writer's present state, so the Basis meant for a mesh has to be
        // called before it. For a bicubic, nonperiodic mesh with nu 7, nv 4 and steps of 3 there
        // are 2 by 1 patches: uniform 2, varying 3 * 2 = 6, vertex 7 * 4 = 28.
        CountStatus status = PatchMeshClassCounts(Token(type, name), nu, Token(uwrap, name), nv,
                                                  Token(vwrap, name), w.basisSteps.U(), w.basisSteps.V(), &counts);
        // Tested before counts is used, since with this status there is no rule to count by. The
        // message repeats the type as the caller gave it.
        if (status == CountStatus::unknownType) {
          throw py::value_error("PatchMesh: the type is \"bilinear\" or \"bicubic\", not \"" +
                                type + "\"");
        }
        // The number of bicubic patches is found by dividing by the step, so 0 has no answer and a
        // negative step no meaning. Both steps are named, as either may be the wrong one.
        if (status == CountStatus::stepBelowOne) {
          throw py::value_error("PatchMesh: a bicubic mesh needs basis steps above 0, not " +
                                std::to_string(w.basisSteps.U()) + " and " +
                                std::to_string(w.basisSteps.V()));
        }
        // The counts follow from numbers and names alone, so they are complete before the list is
        // read and can be checked as it is built, without a later Check.
        ParamDict list(w, params, name, counts);
        call.Write(
            [&](RibWriter& writer) {
              writer.PatchMeshV(Token(type, name), nu, Token(uwrap, name), nv, Token(vwrap, name),
                                list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("type"), py::arg("nu"), py::arg("uwrap"), py::arg("nv"), py::arg("vwrap"),
      py::arg("params") = py::none(),
      "Writes PatchMesh with the type, the point counts and wraps (PERIODIC or NONPERIODIC) and "
      "the parameters. Elements per storage class: constant 1, uniform one per patch, varying "
      "one per patch corner (shared), vertex nu * nv, facevarying as varying. Bicubic meshes "
      "count patches with the basis steps.");
}

// The nine arrays describe each other: ncurves gives the number of curves, order and n have one
// entry per curve, and their sums give the lengths of the rest. The writer gets only the loop
// count and bare pointers, so each length has to be proved here.
void DefineTrimCurve(py::class_<Ri>& ri) {
  DefineCall(
      ri, "TrimCurve",
      [](Call& call, IntArray ncurves, IntArray order, FloatArray knot, FloatArray min,
         FloatArray max, IntArray n, FloatArray u, FloatArray v, FloatArray w) {
        const char* name = call.name;
        Values<RtInt> curves, orders, points;
        Values<RtFloat> knots, mins, maxs, us, vs, ws;
        ReadIntegers(curves, ncurves, name, "ncurves");
        ReadIntegers(orders, order, name, "order");
        ReadIntegers(points, n, name, "n");
        knots.Read(knot, call.Named("knot"));
        mins.Read(min, call.Named("min"));
        maxs.Read(max, call.Named("max"));
        us.Read(u, call.Named("u"));
        vs.Read(v, call.Named("v"));
        ws.Read(w, call.Named("w"));
        // The three integer arrays decide the lengths of the others, so these are the ones made
        // the call's own, after the last of the nine has been read.
        curves.Own();
        orders.Own();
        points.Own();
        // Take one loop of two curves: ncurves 2, order 3, 2 and n 4, 2. Then total is 2, orderSum
        // 5 and pointCount 6, so knot needs 11 values, min and max 2 each, and u, v and w 6 each.
        const long long total = RequireCounts(curves, name, "ncurves");
        const long long orderSum = RequireCounts(orders, name, "order");
        const long long pointCount = RequireCounts(points, name, "n");
        // The lengths of order and n are checked before knot, because their sums mean the knots of
        // all curves only if there is one entry for each curve.
        RequireLength(orders.Size(), total, name, "order", "the sum of ncurves");
        RequireLength(points.Size(), total, name, "n", "the sum of ncurves");
        // A curve has order + n knots, and over all curves that adds up to the two sums. Each sum
        // is below 2^62, so adding them stays within 64 bits. Only the total is compared, as the
        // array does not mark where one curve's knots end.
        RequireLength(knots.Size(), orderSum + pointCount, name, "knot",
                      "order + n of every curve");
        RequireLength(mins.Size(), total, name, "min", "one per curve");
        RequireLength(maxs.Size(), total, name, "max", "one per curve");
        RequireLength(us.Size(), pointCount, name, "u", "the sum of n");
        RequireLength(vs.Size(), pointCount, name, "v", "the sum of n");
        RequireLength(ws.Size(), pointCount, name, "w", "the sum of n");
        call.Write(
            [&](RibWriter& writer) {
              // Only Count(curves.Size()) is passed as a length; the extents of the other arrays
              // follow from the contents of curves, orders and points.
              writer.TrimCurve(Count(curves.Size()), curves.Data(), orders.Data(), knots.Data(),
                               mins.Data(), maxs.Data(), points.Data(), us.Data(), vs.Data(),
                               ws.Data());
            },
            knots.Size() + 3 * us.Size());
      },
      py::arg("ncurves"), py::arg("order"), py::arg("knot"), py::arg("min"), py::arg("max"),
      py::arg("n"), py::arg("u"), py::arg("v"), py::arg("w"),
      "Writes TrimCurve: the curve count of each loop; per curve its order, knots (order + n), "
      "parameter range and point count n; and the u, v, w of every point.");
}

// A direction of a NURBS patch: an order of at least 1 and at least as many
// control points as the order, so that it has a segment and its knots a
// count (n + order) that is no less than 2.
void RequireNurbsDirection(RtInt n, RtInt order, const char* nName, const char* orderName) {
  // The order is tested first, so that passing the second test also proves n to be at least 1. For
  // nu 3 and uorder 4 the message reads "NuPatch: nu is 3; it must be at least uorder (4)". With 4
  // and 4, the least a cubic can have, there is 1 segment and there are 8 knots.
  if (order < 1) {
    throw py::value_error(std::string("NuPatch: ") + orderName + " is " + std::to_string(order) +
                          "; it must be at least 1");
  }
  if (n < order) {
    throw py::value_error(std::string("NuPatch: ") + nName + " is " + std::to_string(n) +
                          "; it must be at least " + orderName + " (" + std::to_string(order) +
                          ")");
  }
}

void DefineNuPatch(py::class_<Ri>& ri) {
  DefineCall(
      ri, "NuPatch",
      [](Call& call, RtInt nu, RtInt uorder, FloatArray uknot, Real umin, Real umax, RtInt nv,
         RtInt vorder, FloatArray vknot, Real vmin, Real vmax, ParamList params) {
        const char* name = call.name;
        // These need only the four integers, so they run before any array is read.
        // NuPatchClassCounts below relies on them, since n - order + 1 must be at least 1 for a
        // direction to have a segment.
        RequireNurbsDirection(nu, uorder, "nu", "uorder");
        RequireNurbsDirection(nv, vorder, "nv", "vorder");
        Values<RtFloat> uknots, vknots;
        uknots.Read(uknot, call.Named("uknot"));
        // The cast comes before the addition, so the sum is made in 64 bits. Two large RtInt
        // values added as they are could overflow.
        RequireLength(uknots.Size(), static_cast<long long>(nu) + uorder, name, "uknot",
                      "nu + uorder");
        vknots.Read(vknot, call.Named("vknot"));
        RequireLength(vknots.Size(), static_cast<long long>(nv) + vorder, name, "vknot",
                      "nv + vorder");
        // With nu 5, nv 4 and both orders 4 there are 2 by 1 segments: uniform 2, varying 3 * 2 =
        // 6, vertex 5 * 4 = 20. The knots are then 9 and 8 values long.
        ParamDict list(call.Writer(), params, name, NuPatchClassCounts(nu, uorder, nv, vorder));
        call.Write(
            [&](RibWriter& w) {
              w.NuPatchV(nu, uorder, uknots.Data(), umin, umax, nv, vorder, vknots.Data(), vmin,
                         vmax, list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("nu"), py::arg("uorder"), py::arg("uknot"), py::arg("umin"), py::arg("umax"),
      py::arg("nv"), py::arg("vorder"), py::arg("vknot"), py::arg("vmin"), py::arg("vmax"),
      py::arg("params") = py::none(),
      "Writes NuPatch with both directions' point counts, orders, knots (n + order each) and "
      "ranges, and the parameters. Elements per storage class: constant 1, uniform one per "
      "segment pair (nu - uorder + 1) * (nv - vorder + 1), varying (segments + 1) in each "
      "direction, vertex nu * nv, facevarying as varying. ValueError for an order below 1 or "
      "fewer points than the order.");
}

void DefineCurves(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Curves",
      [](Call& call, const std::string& type, IntArray nvertices, const std::string& wrap,
         ParamList params) {
        const char* name = call.name;
        Values<RtInt> counts;
        ReadIntegers(counts, nvertices, name, "nvertices");
        RibWriter& w = call.Writer();
        ParamDict list(w, params, name, nullptr);
        counts.Own();
        // Wanted only for its refusal of negative counts; CurvesClassCounts goes through the
        // entries itself, because the segments have to be counted curve by curve.
        RequireCounts(counts, name, "nvertices");
        ClassCounts curveCounts;
        // Curves run in one direction, so only the v step matters. Cubic, nonperiodic curves of 4
        // and 7 vertices with a step of 3 have 1 and 2 segments: uniform 2, varying 2 + 3 = 5,
        // vertex 11. The counts need the step the writer holds now, so Basis must come before
        // Curves.
        if (CurvesClassCounts(Token(type, name), Count(counts.Size()), counts.Data(),
                              Token(wrap, name), w.basisSteps.V(),
                              &curveCounts) == CountStatus::stepBelowOne) {
          throw py::value_error("Curves: cubic curves need a v step above 0, not " +
                                std::to_string(w.basisSteps.V()));
        }
        // The list was read without counts above; its lengths are compared here, once the counts
        // are known and before anything is written.
        list.Check(curveCounts);
        call.Write(
            [&](RibWriter& writer) {
              writer.CurvesV(Token(type, name), Count(counts.Size()), counts.Data(),
                             Token(wrap, name), list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("type"), py::arg("nvertices"), py::arg("wrap"), py::arg("params") = py::none(),
      "Writes Curves with the type (LINEAR or CUBIC), the vertex count of each curve, the wrap "
      "and the parameters. Elements per storage class: constant 1, uniform one per curve, "
      "varying one per segment end, vertex the sum of nvertices, facevarying as varying. "
      "Cubic curves count segments with the basis's v step.");
}

// Whether a parameter list names a position: Points takes "P" or "Pw",
// plain or with an inline declaration.
bool HasPosition(const ParamDict& list) {
  // Only the last word of a token is compared, so "vertex point P" matches just as "P" does. The
  // whole word must agree: "Pz" or "Ps" is not taken for a position.
  for (RtInt i = 0; i < list.Size(); ++i) {
    std::string token = list.TokenAt(i);
    const size_t space = token.rfind(' ');
    if (space != std::string::npos) token = token.substr(space + 1);
    if (token == "P" || token == "Pw") return true;
  }
  return false;
}

void DefinePoints(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Points",
      [](Call& call, RtInt npoints, ParamList params) {
        // Zero points are allowed, and "P" must then hold no values. A negative number would turn
        // into negative class counts.
        if (npoints < 0) throw py::value_error("Points: npoints is negative");
        ParamDict list(call.Writer(), params, call.name, PointsClassCounts(npoints));
        // Asked after the list has been built, as it looks through the tokens read. It does not
        // depend on npoints, so even a call with no points has to name a position.
        if (!HasPosition(list)) {
          throw py::value_error("Points: the parameter list holds no \"P\" (or \"Pw\"): the "
                                "points have no position");
        }
        call.Write(
            [&](RibWriter& w) { w.PointsV(npoints, list.Size(), list.Tokens(), list.Values()); },
            list.ValueCount());
      },
      py::arg("npoints"), py::arg("params") = py::none(),
      "Writes Points and the parameters, which must hold \"P\" or \"Pw\". Elements per storage "
      "class: constant 1, uniform 1, varying, vertex and facevarying npoints.");
}

// The tags of a subdivision mesh, read and checked: two argument counts per
// tag, and as many integer and float arguments as they add up to.
struct SubdivisionTags {
  // The writer gets pointers into these members, so the object must outlive the write.
  // SubdivisionMesh keeps it as a local of the lambda that calls call.Write.
  Strings names;
  Values<RtInt> argumentCounts, integers;
  Values<RtFloat> floats;

  // Reads without judging lengths. Reading and checking are two steps so that the caller can read
  // the parameter list between them: that may run Python code, after which an earlier check would
  // prove nothing.
  void Read(Call& call, py::handle tags, py::handle nargs, py::handle intargs,
            py::handle floatargs) {
    names.Read(tags, call.Named("tags"));
    ReadIntegers(argumentCounts, nargs, call.name, "nargs");
    ReadIntegers(integers, intargs, call.name, "intargs");
    floats.Read(floatargs, call.Named("floatargs"));
  }
  // Call after everything is read. Tags "crease" and "corner" with nargs 2, 1, 1, 1 take 2 + 1 = 3
  // integers and 1 + 1 = 2 floats. With no tags, all four arrays must be empty.
  void Check(const char* call) {
    argumentCounts.Own();
    RequireCounts(argumentCounts, call, "nargs");
    // Has to pass before the loop below, which takes the entries in pairs. It makes the length
    // even, so no count is left over.
    RequireLength(argumentCounts.Size(), 2LL * static_cast<long long>(names.Size()), call,
                  "nargs", "two per tag");
    long long integerCount = 0, floatCount = 0;
    for (size_t i = 0; i + 1 < argumentCounts.Size(); i += 2) {
      // Entries at even places count integers and those at odd places floats. None is negative
      // after RequireCounts, so a negative count cannot cancel out a missing argument, and the
      // sums are kept in 64 bits.
      integerCount += argumentCounts.Data()[i];
      floatCount += argumentCounts.Data()[i + 1];
    }
    RequireLength(integers.Size(), integerCount, call, "intargs", "the integer counts of nargs");
    RequireLength(floats.Size(), floatCount, call, "floatargs", "the float counts of nargs");
  }
};

// The arrays are checked as for PointsPolygons, with the tags added. The tag arguments default to
// empty tuples, which pass the tag check as no tags with no arguments.
void DefineSubdivisionMesh(py::class_<Ri>& ri) {
  DefineCall(
      ri, "SubdivisionMesh",
      [](Call& call, const std::string& scheme, IntArray nvertices, IntArray vertices,
         StringArray tags, IntArray nargs, IntArray intargs, FloatArray floatargs,
         ParamList params) {
        const char* name = call.name;
        Values<RtInt> counts, indices;
        SubdivisionTags tagged;
        ReadIntegers(counts, nvertices, name, "nvertices");
        ReadIntegers(indices, vertices, name, "vertices");
        tagged.Read(call, tags, nargs, intargs, floatargs);
        ParamDict list(call.Writer(), params, name, nullptr);
        counts.Own();
        // A cube has six faces of 4 vertices, so corners is 24 and vertices needs 24 indices. With
        // the largest index 7 there are 8 points: "P" takes 24 floats, a uniform float 6 values
        // and a facevarying float 24.
        const long long corners = RequireCounts(counts, name, "nvertices");
        RequireIndices(indices, corners, name);
        tagged.Check(name);
        // Worked out once, for the check and the writer.
        const ClassCounts classes = WithoutIndices(
            SubdivisionMeshClassCounts(Count(counts.Size()), counts.Data(), indices.Data()),
            corners);
        list.Check(classes);
        call.Write(
            [&](RibWriter& w) {
              // The writer is told the number of faces and of tags. The lengths of the index array
              // and of the tag arguments follow from the counts, which is what RequireIndices and
              // tagged.Check have proved.
              w.SubdivisionMeshCounted(
                  classes, Token(scheme, name), Count(counts.Size()), counts.Data(),
                  indices.Data(), Count(tagged.names.Size()), tagged.names.Data(),
                  tagged.argumentCounts.Data(), tagged.integers.Data(), tagged.floats.Data(),
                  list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("scheme"), py::arg("nvertices"), py::arg("vertices"), py::arg("tags") = py::tuple(),
      py::arg("nargs") = py::tuple(), py::arg("intargs") = py::tuple(),
      py::arg("floatargs") = py::tuple(), py::arg("params") = py::none(),
      "Writes SubdivisionMesh: the scheme, the vertex count of each face, the vertex indices, "
      "the tags with two argument counts each (integers, floats) and their arguments, and the "
      "parameters. Elements per storage class: constant 1, uniform one per face, varying and "
      "vertex one per point, facevarying one per face corner (the sum of nvertices).");
}

// The leaf count, the float and the string counts a blobby's code says,
// against those given: a mismatch would make a reader of the stream read
// other values than were meant.
void RequireBlobby(RtInt nleaf, const Values<RtInt>& code, size_t floats, size_t strings) {
  // CountBlobby goes through the code operation by operation and adds up what it asks for. whole
  // is tested first, because the totals of a code that breaks off do not cover all of it and would
  // only lead to a misleading message.
  const BlobbyCounts walked = CountBlobby(code.Data(), Count(code.Size()));
  if (!walked.whole) {
    throw py::value_error("Blobby: code ends inside an operation: an operand is missing");
  }
  // nleaf is not corrected to fit, as it also sets the number of elements the parameters must
  // have. An nleaf of 2 with a code of three leaves is refused with both numbers in the message.
  if (walked.leaves != nleaf) {
    throw py::value_error("Blobby: nleaf is " + std::to_string(nleaf) + ", the code holds " +
                          std::to_string(walked.leaves) + " leaves");
  }
  RequireLength(floats, walked.floats, "Blobby", "flt", "the floats of the code's leaves");
  RequireLength(strings, walked.strings, "Blobby", "str", "the strings of the code's leaves");
}

void DefineBlobby(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Blobby",
      [](Call& call, RtInt nleaf, IntArray code, FloatArray flt, StringArray str,
         ParamList params) {
        const char* name = call.name;
        Values<RtInt> codes;
        Values<RtFloat> floats;
        Strings strings;
        ReadIntegers(codes, code, name, "code");
        floats.Read(flt, call.Named("flt"));
        strings.Read(str, call.Named("str"));
        ParamDict list(call.Writer(), params, name, nullptr);
        // The code decides how many leaves, floats and strings are needed, so it is the array made
        // the call's own before RequireBlobby walks it.
        codes.Own();
        RequireBlobby(nleaf, codes, floats.Size(), strings.Size());
        // Uses nleaf only after RequireBlobby has found it equal to the leaves in the code. For 3
        // leaves, a vertex float takes 3 values and a constant one 1.
        list.Check(BlobbyClassCounts(nleaf));
        call.Write(
            [&](RibWriter& w) {
              // Here the lengths of the code, floats and strings are passed along. They still had
              // to match the code, since the request would otherwise carry values its operations
              // do not take.
              w.BlobbyV(nleaf, Count(codes.Size()), codes.Data(), Count(floats.Size()),
                        floats.Data(), Count(strings.Size()), strings.Data(), list.Size(),
                        list.Tokens(), list.Values());
            },
            floats.Size() + list.ValueCount());
      },
      py::arg("nleaf"), py::arg("code"), py::arg("flt"), py::arg("str"),
      py::arg("params") = py::none(),
      "Writes Blobby with the leaf count, the code, float and string arrays, and the "
      "parameters; the leaves, floats and strings the code takes must be those given. Elements "
      "per storage class: constant 1, uniform, varying, vertex and facevarying nleaf.");
}

// Ties a Python function to the C function the writer knows it by. name serves as the module
// attribute and in error messages, and strings is how many data strings the procedural takes.
// object is a borrowed pointer used for comparison; the reference itself is held by the module's
// attribute.
struct StandardProcedural {
  const char* name;
  RtProcSubdivFunc function;
  size_t strings;
  PyObject* object;
};
// Not const, because DefineProcedurals fills in the object fields once the Python functions exist.
// Until then they are null and match no argument.
StandardProcedural standardProcedurals[] = {
    {"ProcDelayedReadArchive", RiProcDelayedReadArchive, 1, nullptr},
    {"ProcRunProgram", RiProcRunProgram, 2, nullptr},
    {"ProcDynamicLoad", RiProcDynamicLoad, 2, nullptr},
};

void DefineProcedurals(py::module_& module, py::class_<Ri>& ri) {
  for (StandardProcedural& standard : standardProcedurals) {
    // The function has to exist as an object that scripts can pass on, so it gets an empty body
    // with the arguments of a subdivide function. It must be defined before the attribute is
    // looked up below.
    module.def(
        standard.name, [](StringArray, Real) {}, py::arg("data"), py::arg("detail"),
        "A standard procedural: Procedural writes it by name. Calling it does nothing, as the "
        "RIB stream leaves the procedural to the renderer.");
    standard.object = module.attr(standard.name).ptr();
  }
  DefineCall(
      ri, "Procedural",
      [](Call& call, StringArray data, FloatArray bound, ProceduralArg subdivfunc,
         CallbackArg freefunc) {
        const StandardProcedural* procedural = nullptr;
        // The match is by identity, not by name or behaviour: a lambda that calls ProcRunProgram
        // is a different object and is refused. The entry found gives both the C function and the
        // number of strings.
        for (const StandardProcedural& standard : standardProcedurals) {
          if (subdivfunc.ptr() == standard.object) procedural = &standard;
        }
        if (procedural == nullptr) {
          throw py::value_error(
              "Procedural: only ProcDelayedReadArchive, ProcRunProgram and ProcDynamicLoad can "
              "be written");
        }
        // Checked so that a wrong argument is reported, but not used any further: the writer gets
        // nullptr in its place below.
        if (!freefunc.is_none() && !PyCallable_Check(freefunc.ptr())) {
          throw py::type_error("Procedural: freefunc must be callable or None");
        }
        Strings strings;
        strings.Read(data, call.Named("data"));
        // ProcDelayedReadArchive takes 1 string, the other two take 2. The table's name is given
        // as the reason, as in "Procedural: data takes 2 values (ProcRunProgram), given 1".
        RequireLength(strings.Size(), static_cast<long long>(procedural->strings), call.name,
                      "data", procedural->name);
        Values<RtFloat> box;
        ReadExactly(box, bound, 6, call.name, "bound");
        call.Write([&](RibWriter& w) {
          // No free function is passed because the data belongs to the local strings, which
          // releases it when the call ends.
          w.Procedural(strings.Data(), box.Data(), procedural->function, nullptr);
        });
      },
      py::arg("data"), py::arg("bound"), py::arg("subdivfunc"), py::arg("freefunc") = py::none(),
      "Writes Procedural with the standard procedural's name, its strings (one for "
      "ProcDelayedReadArchive, two for the others) and the 6 values of the bound. Neither "
      "function is called.");
  DefineCall(
      ri, "Geometry",
      [](Call& call, const std::string& type, ParamList params) {
        // Without a fourth argument each parameter is checked as one element of its declared type,
        // whatever its storage class: a float takes 1 value, a point 3. This differs from passing
        // nullptr, which puts the check off until Check is called.
        ParamDict list(call.Writer(), params, call.name);
        call.Write(
            [&](RibWriter& w) {
              w.GeometryV(Token(type, call.name), list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("type"), py::arg("params") = py::none(),
      "Writes Geometry with the type and the parameters, each with its declared number of "
      "values (one element of every storage class).");
}

// Solids pass straight through to the writer. Objects need a translation between the writer's
// RtObjectHandle and the Python ObjectHandle: HandleOf on the way out, WriterHandle on the way
// back.
void DefineSolidsAndObjects(py::class_<Ri>& ri) {
  DefineCall(
      ri, "SolidBegin",
      [](Call& call, const std::string& operation) {
        call.Write([&](RibWriter& w) { w.SolidBegin(Token(operation, call.name)); });
      },
      py::arg("operation"),
      "Writes SolidBegin with the operation (PRIMITIVE, UNION, INTERSECTION, DIFFERENCE).");
  DefineCall(
      ri, "SolidEnd", [](Call& call) { call.Write([&](RibWriter& w) { w.SolidEnd(); }); },
      "Writes SolidEnd.");
  DefineCall(
      ri, "ObjectBegin",
      [](Call& call, const GivenHandleArg& given) {
        // Turns handle= into a parameter list for the writer. It is empty when no handle was
        // given, and that decides below between the plain ObjectBegin and the form with a list.
        HandledList list(given, call.name);
        // call.Write hands back what the lambda returns, which is how the writer's new handle gets
        // out to be wrapped for Python.
        RtObjectHandle handle = call.Write([&](RibWriter& w) {
          return list.Size() > 0 ? w.ObjectBeginV(list.Size(), list.Tokens(), list.Values())
                                 : w.ObjectBegin();
        });
        return HandleOf<ObjectHandle>(call.Writer(), handle);
      },
      py::arg("handle") = py::none(),
      "Writes ObjectBegin with a new handle and returns it; handles count from 1 in each "
      "context. handle=\"tree\" names the object instead: written as \"tree\", which "
      "ObjectInstance then writes (an int handle= is written as that number).");
  DefineCall(
      ri, "ObjectEnd", [](Call& call) { call.Write([&](RibWriter& w) { w.ObjectEnd(); }); },
      "Writes ObjectEnd.");
  DefineCall(
      ri, "ObjectInstance",
      [](Call& call, const ObjectHandle& handle) {
        // Resolved before call.Write, so a handle that this context cannot place raises before the
        // request is begun.
        RtObjectHandle written = WriterHandle(call.Writer(), handle, call.name);
        call.Write([&](RibWriter& w) { w.ObjectInstance(written); });
      },
      py::arg("handle"),
      "Writes ObjectInstance with a handle ObjectBegin returned (its number, or its name "
      "quoted). ValueError for a name this context gave out no handle of.");
}

// The parameter list of a call that writes none: only its being a dict is
// checked, and the writer is handed an empty list.
struct IgnoredList {
  // Accepts None or a dict, subclasses included. The entries are not looked at, so an unknown
  // token or a value of the wrong length in them raises nothing.
  IgnoredList(py::handle params, const char* call) {
    if (!params.is_none() && !PyDict_Check(params.ptr())) {
      throw py::type_error(std::string(call) + ": the parameter list must be a dict");
    }
  }
  // Size, Tokens and Values have the same names as in ParamDict, so the calls below pass the list
  // on in the usual form. The two null pointers go with a count of 0.
  RtInt Size() const { return 0; }
  RtToken* Tokens() { return nullptr; }
  RtPointer* Values() { return nullptr; }
};

// Added to the end of each texture call's docstring, hence the leading space; Doc keeps the joined
// text alive.
const char* textureListNote =
    " The parameters (a dict) are accepted and not written, as a RIB stream cannot make "
    "textures.";

// The four texture calls turn the filter, where there is one, into its C function and check that
// params is a dict, both before anything is written. The writer then always gets an empty list.
void DefineTextures(py::class_<Ri>& ri) {
  DefineCall(
      ri, "MakeTexture",
      [](Call& call, const std::string& picture, const std::string& texture,
         const std::string& swrap, const std::string& twrap, FilterArg filter, Real swidth,
         Real twidth, ParamList params) {
        const char* name = call.name;
        // FilterOf yields the function pointer the writer expects, so a filter that cannot be
        // translated is reported before the request is begun.
        RtFilterFunc function = FilterOf(filter, name);
        IgnoredList list(params, name);
        call.Write([&](RibWriter& w) {
          w.MakeTextureV(Token(picture, name), Token(texture, name), Token(swrap, name),
                         Token(twrap, name), function, swidth, twidth, list.Size(), list.Tokens(),
                         list.Values());
        });
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("swrap"), py::arg("twrap"),
      py::arg("filterfunc"), py::arg("swidth"), py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeTexture with the names, wraps, the filter's name and widths.") +
          textureListNote));
  DefineCall(
      ri, "MakeLatLongEnvironment",
      [](Call& call, const std::string& picture, const std::string& texture, FilterArg filter,
         Real swidth, Real twidth, ParamList params) {
        const char* name = call.name;
        RtFilterFunc function = FilterOf(filter, name);
        IgnoredList list(params, name);
        call.Write([&](RibWriter& w) {
          w.MakeLatLongEnvironmentV(Token(picture, name), Token(texture, name), function, swidth,
                                    twidth, list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("filterfunc"), py::arg("swidth"),
      py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeLatLongEnvironment with the names, the filter's name and "
                      "widths.") +
          textureListNote));
  // The parameter py_ differs from the namespace alias py used throughout; Python knows it as
  // "py". All six faces are strings in the order px, nx, py, ny, pz, nz, so a swap in the lambda,
  // the py::arg list or the writer's call would compile without complaint.
  DefineCall(
      ri, "MakeCubeFaceEnvironment",
      [](Call& call, const std::string& px, const std::string& nx, const std::string& py_,
         const std::string& ny, const std::string& pz, const std::string& nz,
         const std::string& texture, Real fov, FilterArg filter, Real swidth, Real twidth,
         ParamList params) {
        const char* name = call.name;
        RtFilterFunc function = FilterOf(filter, name);
        IgnoredList list(params, name);
        call.Write([&](RibWriter& w) {
          w.MakeCubeFaceEnvironmentV(Token(px, name), Token(nx, name), Token(py_, name),
                                     Token(ny, name), Token(pz, name), Token(nz, name),
                                     Token(texture, name), fov, function, swidth, twidth,
                                     list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("px"), py::arg("nx"), py::arg("py"), py::arg("ny"), py::arg("pz"), py::arg("nz"),
      py::arg("texturename"), py::arg("fov"), py::arg("filterfunc"), py::arg("swidth"),
      py::arg("twidth"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeCubeFaceEnvironment with the six face names, the texture name, "
                      "the field of view, the filter's name and widths.") +
          textureListNote));
  DefineCall(
      ri, "MakeShadow",
      [](Call& call, const std::string& picture, const std::string& texture, ParamList params) {
        const char* name = call.name;
        IgnoredList list(params, name);
        call.Write([&](RibWriter& w) {
          w.MakeShadowV(Token(picture, name), Token(texture, name), list.Size(), list.Tokens(),
                        list.Values());
        });
      },
      py::arg("picturename"), py::arg("texturename"), py::arg("params") = py::none(),
      Doc(std::string("Writes MakeShadow with the two names.") + textureListNote));
}

// The tags of a hierarchical subdivision mesh, read and checked: three
// argument counts per tag, and as many integer, float and string arguments
// as they add up to.
struct HierarchicalTags {
  // Kept apart from SubdivisionTags because nargs is laid out differently: three counts for a tag,
  // not two. An nargs written for SubdivisionMesh therefore fails the length check here when there
  // are tags. As there, the writer points into these members while it writes.
  Strings names, strings;
  Values<RtInt> argumentCounts, integers;
  Values<RtFloat> floats;

  // Only reads; Check follows once the caller has read the parameter list too, for the same reason
  // as in SubdivisionTags.
  void Read(Call& call, py::handle tags, py::handle nargs, py::handle intargs,
            py::handle floatargs, py::handle stringargs) {
    names.Read(tags, call.Named("tags"));
    ReadIntegers(argumentCounts, nargs, call.name, "nargs");
    ReadIntegers(integers, intargs, call.name, "intargs");
    floats.Read(floatargs, call.Named("floatargs"));
    strings.Read(stringargs, call.Named("stringargs"));
  }
  // Two tags with nargs 2, 1, 0, 0, 0, 1 take 2 integers and 1 float for the first and 1 string
  // for the second. So intargs needs 2 values, floatargs 1 and stringargs 1.
  void Check(const char* call) {
    argumentCounts.Own();
    RequireCounts(argumentCounts, call, "nargs");
    // Must pass before the loop, which takes the entries in threes; a length that is a multiple of
    // 3 leaves none over. The product is made in 64 bits.
    RequireLength(argumentCounts.Size(), 3LL * static_cast<long long>(names.Size()), call,
                  "nargs", "three per tag");
    long long integerCount = 0, floatCount = 0, stringCount = 0;
    for (size_t i = 0; i + 2 < argumentCounts.Size(); i += 3) {
      integerCount += argumentCounts.Data()[i];
      floatCount += argumentCounts.Data()[i + 1];
      stringCount += argumentCounts.Data()[i + 2];
    }
    RequireLength(integers.Size(), integerCount, call, "intargs", "the integer counts of nargs");
    RequireLength(floats.Size(), floatCount, call, "floatargs", "the float counts of nargs");
    RequireLength(strings.Size(), stringCount, call, "stringargs", "the string counts of nargs");
  }
};

// Volume and the hierarchical mesh follow the order used above: read all arrays, read the list,
// make the counts the call's own, check them, then compare the list with the class counts.
void DefineModernGeometry(py::class_<Ri>& ri) {
  DefineCall(
      ri, "Volume",
      [](Call& call, const std::string& type, FloatArray bound, IntArray dimensions,
         ParamList params) {
        const char* name = call.name;
        Values<RtFloat> box;
        Values<RtInt> sizes;
        ReadExactly(box, bound, 6, name, "bound");
        ReadIntegers(sizes, dimensions, name, "dimensions");
        ParamDict list(call.Writer(), params, name, nullptr);
        sizes.Own();
        // VolumeClassCounts receives the dimensions without a length and needs all three, so their
        // number is checked before it is called.
        RequireLength(sizes.Size(), 3, name, "dimensions", "nx ny nz");
        // Only refuses negative dimensions; their sum has no use here. Dimensions of 2, 3, 4 give
        // 2 * 3 * 4 = 24 vertex elements, while varying data keeps its 8.
        RequireCounts(sizes, name, "dimensions");
        const ClassCounts classes = VolumeClassCounts(sizes.Data());
        list.Check(classes);
        call.Write(
            [&](RibWriter& w) {
              w.VolumeV(Token(type, name), box.Data(), sizes.Data(), list.Size(), list.Tokens(),
                        list.Values());
            },
            list.ValueCount());
      },
      py::arg("type"), py::arg("bound"), py::arg("dimensions"), py::arg("params") = py::none(),
      "Writes Volume with the type, the 6 values of the bound (xmin xmax ymin ymax zmin zmax), "
      "the 3 dimensions (nx ny nz) and the parameters. Elements per storage class: constant 1, "
      "uniform 1, varying 8 (the bound's corners), vertex nx*ny*nz, facevarying 8.");
  DefineCall(
      ri, "HierarchicalSubdivisionMesh",
      [](Call& call, const std::string& scheme, IntArray nvertices, IntArray vertices,
         StringArray tags, IntArray nargs, IntArray intargs, FloatArray floatargs,
         StringArray stringargs, ParamList params) {
        const char* name = call.name;
        Values<RtInt> counts, indices;
        HierarchicalTags tagged;
        ReadIntegers(counts, nvertices, name, "nvertices");
        ReadIntegers(indices, vertices, name, "vertices");
        tagged.Read(call, tags, nargs, intargs, floatargs, stringargs);
        ParamDict list(call.Writer(), params, name, nullptr);
        counts.Own();
        const long long corners = RequireCounts(counts, name, "nvertices");
        // Needed before the class counts below, which search the indices for the largest and learn
        // from the vertex counts how many to look at.
        RequireIndices(indices, corners, name);
        tagged.Check(name);
        // The counts the writer writes the list by.
        list.Check(SubdivisionMeshClassCounts(Count(counts.Size()), counts.Data(),
                                              indices.Data()));
        call.Write(
            [&](RibWriter& w) {
              w.HierarchicalSubdivisionMeshV(
                  Token(scheme, name), Count(counts.Size()), counts.Data(), indices.Data(),
                  Count(tagged.names.Size()), tagged.names.Data(), tagged.argumentCounts.Data(),
                  tagged.integers.Data(), tagged.floats.Data(), tagged.strings.Data(),
                  list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("scheme"), py::arg("nvertices"), py::arg("vertices"), py::arg("tags") = py::tuple(),
      py::arg("nargs") = py::tuple(), py::arg("intargs") = py::tuple(),
      py::arg("floatargs") = py::tuple(), py::arg("stringargs") = py::tuple(),
      py::arg("params") = py::none(),
      "Writes HierarchicalSubdivisionMesh: the scheme, the vertex count of each face, the "
      "vertex indices, the tags with three argument counts each (integers, floats, strings) "
      "and their arguments, and the parameters; all seven arrays are always written. Elements "
      "per storage class: constant 1, uniform one per face, varying and vertex one per point, "
      "facevarying one per face corner (the sum of nvertices).");
}

// The standard functions of Procedural2, by which it writes their names.
struct StandardProcedural2 {
  // In each entry one of subdivide and bound is set and the other is null. DefineProcedural2 tells
  // the two kinds apart by that, both when it defines the Python functions and when it looks up an
  // argument.
  const char* name;
  RtProc2SubdivFunc subdivide;
  RtProc2BoundFunc bound;
  PyObject* object;
};
StandardProcedural2 standardProcedurals2[] = {
    {"Proc2DelayedReadArchive", RiProc2DelayedReadArchive, nullptr, nullptr},
    {"Proc2DynamicLoad", RiProc2DynamicLoad, nullptr, nullptr},
    {"SimpleBound", nullptr, RiSimpleBound, nullptr},
};

void DefineProcedural2(py::module_& module, py::class_<Ri>& ri) {
  for (StandardProcedural2& standard : standardProcedurals2) {
    // The two kinds differ in their second argument: a bound function takes the bound as an array,
    // a subdivide function the detail as a number.
    if (standard.bound != nullptr) {
      module.def(
          standard.name, [](py::object, FloatArray, ParamList) {}, py::arg("context"),
          py::arg("bound"), py::arg("params") = py::none(),
          "The standard bound function of Procedural2, which writes it by name. Calling it "
          "does nothing, as the RIB stream leaves the bound to the renderer.");
    } else {
      module.def(
          standard.name, [](py::object, Real, ParamList) {}, py::arg("context"),
          py::arg("detail"), py::arg("params") = py::none(),
          "A standard subdivide function of Procedural2, which writes it by name. Calling it "
          "does nothing, as the RIB stream leaves the procedural to the renderer.");
    }
    standard.object = module.attr(standard.name).ptr();
    // The class gets the very same object as the module, so the comparison by identity in
    // Procedural2 accepts the function from either place.
    ri.attr(standard.name) = module.attr(standard.name);
  }
  DefineCall(
      ri, "Procedural2",
      [](Call& call, ProceduralArg subdivfunc, ProceduralArg boundfunc, ParamList params) {
        RtProc2SubdivFunc subdivide = nullptr;
        RtProc2BoundFunc bound = nullptr;
        // One pass looks up both arguments. SimpleBound given as subdivfunc does match its entry,
        // but the subdivide there is null, so the call is refused just as for an unknown function.
        // The same holds for a subdivide function given as boundfunc.
        for (const StandardProcedural2& standard : standardProcedurals2) {
          if (subdivfunc.ptr() == standard.object) subdivide = standard.subdivide;
          if (boundfunc.ptr() == standard.object) bound = standard.bound;
        }
        if (subdivide == nullptr) {
          throw py::value_error(
              "Procedural2: only Proc2DelayedReadArchive and Proc2DynamicLoad can be written as "
              "subdivfunc");
        }
        if (bound == nullptr) {
          throw py::value_error("Procedural2: only SimpleBound can be written as boundfunc");
        }
        // Read after both functions are accepted. With no class counts given, each parameter must
        // hold one element of its type, as for Geometry.
        ParamDict list(call.Writer(), params, call.name);
        call.Write(
            [&](RibWriter& w) {
              w.Procedural2V(subdivide, bound, list.Size(), list.Tokens(), list.Values());
            },
            list.ValueCount());
      },
      py::arg("subdivfunc"), py::arg("boundfunc"), py::arg("params") = py::none(),
      "Writes Procedural2 with the names of the standard functions (Proc2DelayedReadArchive "
      "as \"DelayedReadArchive2\", Proc2DynamicLoad as \"DynamicLoad\"; SimpleBound as "
      "\"SimpleBound\") and the parameters. Neither function is called.");
  DefineCall(
      ri, "MakeBrickMap",
      [](Call& call, StringArray ptcnames, const std::string& bkmname, ParamList params) {
        Strings clouds;
        clouds.Read(ptcnames, call.Named("ptcnames"));
        // Unlike the texture calls above, this one writes its parameters, so they are read and
        // checked through ParamDict and not merely accepted.
        ParamDict list(call.Writer(), params, call.name);
        call.Write([&](RibWriter& w) {
          // The number of point cloud names is free, so it is passed along with them; nothing else
          // in the request would tell the writer where the array ends.
          w.MakeBrickMapV(Count(clouds.Size()), clouds.Data(), Token(bkmname, call.name),
                          list.Size(), list.Tokens(), list.Values());
        });
      },
      py::arg("ptcnames"), py::arg("bkmname"), py::arg("params") = py::none(),
      "Writes MakeBrickMap with the point cloud names, the brick map's name and the "
      "parameters.");
}

}  // namespace

// The one function here that other sources can call; the rest is in the unnamed namespace. The two
// procedural groups also need the module, since their standard functions are defined there. No
// group uses what another defines, so their order is free.
void DefineGeometry(py::module_& module, py::class_<Ri>& ri) {
  DefineQuadrics(ri);
  DefinePolygon(ri);
  DefinePointsPolygons(ri);
  DefineBasisAndPatches(ri);
  DefineTrimCurve(ri);
  DefineNuPatch(ri);
  DefineCurves(ri);
  DefinePoints(ri);
  DefineSubdivisionMesh(ri);
  DefineBlobby(ri);
  DefineProcedurals(module, ri);
  DefineSolidsAndObjects(ri);
  DefineTextures(ri);
  DefineModernGeometry(ri);
  DefineProcedural2(module, ri);
}

}  // namespace python
}  // namespace quastor
