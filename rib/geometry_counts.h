// Small helpers the primitive statements share to work out their counts.
// Counts are summed and multiplied in 64 bits and held within RtInt, so no
// caller's argument or array can make them wrap.
#ifndef QUASTOR_RIB_GEOMETRY_COUNTS_H
#define QUASTOR_RIB_GEOMETRY_COUNTS_H

#include <cstdint>  // INT32_MAX, INT32_MIN
#include <cstring>  // strcmp

#include "ri/ri.h"

namespace quastor {

// Exact, case-sensitive comparison; a null text is no word.
inline bool IsWord(const char* text, const char* word) {
  return text != nullptr && std::strcmp(text, word) == 0;
}

inline RtInt ToCount(long long count) {
  if (count > INT32_MAX) return INT32_MAX;
  if (count < INT32_MIN) return INT32_MIN;
  return static_cast<RtInt>(count);
}

// a times b held within RtInt; a product beyond 64 bits is held by its sign.
inline RtInt ProductCount(long long a, long long b) {
  long long product;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT32_MIN : INT32_MAX;
  return ToCount(product);
}

// Segments along one direction of n control points of a cubic patch mesh or
// curve whose basis advances step (above 0) points per segment.
inline long long CubicSegments(long long n, bool periodic, RtInt step) {
  return periodic ? n / step : (n - 4) / step + 1;
}

// The sum of the first count entries.
inline RtInt SumOf(const RtInt* counts, RtInt count) {
  long long sum = 0;
  for (RtInt i = 0; i < count; ++i) sum += counts[i];
  return ToCount(sum);
}

// Points a mesh refers to: its largest index + 1, the largest index being at
// least 0, so negative indices never raise it and an empty index list counts
// one point. The indices alone decide, not the length of any parameter.
inline RtInt PointCount(const RtInt* indices, RtInt count) {
  RtInt largest = 0;
  for (RtInt i = 0; i < count; ++i) {
    if (indices[i] > largest) largest = indices[i];
  }
  return ToCount(static_cast<long long>(largest) + 1);
}

}  // namespace quastor

#endif  // QUASTOR_RIB_GEOMETRY_COUNTS_H
