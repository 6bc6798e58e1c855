// The class counts of the primitives as the writer writes them, at the
// edges: negative dimensions and count entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;

// Four points and four values of each other class, each in a heap block of
// exactly that size, so the address sanitizer sees any read past them. The
// points count up from 0, the varying values from 100, the uniform ones from
// 200.
class SmallArrays {
 public:
  static constexpr RtInt n = 3;

  SmallArrays() : points(12), varying(4), uniform(4) {
    for (int i = 0; i < 12; ++i) points[i] = static_cast<RtFloat>(i);
    for (int i = 0; i < 4; ++i) {
      varying[i] = static_cast<RtFloat>(100 + i);
      uniform[i] = static_cast<RtFloat>(200 + i);
    }
  }

  // The list written with these counts (at most 4 each), newline included.
  static std::string Expected(int vertex, int varying, int uniform) {
    return " \"P\" " + Run(0, 3 * vertex) + " \"varying float v\" " + Run(100, varying) +
           " \"uniform float u\" " + Run(200, uniform) + "\n";
  }

  RtToken tokens[n] = {"P", "varying float v", "uniform float u"};
  std::vector<RtFloat> points, varying, uniform;
  RtPointer values[n] = {points.data(), varying.data(), uniform.data()};

 private:
  static std::string Run(int first, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += " ";
      text += std::to_string(first + i);
    }
    return text + "]";
  }
};

