/*
 * Checks the standard pixel filters as plain functions, without a context: a table calls each at
 * chosen offsets and widths and compares the weight with a known number. A second test compares
 * the addresses of the filters and of the procedural subdivision functions, since those are what
 * identify a function when it is written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>

#include "ri/ri.h"

namespace quastor {
namespace {

// Weights at chosen points; a tolerance of 0 demands the exact value.
TEST(StandardFilters, WeightsAtChosenPoints) {
  struct Case {
    const char* name;
    RtFilterFunc filter;
    // Offsets are from the filter's centre and widths are full widths, so a box of width 1 ends at
    // 0.5 on each side: 0.49 is inside, and 0.5 already counts as outside.
    RtFloat x, y, xwidth, ywidth;
    double weight;
    double tolerance;
  };
  // The gaussian rows follow exp(-2((2x/xwidth)² + (2y/ywidth)²)): x = 1 with width 2 gives
  // exp(-2) = 0.1353, with width 4 exp(-0.5) = 0.6065. The triangle at (0.5, 0.25) with widths 2
  // has 0.5 along x and 0.75 along y; the minimum is 0.5, where a product would give 0.375.
  const Case cases[] = {
      {"gaussian centre", RiGaussianFilter, 0, 0, 2, 2, 1.0, 0},
      {"gaussian half width along x", RiGaussianFilter, 1, 0, 2, 2, 0.1353352832, 1e-7},
      {"gaussian half width along y", RiGaussianFilter, 0, -1, 2, 2, 0.1353352832, 1e-7},
      {"gaussian diagonal", RiGaussianFilter, 0.5f, 0.5f, 2, 2, 0.3678794412, 1e-7},
      {"gaussian wide in x", RiGaussianFilter, 1, 0, 4, 2, 0.6065306597, 1e-7},
      {"box on the edge", RiBoxFilter, 0.5f, 0, 1, 1, 0.0, 0},
      {"box just inside", RiBoxFilter, 0.49f, 0, 1, 1, 1.0, 0},
      {"box on the y edge", RiBoxFilter, 0, -0.5f, 1, 1, 0.0, 0},
      {"box inside a tall box", RiBoxFilter, 0, 0.6f, 1, 2, 1.0, 0},
      {"box outside in x only", RiBoxFilter, 0.6f, 0, 1, 2, 0.0, 0},
      {"triangle with ty zero", RiTriangleFilter, 0.25f, 0.5f, 1, 1, 0.0, 0},
      {"triangle along x", RiTriangleFilter, 0.25f, 0, 1, 1, 0.5, 0},
      {"triangle centre", RiTriangleFilter, 0, 0, 1, 1, 1.0, 0},
      {"triangle takes the minimum, not the product", RiTriangleFilter, 0.5f, 0.25f, 2, 2, 0.5, 0},
      {"triangle beyond the width", RiTriangleFilter, 2, 0, 1, 1, 0.0, 0},
      {"catmull-rom centre", RiCatmullRomFilter, 0, 0, 1, 1, 2.0, 0},
      {"catmull-rom centre ignores widths", RiCatmullRomFilter, 0, 0, 100, 0.5f, 2.0, 0},
      {"catmull-rom at 1", RiCatmullRomFilter, 1, 0, 4, 4, 0.0, 0},
      {"catmull-rom at 2", RiCatmullRomFilter, 2, 0, 4, 4, 0.0, 0},
      {"catmull-rom at 3", RiCatmullRomFilter, 3, 0, 4, 4, 0.0, 0},
      {"catmull-rom inner lobe", RiCatmullRomFilter, 0.5f, 0, 4, 4, 1.125, 0},
      {"catmull-rom outer lobe", RiCatmullRomFilter, 0, 1.5f, 4, 4, -0.125, 0},
      {"sinc centre", RiSincFilter, 0, 0, 4, 4, 1.0, 0},
      {"sinc near the centre", RiSincFilter, 0.00005f, 0, 4, 4, 1.0, 0},
      {"sinc at 1", RiSincFilter, 1, 0, 4, 4, 0.0, 1e-7},
      {"sinc at one half", RiSincFilter, 0.5f, 0, 4, 4, 0.6366197724, 1e-7},
      {"sinc at one and a half", RiSincFilter, 0, -1.5f, 4, 4, -0.2122065908, 1e-7},
      {"sinc at 2", RiSincFilter, 2, 0, 4, 4, 0.0, 1e-7},
      {"sinc beyond 2", RiSincFilter, 3, 0, 4, 4, 0.0, 0},
      {"sinc beyond 2 ignores widths", RiSincFilter, 2.1f, 0, 100, 100, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The float result is widened to double before comparing, so a tolerance of 0 suits only
    // weights a float holds exactly, such as 1.125 or -0.125.
    EXPECT_NEAR(c.weight, static_cast<double>(c.filter(c.x, c.y, c.xwidth, c.ywidth)), c.tolerance);
  }
}

// The writer tells the functions apart by address alone.
TEST(StandardFilters, EveryFunctionHasItsOwnAddress) {
  // The filters and the subdivision functions have different types, so their addresses are
  // compared as integers. Functions with identical bodies are at risk, as some linkers fold them
  // into one.
  const uintptr_t addresses[] = {
      reinterpret_cast<uintptr_t>(RiGaussianFilter),
      reinterpret_cast<uintptr_t>(RiBoxFilter),
      reinterpret_cast<uintptr_t>(RiTriangleFilter),
      reinterpret_cast<uintptr_t>(RiCatmullRomFilter),
      reinterpret_cast<uintptr_t>(RiSincFilter),
      reinterpret_cast<uintptr_t>(RiProcDelayedReadArchive),
      reinterpret_cast<uintptr_t>(RiProcRunProgram),
      reinterpret_cast<uintptr_t>(RiProcDynamicLoad),
  };
  // A set drops duplicates, so two functions sharing an address make it smaller than the array.
  const std::set<uintptr_t> distinct(std::begin(addresses), std::end(addresses));
  EXPECT_EQ(std::size(addresses), distinct.size());
}

}  // namespace
}  // namespace quastor
