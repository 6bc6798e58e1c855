/*
 * Writes a table of geometry calls through one RibWriter, reads the output back with the RIB
 * reader and checks how many values each parameter received. Every call passes the same four
 * tokens, one per storage class, so the cases differ only in their counts. The two tokens declared
 * here must be written before the calls that use them, and their Declare statements shift each
 * case by two among the statements read back. The whole round runs once per encoding, with the
 * same counts expected in both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/rib_capture.h"
#include "tests/support/rib_reader.h"

namespace quastor {
namespace {

using test::Encoding;
using test::RibFile;
using test::RibParameter;
using test::RibStatement;

// Every primitive, read back: its keyword, and one parameter of each storage
// class carrying the values its declaration times the primitive's vertex,
// varying and uniform counts call for.
TEST(GeometryStructure, ParameterValuesFollowThePrimitiveCounts) {
  // One buffer backs all four parameters of every call, so it must cover the longest list: the
  // bicubic PatchMesh takes 3 * 28 = 84 floats for "P".
  static std::vector<RtFloat> floats(1024, 0.25f);
  RtToken tokens[] = {"P", "Cs", "ufloat", "cfloat2"};
  RtPointer values[] = {floats.data(), floats.data(), floats.data(), floats.data()};
  constexpr RtInt n = 4;
  // The calls capture the local arrays by reference, which a plain function pointer could not do.
  struct Case {
    const char* keyword;
    int vertex, varying, uniform;
    std::function<void(RibWriter&)> call;
  };
  RtPoint p1 = {0, 0, 0}, p2 = {1, 1, 1};
  // GeneralPolygon's vertex count is the sum of its loops, 4 + 3 = 7; that of PointsPolygons is
  // the highest index plus one, 5 + 1 = 6.
  RtInt loops[] = {4, 3}, faces[] = {3, 3}, indices[] = {0, 1, 2, 2, 1, 5};
  RtInt quads[] = {4, 3}, quadIndices[] = {0, 1, 2, 3, 3, 2, 4};
  RtInt curveVertices[] = {4, 7};
  const Case cases[] = {
      {"Sphere", 4, 4, 1, [&](RibWriter& w) { w.SphereV(1, -1, 1, 360, n, tokens, values); }},
      {"Cone", 4, 4, 1, [&](RibWriter& w) { w.ConeV(1, 1, 360, n, tokens, values); }},
      {"Cylinder", 4, 4, 1, [&](RibWriter& w) { w.CylinderV(1, 0, 1, 360, n, tokens, values); }},
      {"Disk", 4, 4, 1, [&](RibWriter& w) { w.DiskV(0, 1, 360, n, tokens, values); }},
      {"Hyperboloid", 4, 4, 1,
       [&](RibWriter& w) { w.HyperboloidV(p1, p2, 360, n, tokens, values); }},
      {"Paraboloid", 4, 4, 1,
       [&](RibWriter& w) { w.ParaboloidV(1, 0, 1, 360, n, tokens, values); }},
      {"Torus", 4, 4, 1, [&](RibWriter& w) { w.TorusV(1, 0.5f, 0, 360, 360, n, tokens, values); }},
      {"Polygon", 5, 5, 1, [&](RibWriter& w) { w.PolygonV(5, n, tokens, values); }},
      {"GeneralPolygon", 7, 7, 1,
       [&](RibWriter& w) { w.GeneralPolygonV(2, loops, n, tokens, values); }},
      {"PointsPolygons", 6, 6, 2,
       [&](RibWriter& w) { w.PointsPolygonsV(2, faces, indices, n, tokens, values); }},
      {"Patch", 4, 4, 1, [&](RibWriter& w) { w.PatchV("bilinear", n, tokens, values); }},
      {"Patch", 16, 4, 1, [&](RibWriter& w) { w.PatchV("bicubic", n, tokens, values); }},
      // Bicubic, step 3: 2 segments in u, 1 in v.
      {"PatchMesh", 28, 6, 2,
       [&](RibWriter& w) {
         // Vertex: 7 * 4 = 28. Varying, at the segment corners: (2 + 1) * (1 + 1) = 6. Uniform,
         // per patch: 2 * 1 = 2.
         w.PatchMeshV("bicubic", 7, "nonperiodic", 4, "nonperiodic", n, tokens, values);
       }},
      // Cubic, step 3: 1 and 2 segments, one uniform value set per curve.
      {"Curves", 11, 5, 2,
       [&](RibWriter& w) {
         // Vertex: 4 + 7 = 11. Varying, one more than the segments of each curve: 2 + 3 = 5.
         w.CurvesV("cubic", 2, curveVertices, "nonperiodic", n, tokens, values);
       }},
      {"Points", 6, 6, 1, [&](RibWriter& w) { w.PointsV(6, n, tokens, values); }},
      {"SubdivisionMesh", 5, 5, 2,
       [&](RibWriter& w) {
         w.SubdivisionMeshV("catmull-clark", 2, quads, quadIndices, 0, nullptr, nullptr, nullptr,
                            nullptr, n, tokens, values);
       }},
  };
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    SCOPED_TRACE(encoding == Encoding::ascii ? "ascii" : "binary");
    std::string rib = test::CaptureWriter(
        [&](RibWriter& writer) {
          writer.Declare("ufloat", "uniform float");
          writer.Declare("cfloat2", "constant float[2]");
          for (const Case& c : cases) c.call(writer);
        },
        encoding);
    RibFile file = test::ReadRib(rib);
    ASSERT_EQ("", file.error) << test::Legible(rib);
    // A wrong total ends the test here, because the loop below indexes statements[i + 2] for each
    // case.
    ASSERT_EQ(2 + sizeof cases / sizeof cases[0], file.statements.size()) << test::Summary(file);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      const Case& c = cases[i];
      const RibStatement& statement = file.statements[i + 2];
      SCOPED_TRACE(test::Summary(RibFile{{statement}, {}, ""}));
      EXPECT_EQ(c.keyword, statement.keyword);
      // The parameters begin at the first argument that is the token "P".
      size_t first = 0;
      while (first < statement.arguments.size() && statement.arguments[first].text != "P") ++first;
      std::vector<RibParameter> parameters;
      ASSERT_TRUE(test::ReadParameters(statement, first, &parameters));
      ASSERT_EQ(4u, parameters.size());
      // "P" and "Cs" take three floats per item, and the constant float[2] ignores the primitive's
      // counts. The bicubic PatchMesh gives 84, 18, 2 and 2.
      const size_t expected[] = {3u * c.vertex, 3u * c.varying, 1u * c.uniform, 2};
      for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(tokens[k]);
        EXPECT_EQ(tokens[k], parameters[k].token);
        ASSERT_NE(nullptr, parameters[k].values);
        EXPECT_EQ(encoding == Encoding::binary, parameters[k].values->binary);
        EXPECT_EQ(expected[k], parameters[k].values->elements.size());
      }
    }
  }
}

}  // namespace
}  // namespace quastor
