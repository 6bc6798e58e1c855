// The class counts of the primitives as the writer writes them: face
// corners, and the edges (negative dimensions and count entries).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

// "[first first+1 ...]" with count numbers; "[]" for none.
std::string Run(int first, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += " ";
    text += std::to_string(first + i);
  }
  return text + "]";
}

using test::CaptureRib;
using test::CaptureWriter;
using test::Encoding;
using test::FromHex;
using test::Legible;
using test::ribHeader;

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
         w.basisSteps.Set(1, 1);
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

// One parameter of each face-corner class, declared inline, with exactly as
// many values as corners face corners call for, each in a heap block of its
// own size: the facevarying pairs count up from 0, the facevertex values
// from 500.
class FaceArrays {
 public:
  static constexpr RtInt n = 2;

  explicit FaceArrays(int corners) : pairs(2 * corners), singles(corners) {
    for (int i = 0; i < 2 * corners; ++i) pairs[i] = static_cast<RtFloat>(i);
    for (int i = 0; i < corners; ++i) singles[i] = static_cast<RtFloat>(500 + i);
  }

  // The list written for corners face corners, newline included.
  static std::string Expected(int corners) {
    return " \"facevarying float[2] st\" " + Run(0, 2 * corners) + " \"facevertex float f\" " +
           Run(500, corners) + "\n";
  }

  RtToken tokens[n] = {"facevarying float[2] st", "facevertex float f"};
  std::vector<RtFloat> pairs, singles;
  RtPointer values[n] = {pairs.data(), singles.data()};
};

// Polygons and meshes take one facevarying or facevertex value set per face
// corner, one per vertex of every polygon (of every loop); every other
// primitive takes its varying count.
TEST(PrimitiveCounts, FaceCornersOfEveryPrimitive) {
  struct Case {
    const char* name;
    int corners;
    void (*call)(RibWriter&, FaceArrays&);
    std::string head;
  };
  static RtPoint start = {1, 0, 0}, end = {1, 1, 1};
  const Case cases[] = {
      {"Polygon", 4, [](RibWriter& w, FaceArrays& a) { w.PolygonV(4, a.n, a.tokens, a.values); },
       "Polygon"},
      {"GeneralPolygon", 7,
       [](RibWriter& w, FaceArrays& a) {
         RtInt loops[] = {4, 3};
         w.GeneralPolygonV(2, loops, a.n, a.tokens, a.values);
       },
       "GeneralPolygon[4 3 ] "},
      // Four points, six corners.
      {"PointsPolygons", 6,
       [](RibWriter& w, FaceArrays& a) {
         RtInt counts[] = {3, 3}, indices[] = {0, 1, 2, 2, 1, 3};
         w.PointsPolygonsV(2, counts, indices, a.n, a.tokens, a.values);
       },
       "PointsPolygons[3 3 ] [0 1 2 2 1 3 ] "},
      // Corners of every loop: 4 + 3 in the first polygon, 3 in the second.
      {"PointsGeneralPolygons", 10,
       [](RibWriter& w, FaceArrays& a) {
         RtInt loops[] = {2, 1}, counts[] = {4, 3, 3}, indices[] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 4};
         w.PointsGeneralPolygonsV(2, loops, counts, indices, a.n, a.tokens, a.values);
       },
       "PointsGeneralPolygons[2 1 ] [4 3 3 ] [0 1 2 3 4 5 6 0 1 4 ] "},
      {"SubdivisionMesh", 7,
       [](RibWriter& w, FaceArrays& a) {
         RtInt counts[] = {4, 3}, indices[] = {0, 1, 2, 3, 3, 2, 4};
         w.SubdivisionMeshV("catmull-clark", 2, counts, indices, 0, nullptr, nullptr, nullptr,
                            nullptr, a.n, a.tokens, a.values);
       },
       "SubdivisionMesh \"catmull-clark\" [4 3 ] [0 1 2 3 3 2 4 ] "},
      {"Sphere", 4,
       [](RibWriter& w, FaceArrays& a) { w.SphereV(1, -1, 1, 360, a.n, a.tokens, a.values); },
       "Sphere 1 -1 1 360"},
      {"Hyperboloid", 4,
       [](RibWriter& w, FaceArrays& a) {
         w.HyperboloidV(start, end, 360, a.n, a.tokens, a.values);
       },
       "Hyperboloid 1 0 0 1 1 1 360"},
      {"Patch bicubic", 4,
       [](RibWriter& w, FaceArrays& a) { w.PatchV("bicubic", a.n, a.tokens, a.values); },
       "Patch \"bicubic\""},
      // Bicubic, step 3: 2 x 1 segments, 3 x 2 varying.
      {"PatchMesh", 6,
       [](RibWriter& w, FaceArrays& a) {
         w.PatchMeshV("bicubic", 7, "nonperiodic", 4, "nonperiodic", a.n, a.tokens, a.values);
       },
       "PatchMesh \"bicubic\" 7 \"nonperiodic\" 4 \"nonperiodic\""},
      {"NuPatch", 6,
       [](RibWriter& w, FaceArrays& a) {
         RtFloat uknots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2}, vknots[] = {0, 0, 1, 1};
         w.NuPatchV(5, 4, uknots, 0, 2, 2, 2, vknots, 0, 1, a.n, a.tokens, a.values);
       },
       "NuPatch 5 4 [0 0 0 0 1 2 2 2 2] 0.000000 2.000000 2 2 [0 0 1 1] 0.000000 1.000000 "},
      // Cubic, step 3: 2 and 3 varying values.
      {"Curves", 5,
       [](RibWriter& w, FaceArrays& a) {
         RtInt vertices[] = {4, 7};
         w.CurvesV("cubic", 2, vertices, "nonperiodic", a.n, a.tokens, a.values);
       },
       "Curves \"cubic\"[4 7 ] \"nonperiodic\" "},
      {"Points", 3, [](RibWriter& w, FaceArrays& a) { w.PointsV(3, a.n, a.tokens, a.values); },
       "Points "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaceArrays arrays(c.corners);
    EXPECT_EQ(c.head + FaceArrays::Expected(c.corners),
              CaptureWriter([&](RibWriter& w) { c.call(w, arrays); }));
  }
}