// A dimension below 0 counts as 0, before any product or sum, and a
// direction or curve without points has no segments and no varying values:
// two negative sizes never multiply into a positive count, and a negative
// entry never takes values away from the others.
TEST(PrimitiveCounts, NegativeDimensionsCountAsZero) {
  struct Case {
    const char* name;
    void (*call)(RibWriter&, SmallArrays&);
    std::string expected;
  };
  const Case cases[] = {
      {"bilinear patch mesh of -3 x -3",
       [](RibWriter& w, SmallArrays& a) {
         w.PatchMeshV("bilinear", -3, "nonperiodic", -3, "nonperiodic", a.n, a.tokens, a.values);
       },
       "PatchMesh \"bilinear\" -3 \"nonperiodic\" -3 \"nonperiodic\"" +
           SmallArrays::Expected(0, 0, 0)},
      {"periodic bilinear patch mesh of -2 x -2",
       [](RibWriter& w, SmallArrays& a) {
         w.PatchMeshV("bilinear", -2, "periodic", -2, "periodic", a.n, a.tokens, a.values);
       },
       "PatchMesh \"bilinear\" -2 \"periodic\" -2 \"periodic\"" + SmallArrays::Expected(0, 0, 0)},
      {"bicubic patch mesh of -5 x -5",
       [](RibWriter& w, SmallArrays& a) {
         w.PatchMeshV("bicubic", -5, "nonperiodic", -5, "nonperiodic", a.n, a.tokens, a.values);
       },
       "PatchMesh \"bicubic\" -5 \"nonperiodic\" -5 \"nonperiodic\"" +
           SmallArrays::Expected(0, 0, 0)},
      // With step 1 one point makes -2 segments per direction: none.
      {"bicubic patch mesh of 1 x 1, steps 1",
       [](RibWriter& w, SmallArrays& a) {
         w.uStep = w.vStep = 1;
         w.PatchMeshV("bicubic", 1, "nonperiodic", 1, "nonperiodic", a.n, a.tokens, a.values);
       },
       "PatchMesh \"bicubic\" 1 \"nonperiodic\" 1 \"nonperiodic\"" +
           SmallArrays::Expected(1, 0, 0)},
      {"NuPatch of -4 x -4, order 4",
       [](RibWriter& w, SmallArrays& a) {
         w.NuPatchV(-4, 4, nullptr, 0, 1, -4, 4, nullptr, 0, 1, a.n, a.tokens, a.values);
       },
       "NuPatch -4 4 [] 0.000000 1.000000 -4 4 [] 0.000000 1.000000 " +
           SmallArrays::Expected(0, 0, 0)},
      // Fewer points than the order: -1 segments per direction, none.
      {"NuPatch of 2 x 2, order 4",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtFloat> knots = {0, 0, 0, 1, 1, 1};
         w.NuPatchV(2, 4, knots.data(), 0, 1, 2, 4, knots.data(), 0, 1, a.n, a.tokens, a.values);
       },
       "NuPatch 2 4 [0 0 0 1 1 1] 0.000000 1.000000 2 4 [0 0 0 1 1 1] 0.000000 1.000000 " +
           SmallArrays::Expected(4, 0, 0)},
      // A negative order leaves its direction without knots or segments.
      {"NuPatch of order -2",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtFloat> uknots = {0.5f, 0.5f}, vknots = {0, 1};
         w.NuPatchV(4, -2, uknots.data(), 0, 1, 1, 1, vknots.data(), 0, 1, a.n, a.tokens, a.values);
       },
       "NuPatch 4 -2 [] 0.000000 1.000000 1 1 [0 1] 0.000000 1.000000 " +
           SmallArrays::Expected(4, 0, 0)},
      {"cubic curves of -5 and 4 vertices",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> vertices = {-5, 4};
         w.CurvesV("cubic", 2, vertices.data(), "nonperiodic", a.n, a.tokens, a.values);
       },
       "Curves \"cubic\"[-5 4 ] \"nonperiodic\" " + SmallArrays::Expected(4, 2, 2)},
      {"linear curves of -2 and 3 vertices",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> vertices = {-2, 3};
         w.CurvesV("linear", 2, vertices.data(), "nonperiodic", a.n, a.tokens, a.values);
       },
       "Curves \"linear\"[-2 3 ] \"nonperiodic\" " + SmallArrays::Expected(3, 3, 2)},
      {"general polygon with loops of 4 and -1 vertices",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> loops = {4, -1};
         w.GeneralPolygonV(2, loops.data(), a.n, a.tokens, a.values);
       },
       "GeneralPolygon[4 -1 ] " + SmallArrays::Expected(4, 4, 1)},
      {"points polygons of 3 and -3 vertices",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> counts = {3, -3}, indices = {0, 1, 2};
         w.PointsPolygonsV(2, counts.data(), indices.data(), a.n, a.tokens, a.values);
       },
       "PointsPolygons[3 -3 ] [0 1 2 ] " + SmallArrays::Expected(3, 3, 2)},
      {"points general polygons of 1 and -1 loops",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> loops = {1, -1}, counts = {3}, indices = {0, 1, 2};
         w.PointsGeneralPolygonsV(2, loops.data(), counts.data(), indices.data(), a.n, a.tokens,
                                  a.values);
       },
       "PointsGeneralPolygons[1 -1 ] [3 ] [0 1 2 ] " + SmallArrays::Expected(3, 3, 2)},
      {"points general polygon with loops of 3 and -2 vertices",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> loops = {2}, counts = {3, -2}, indices = {0, 1, 2};
         w.PointsGeneralPolygonsV(1, loops.data(), counts.data(), indices.data(), a.n, a.tokens,
                                  a.values);
       },
       "PointsGeneralPolygons[2 ] [3 -2 ] [0 1 2 ] " + SmallArrays::Expected(3, 3, 1)},
      {"subdivision mesh of 3 and -3 vertices, negative argument counts",
       [](RibWriter& w, SmallArrays& a) {
         std::vector<RtInt> counts = {3, -3}, indices = {0, 1, 2}, nargs = {-2, -1, 1, 2},
                            intargs = {5};
         std::vector<RtFloat> floatargs = {0.5f, 1};
         RtToken tags[] = {"corner", "crease"};
         w.SubdivisionMeshV("loop", 2, counts.data(), indices.data(), 2, tags, nargs.data(),
                            intargs.data(), floatargs.data(), a.n, a.tokens, a.values);
       },
       "SubdivisionMesh \"loop\" [3 -3 ] [0 1 2 ] [\"corner\" \"crease\" ][-2 -1 1 2 ][5 ]"
       "[0.5 1]" +
           SmallArrays::Expected(3, 3, 2)},
      {"trim curve loops of 1 and -1 curves, order -2",
       [](RibWriter& w, SmallArrays&) {
         std::vector<RtInt> ncurves = {1, -1}, order = {-2}, npoints = {3};
         std::vector<RtFloat> minimum = {0}, maximum = {1}, u = {0, 0.5f, 1}, v = {0, 1, 0},
                              weights = {1, 1, 1};
         w.TrimCurve(2, ncurves.data(), order.data(), nullptr, minimum.data(), maximum.data(),
                     npoints.data(), u.data(), v.data(), weights.data());
       },
       "TrimCurve [1 -1 ][-2 ][] [0] [1] [3 ][0 0.5 1] [0 1 0] [1 1 1]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallArrays arrays;
    EXPECT_EQ(c.expected, CaptureWriter([&](RibWriter& w) { c.call(w, arrays); }));
  }
}

}  // namespace
}  // namespace quastor
