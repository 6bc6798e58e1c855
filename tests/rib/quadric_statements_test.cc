/*
 * Checks the text and bytes that RibWriter writes for quadrics and polygon statements. The
 * quadrics share one table of expected heads and calls, which one test runs without parameters in
 * both encodings and another runs with a ClassProbe, so a new entry is covered by both. The
 * polygon cases pass count and index arrays and compare the output with ClassProbe::Expected for
 * the counts that follow from them. Other tests write real values and compare the vararg forms
 * with the array forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/class_probe.h"
#include "tests/support/rib_capture.h"

namespace quastor {
namespace {

using test::CaptureWriter;
using test::ClassProbe;
using test::Encoding;
using test::FromHex;
using test::Legible;

using ListCall = void (*)(RibWriter&, RtInt n, RtToken tokens[], RtPointer values[]);

// head is the expected text up to the parameters, without a newline. call makes the matching V
// call with the same fixed numbers and passes on the parameter list it is given.
struct QuadricCase {
  const char* head;
  ListCall call;
};

// These stand at namespace scope because a lambda that converts to the plain function pointer
// ListCall can capture nothing, but can still name them.
RtPoint hyperboloidStart = {1, 0, 0};
RtPoint hyperboloidEnd = {1, 1, 1};

// Fractions such as 0.75 and -0.25 are exact in binary floating point, so no rounding shows in the
// text. Cone, cylinder, disk, paraboloid and torus have a different number in each position, so
// exchanged arguments would change the head.
const QuadricCase quadrics[] = {
    {"Cone 1.5 0.5 360",
     [](RibWriter& w, RtInt n, RtToken t[], RtPointer v[]) { w.ConeV(1.5f, 0.5f, 360, n, t, v); }},
    {"Cylinder 1 -0.25 0.75 180",
     [](RibWriter& w, RtInt n, RtToken t[], RtPointer v[]) {
       w.CylinderV(1, -0.25f, 0.75f, 180, n, t, v);
     }},
    {"Disk 0.5 2 90",
     [](RibWriter& w, RtInt n, RtToken t[], RtPointer v[]) { w.DiskV(0.5f, 2, 90, n, t, v); }},
    {"Hyperboloid 1 0 0 1 1 1 360",
     [](RibWriter& w, RtInt n, RtToken t[], RtPointer v[]) {
       w.HyperboloidV(hyperboloidStart, hyperboloidEnd, 360, n, t, v);
     }},
    {"Paraboloid 2 0 3 270", [](RibWriter& w, RtInt n, RtToken t[],
                                RtPointer v[]) { w.ParaboloidV(2, 0, 3, 270, n, t, v); }},
    {"Sphere 1 -1 1 360",
     [](RibWriter& w, RtInt n, RtToken t[], RtPointer v[]) { w.SphereV(1, -1, 1, 360, n, t, v); }},
    {"Torus 3 0.5 0 180 360", [](RibWriter& w, RtInt n, RtToken t[],
                                 RtPointer v[]) { w.TorusV(3, 0.5f, 0, 180, 360, n, t, v); }},
};

// The fixed numbers are text in both encodings.
TEST(QuadricStatements, HeadsInBothEncodings) {
  for (const QuadricCase& c : quadrics) {
    SCOPED_TRACE(c.head);
    auto call = [&](RibWriter& w) { c.call(w, 0, nullptr, nullptr); };
    EXPECT_EQ(std::string(c.head) + "\n", CaptureWriter(call));
    EXPECT_EQ(std::string(c.head) + "\n", CaptureWriter(call, Encoding::binary));
  }
}

TEST(QuadricStatements, EveryQuadricHasFourVertexFourVaryingOneUniform) {
  for (const QuadricCase& c : quadrics) {
    SCOPED_TRACE(c.head);
    ClassProbe probe;
    // The two parts join without a separator: the text from Expected brings its own leading space
    // and final newline.
    EXPECT_EQ(c.head + ClassProbe::Expected(4, 4, 1),
              CaptureWriter([&](RibWriter& w) { c.call(w, probe.n, probe.tokens, probe.values); }));
  }
}

// A vertex point and a varying color take four points and four colors, a
// uniform and a constant float one value each; in binary only the values
// change form.
TEST(QuadricStatements, SphereWithPointColorAndFloats) {
  // Four values of three floats use up points and colors exactly. The uniform and constant arrays
  // each hold a second value, 8 and 10, that must not be written.
  RtFloat points[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  RtFloat colors[12] = {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1, 1, 1};
  RtFloat uniform[2] = {7, 8}, constant[2] = {9, 10};
  RtToken tokens[] = {"P", "Cs", "uniform float u", "constant float k"};
  RtPointer values[] = {points, colors, uniform, constant};
  EXPECT_EQ(
      "Sphere 1 -1 1 360 \"P\" [1 2 3 4 5 6 7 8 9 10 11 12]"
      " \"Cs\" [0.5 0 0 0 0.5 0 0 0 0.5 1 1 1] \"uniform float u\" [7] \"constant float k\" [9]\n",
      CaptureWriter([&](RibWriter& w) { w.SphereV(1, -1, 1, 360, 4, tokens, values); }));
  // Both arrays move on by two together, so tokens and values stay paired and only the two floats
  // are passed. 40 E0 00 00 is 7 and 41 10 00 00 is 9, each after a count byte of 01.
  EXPECT_EQ(Legible("Sphere 1 -1 1 360 \"uniform float u\" " + FromHex("C8 01 40 E0 00 00") +
                    " \"constant float k\" " + FromHex("C8 01 41 10 00 00") + "\n"),
            Legible(CaptureWriter(
                [&](RibWriter& w) { w.SphereV(1, -1, 1, 360, 2, tokens + 2, values + 2); },
                Encoding::binary)));
}

TEST(QuadricStatements, VarargFormsMatchV) {
  RtFloat points[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  RtToken tokens[] = {"P"};
  RtPointer values[] = {points};
  // One loop of 4 vertices takes the same 12 floats as the torus, so both statements read the
  // points to the end.
  RtInt loops[] = {4};
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) { w.TorusV(3, 1, 0, 360, 360, 1, tokens, values); }),
            CaptureWriter([&](RibWriter& w) { w.Torus(3, 1, 0, 360, 360, "P", points, RI_NULL); }));
  EXPECT_EQ(CaptureWriter([&](RibWriter& w) { w.GeneralPolygonV(1, loops, 1, tokens, values); }),
            CaptureWriter([&](RibWriter& w) { w.GeneralPolygon(1, loops, "P", points, RI_NULL); }));
}

// Counts come from the count and index arrays: vertex and varying are the
// vertices of a polygon, or the largest index + 1 of a mesh (never below
// 1); uniform is 1, or the number of polygons of a mesh.
TEST(QuadricStatements, PolygonHeadsAndCounts) {
  struct Case {
    const char* name;
    void (*call)(RibWriter&, ClassProbe&);
    std::string expected;
  };
  const Case cases[] = {
      {"Polygon of 4", [](RibWriter& w, ClassProbe& p) { w.PolygonV(4, p.n, p.tokens, p.values); },
       "Polygon" + ClassProbe::Expected(4, 4, 1)},
      {"GeneralPolygon of loops 4 and 3",
       [](RibWriter& w, ClassProbe& p) {
         RtInt counts[] = {4, 3};
         w.GeneralPolygonV(2, counts, p.n, p.tokens, p.values);
       },
       "GeneralPolygon[4 3 ] " + ClassProbe::Expected(7, 7, 1)},
      {"PointsPolygons sharing an edge",
       [](RibWriter& w, ClassProbe& p) {
         // Indices 1 and 2 occur twice; the count is the largest index, 3 + 1 = 4, not the 6
         // entries.
         RtInt counts[] = {3, 3}, indices[] = {0, 1, 2, 2, 1, 3};
         w.PointsPolygonsV(2, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsPolygons[3 3 ] [0 1 2 2 1 3 ] " + ClassProbe::Expected(4, 4, 2)},
      {"PointsPolygons with the largest index first",
       [](RibWriter& w, ClassProbe& p) {
         // A search that kept the last index would give 1 + 1 = 2 here, not 8.
         RtInt counts[] = {4}, indices[] = {7, 2, 5, 1};
         w.PointsPolygonsV(1, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsPolygons[4 ] [7 2 5 1 ] " + ClassProbe::Expected(8, 8, 1)},
      {"PointsPolygons with negative indices only",
       [](RibWriter& w, ClassProbe& p) {
         // The largest index is -1, and -1 + 1 = 0 is raised to 1.
         RtInt counts[] = {3}, indices[] = {-1, -5, -2};
         w.PointsPolygonsV(1, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsPolygons[3 ] [-1 -5 -2 ] " + ClassProbe::Expected(1, 1, 1)},
      {"PointsPolygons of polygons without vertices",
       [](RibWriter& w, ClassProbe& p) {
         // The counts add up to no indices, so the null array is not read and is written as [].
         // Uniform still counts both polygons.
         RtInt counts[] = {0, 0};
         w.PointsPolygonsV(2, counts, nullptr, p.n, p.tokens, p.values);
       },
       "PointsPolygons[0 0 ] [] " + ClassProbe::Expected(1, 1, 2)},
      {"PointsPolygons without polygons",
       [](RibWriter& w, ClassProbe& p) {
         // Uniform does go down to 0, while vertex and varying stay at 1.
         w.PointsPolygonsV(0, nullptr, nullptr, p.n, p.tokens, p.values);
       },
       "PointsPolygons[] [] " + ClassProbe::Expected(1, 1, 0)},
      {"PointsGeneralPolygons of one polygon with two loops",
       [](RibWriter& w, ClassProbe& p) {
         // loops holds the number of loops of each polygon, so its sum is the length of counts,
         // and the sum of counts is the length of indices: 2 loops, then 4 + 3 = 7 indices.
         RtInt loops[] = {2}, counts[] = {4, 3}, indices[] = {0, 1, 2, 3, 4, 5, 6};
         w.PointsGeneralPolygonsV(1, loops, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsGeneralPolygons[2 ] [4 3 ] [0 1 2 3 4 5 6 ] " + ClassProbe::Expected(7, 7, 1)},
      {"PointsGeneralPolygons of two polygons",
       [](RibWriter& w, ClassProbe& p) {
         // 1 + 2 = 3 loops of 3 vertices make 9 indices, the largest being 4, which gives 5
         // vertices. Uniform is the 2 polygons, not the 3 loops.
         RtInt loops[] = {1, 2}, counts[] = {3, 3, 3}, indices[] = {0, 1, 2, 2, 1, 3, 4, 4, 4};
         w.PointsGeneralPolygonsV(2, loops, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsGeneralPolygons[1 2 ] [3 3 3 ] [0 1 2 2 1 3 4 4 4 ] " +
           ClassProbe::Expected(5, 5, 2)},
      {"PointsGeneralPolygons with negative indices only",
       [](RibWriter& w, ClassProbe& p) {
         RtInt loops[] = {1}, counts[] = {2}, indices[] = {-3, -1};
         w.PointsGeneralPolygonsV(1, loops, counts, indices, p.n, p.tokens, p.values);
       },
       "PointsGeneralPolygons[1 ] [2 ] [-3 -1 ] " + ClassProbe::Expected(1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassProbe probe;
    EXPECT_EQ(c.expected, CaptureWriter([&](RibWriter& w) { c.call(w, probe); }));
  }
}

// Without parameters a polygon list still ends in the space before the
// list, then the newline; integers stay text in binary.
TEST(QuadricStatements, PolygonArraysAreTextInBinary) {
  RtInt counts[] = {3}, indices[] = {0, 1, 2};
  auto call = [&](RibWriter& w) { w.PointsPolygonsV(1, counts, indices, 0, nullptr, nullptr); };
  EXPECT_EQ("PointsPolygons[3 ] [0 1 2 ] \n", CaptureWriter(call));
  EXPECT_EQ("PointsPolygons[3 ] [0 1 2 ] \n", CaptureWriter(call, Encoding::binary));
}

}  // namespace
}  // namespace quastor