// A blobby's face-corner count is its leaf count, as for every class; its
// parameters stand on a line of their own.
TEST(PrimitiveCounts, FaceCornersOfABlobby) {
  RtInt code[] = {1000, 0, 1000, 1};
  RtFloat floats[] = {0.5f, 0.25f};
  FaceArrays arrays(2);
  EXPECT_EQ("Blobby 2 [1000 0 1000 1 ] [0.5 0.25] []\n" + FaceArrays::Expected(2) + "\n",
            CaptureWriter([&](RibWriter& w) {
              w.BlobbyV(2, 4, code, 2, floats, 0, nullptr, arrays.n, arrays.tokens, arrays.values);
            }));
}

// Declared through the binding, in both encodings: one triangle on points 4
// to 6 of a mesh has seven points but three corners. The face-corner values
// are floats like any other, binary when the encoding is.
TEST(PrimitiveCounts, DeclaredFaceCornerParameters) {
  RtInt counts[] = {3}, indices[] = {4, 5, 6};
  std::vector<RtFloat> st = {0, 0, 1, 0, 0, 1}, weight = {0.5f, 1, 2};
  auto calls = [&] {
    RiDeclare("uv", "facevarying float[2]");
    RiDeclare("weight", "facevertex float");
    RiPointsPolygons(1, counts, indices, "uv", st.data(), "weight", weight.data(), RI_NULL);
  };
  EXPECT_EQ(std::string(ribHeader) +
                "Declare \"uv\" \"facevarying float[2]\"\n"
                "Declare \"weight\" \"facevertex float\"\n"
                "PointsPolygons[3 ] [4 5 6 ]  \"uv\" [0 0 1 0 0 1] \"weight\" [0.5 1 2]\n\n",
            CaptureRib(calls));
  const std::string zero = "00 00 00 00 ", one = "3F 80 00 00 ";
  EXPECT_EQ(Legible(std::string(ribHeader) +
                    "Declare \"uv\" \"facevarying float[2]\"\n"
                    "Declare \"weight\" \"facevertex float\"\n"
                    "PointsPolygons[3 ] [4 5 6 ]  \"uv\" " +
                    FromHex("C8 06 " + zero + zero + one + zero + zero + one) + " \"weight\" " +
                    FromHex("C8 03 3F 00 00 00 " + one + "40 00 00 00") + "\n\n"),
            Legible(CaptureRib(calls, Encoding::binary)));
}

}  // namespace
}  // namespace quastor
