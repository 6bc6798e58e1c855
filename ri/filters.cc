// The standard pixel filters and procedural subdivision functions. The writer
// only compares addresses with these, so each is a function of its own.
#include <cmath>  // exp, fabs, sin, sqrt

#include "ri/ri.h"

namespace {

// Weights are worked out in double precision.
double Wide(RtFloat value) { return static_cast<double>(value); }

}  // namespace

extern "C" {

RtFloat RiGaussianFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
  double a = Wide(x) / (Wide(xwidth) * 0.5);
  double b = Wide(y) / (Wide(ywidth) * 0.5);
  return static_cast<RtFloat>(std::exp(-2.0 * (a * a + b * b)));
}

RtFloat RiBoxFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
  bool inside = std::fabs(Wide(x)) < Wide(xwidth) * 0.5 && std::fabs(Wide(y)) < Wide(ywidth) * 0.5;
  return inside ? 1.0f : 0.0f;
}

// The two axes combine by their minimum, not their product; ty is rounded to
// single precision before the two are compared.
RtFloat RiTriangleFilter(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth) {
  double tx = 1.0 - std::fabs(Wide(x)) / (Wide(xwidth) * 0.5);
  double ty = Wide(static_cast<RtFloat>(1.0 - std::fabs(Wide(y)) / (Wide(ywidth) * 0.5)));
  double weight = ty < tx ? ty : tx;
  return weight < 0.0 ? 0.0f : static_cast<RtFloat>(weight);
}

// Radial, of radius 2 whatever the widths.
RtFloat RiCatmullRomFilter(RtFloat x, RtFloat y, RtFloat /*xwidth*/, RtFloat /*ywidth*/) {
  double r2 = Wide(x) * Wide(x) + Wide(y) * Wide(y);
  double r = std::sqrt(r2);
  if (r2 > 4.0) return 0.0f;
  if (r < 1.0) return static_cast<RtFloat>(r2 * (3.0 * r - 5.0) + 2.0);
  return static_cast<RtFloat>(r2 * (5.0 - r) - 8.0 * r + 4.0);
}

// Radial, of radius 2 whatever the widths; r and the constants are single
// precision values.
RtFloat RiSincFilter(RtFloat x, RtFloat y, RtFloat /*xwidth*/, RtFloat /*ywidth*/) {
  const double pi = Wide(3.1415927f);
  const double tiny = Wide(0.0001f);
  double r = Wide(static_cast<RtFloat>(std::sqrt(Wide(x) * Wide(x) + Wide(y) * Wide(y))));
  if (r > 2.0) return 0.0f;
  if (r < tiny) return 1.0f;
  return static_cast<RtFloat>(std::sin(pi * r) / (pi * r));
}

RtVoid RiProcDelayedReadArchive(RtPointer, RtFloat) {}
RtVoid RiProcRunProgram(RtPointer, RtFloat) {}
RtVoid RiProcDynamicLoad(RtPointer, RtFloat) {}
RtVoid RiProc2DelayedReadArchive(RtContextHandle, RtFloat, RtInt, RtToken[], RtPointer[]) {}
RtVoid RiProc2DynamicLoad(RtContextHandle, RtFloat, RtInt, RtToken[], RtPointer[]) {}
RtVoid RiSimpleBound(RtContextHandle, RtBound, RtInt, RtToken[], RtPointer[]) {}

}  // extern "C"
