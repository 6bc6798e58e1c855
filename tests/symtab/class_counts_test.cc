#include "symtab/class_counts.h"

#include <gtest/gtest.h>

#include <cstdint>  // INT32_MAX, INT32_MIN
#include <vector>

namespace quastor {
namespace {

// The largest index plus one, wherever in the array the largest stands
// (arrays of every length from 0 to 40, which the eight-at-a-time pass and
// the values after it share in every proportion); negative indices never
// raise it, and INT32_MAX gives INT32_MAX, not a wrapped count.
TEST(PointCount, LargestIndexAnywhereInTheArray) {
  for (RtInt n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::vector<RtInt> indices(static_cast<size_t>(n));
    for (RtInt i = 0; i < n; ++i) indices[static_cast<size_t>(i)] = (i * 7) % 5 - 3;  // -3 to 1
    RtInt base = 0;
    for (RtInt v : indices) base = v > base ? v : base;
    EXPECT_EQ(PointCount(indices.data(), n), base + 1);
    for (RtInt at = 0; at < n; ++at) {
      for (RtInt largest : {RtInt{1000}, RtInt{INT32_MAX}}) {
        std::vector<RtInt> with = indices;
        with[static_cast<size_t>(at)] = largest;
        EXPECT_EQ(PointCount(with.data(), n), largest == INT32_MAX ? INT32_MAX : largest + 1) << at;
      }
    }
    std::vector<RtInt> negative(static_cast<size_t>(n), INT32_MIN);
    EXPECT_EQ(PointCount(negative.data(), n), 1);
  }
}

// The sum of every entry and the first negative one, wherever it stands in
// arrays of every length from 0 to 40 (the eight-lane pass and the entries
// after it in every proportion); a later negative entry never moves the
// first, and sums beyond RtInt are exact.
TEST(CheckCounts, SumAndFirstNegativeAnywhereInTheArray) {
  for (size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::vector<RtInt> counts(n);
    long long sum = 0;
    for (size_t i = 0; i < n; ++i) {
      counts[i] = static_cast<RtInt>(i % 4);
      sum += counts[i];
    }
    CheckedCounts plain = CheckCounts(counts.data(), n);
    EXPECT_EQ(plain.sum, sum);
    EXPECT_EQ(plain.firstNegative, -1);
    for (size_t at = 0; at < n; ++at) {
      std::vector<RtInt> with = counts;
      with[at] = -2;
      if (at + 1 < n) with[n - 1] = INT32_MIN;
      EXPECT_EQ(CheckCounts(with.data(), n).firstNegative, static_cast<long long>(at)) << at;
    }
    std::vector<RtInt> large(n, INT32_MAX);
    EXPECT_EQ(CheckCounts(large.data(), n).sum, static_cast<long long>(n) * INT32_MAX);
  }
}

// A mesh's faces count as a PointsPolygons' polygons: faces uniform, face
// corners facevarying, the largest index plus one vertex and varying.
TEST(ClassCounts, SubdivisionMeshCountsAsPointsPolygons) {
  RtInt nvertices[] = {4, 3};
  RtInt vertices[] = {0, 1, 4, 3, 1, 2, 4};
  ClassCounts mesh = SubdivisionMeshClassCounts(2, nvertices, vertices);
  EXPECT_EQ(mesh.vertex, 5);
  EXPECT_EQ(mesh.varying, 5);
  EXPECT_EQ(mesh.uniform, 2);
  EXPECT_EQ(mesh.faceVarying, 7);
}

// The statements that can refuse say why, and leave the caller's counts as
// they were; null words are no words.
TEST(ClassCounts, RefusedStatementsLeaveTheCountsUnchanged) {
  struct Case {
    const char* name;
    CountStatus (*count)(ClassCounts*);
    CountStatus status;
  };
  const Case cases[] = {
      {"patch mesh of an unknown type",
       [](ClassCounts* c) {
         return PatchMeshClassCounts("Bilinear", 2, "periodic", 2, "periodic", 3, 3, c);
       },
       CountStatus::unknownType},
      {"patch mesh of a null type",
       [](ClassCounts* c) {
         return PatchMeshClassCounts(nullptr, 2, "periodic", 2, "periodic", 3, 3, c);
       },
       CountStatus::unknownType},
      {"bicubic patch mesh with u step 0",
       [](ClassCounts* c) {
         return PatchMeshClassCounts("bicubic", 4, "nonperiodic", 4, "nonperiodic", 0, 3, c);
       },
       CountStatus::stepBelowOne},
      {"bicubic patch mesh with v step -1",
       [](ClassCounts* c) {
         return PatchMeshClassCounts("bicubic", 4, "nonperiodic", 4, "nonperiodic", 3, -1, c);
       },
       CountStatus::stepBelowOne},
      {"cubic curves with v step 0",
       [](ClassCounts* c) {
         RtInt vertices[] = {4};
         return CurvesClassCounts("cubic", 1, vertices, "nonperiodic", 0, c);
       },
       CountStatus::stepBelowOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassCounts counts{7, 8, 9, 10};
    EXPECT_EQ(c.status, c.count(&counts));
    EXPECT_EQ(7, counts.vertex);
    EXPECT_EQ(8, counts.varying);
    EXPECT_EQ(9, counts.uniform);
    EXPECT_EQ(10, counts.faceVarying);
  }
}

// Steps play no part in what does not divide by them: bilinear meshes and
// linear curves (a null type is linear, a null wrap does not wrap).
TEST(ClassCounts, StepsOnlyMatterToCubicTypes) {
  ClassCounts mesh;
  ASSERT_EQ(CountStatus::counted,
            PatchMeshClassCounts("bilinear", 3, nullptr, 2, "periodic", 0, -1, &mesh));
  EXPECT_EQ(6, mesh.vertex);
  EXPECT_EQ(6, mesh.varying);
  EXPECT_EQ(4, mesh.uniform);
  EXPECT_EQ(6, mesh.faceVarying);
  RtInt vertices[] = {3, 5};
  ClassCounts curves;
  ASSERT_EQ(CountStatus::counted, CurvesClassCounts(nullptr, 2, vertices, nullptr, 0, &curves));
  EXPECT_EQ(8, curves.vertex);
  EXPECT_EQ(8, curves.varying);
  EXPECT_EQ(2, curves.uniform);
  EXPECT_EQ(8, curves.faceVarying);
}

}  // namespace
}  // namespace quastor
