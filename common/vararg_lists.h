// Reading the variable argument lists of the binding and of the writer: the
// token/value pairs that follow a call's fixed arguments, and the times of
// a vararg MotionBegin. Private to the library; not installed.
#ifndef QUASTOR_COMMON_VARARG_LISTS_H
#define QUASTOR_COMMON_VARARG_LISTS_H

#include <alloca.h>  // alloca: the pairs of a long list

#include <cstdarg>  // va_list, va_start, va_arg, va_end
#include <cstdint>  // uint32_t, uint64_t: the bits of a time
#include <cstring>  // memcpy: reading and writing those bits
#include <memory>   // unique_ptr: motion times beyond the fixed room
#include <new>      // nothrow

#include "ri/context.h"  // maxParamPairs
#include "ri/ri.h"

namespace quastor {

// Reads token/value pairs from args into tokens and values, each of
// maxParamPairs entries, up to the first null token or maxParamPairs pairs,
// and returns their number.
inline RtInt CollectParamList(va_list args, RtToken tokens[], RtPointer values[]) {
  RtInt n = 0;
  while (n < maxParamPairs) {
    RtToken token = va_arg(args, RtToken);
    if (token == nullptr) break;
    tokens[n] = token;
    values[n] = va_arg(args, RtPointer);
    ++n;
  }
  return n;
}

// value rounded to the nearest float, ties to even, whatever rounding mode
// the caller has set: a time is written as the same number in every mode,
// as every other number is. Done on the bits, as no floating-point
// conversion is free of the mode.
inline RtFloat NearestFloat(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t sign = static_cast<uint32_t>(bits >> 32) & 0x80000000u;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  uint32_t result;
  if (exponent == 0x7FF) {
    // Infinities and NaNs convert exactly, in every mode.
    return static_cast<RtFloat>(value);
  }
  // The float exponent field the value would have if it were normal.
  const int floatExponent = exponent - 1023 + 127;
  if (floatExponent >= 0xFF) {
    result = 0x7F800000u;  // beyond the largest float: infinity
  } else if (exponent == 0) {
    result = 0;  // zero, or a double too small for any float
  } else {
    significand |= uint64_t{1} << 52;
    // Drop the 29 bits a float lacks, more for a subnormal float.
    const int shift = floatExponent >= 1 ? 29 : 29 + 1 - floatExponent;
    if (shift > 54) {
      result = 0;  // below half the smallest subnormal
    } else {
      uint64_t kept = significand >> shift;
      const uint64_t dropped = significand & ((uint64_t{1} << shift) - 1);
      const uint64_t half = uint64_t{1} << (shift - 1);
      if (dropped > half || (dropped == half && (kept & 1) != 0)) ++kept;
      // kept carries the implicit bit at bit 23 for a normal float, so the
      // exponent field is added less one; a carry out of the significand
      // raises the exponent, up to infinity, and a subnormal that rounds up
      // to 2^23 becomes the smallest normal.
      result = floatExponent >= 1
                   ? (static_cast<uint32_t>(floatExponent - 1) << 23) + static_cast<uint32_t>(kept)
                   : static_cast<uint32_t>(kept);
    }
  }
  result |= sign;
  RtFloat rounded;
  std::memcpy(&rounded, &result, sizeof rounded);
  return rounded;
}

// The n times of a vararg MotionBegin, each passed as a double: up to
// motionTimesRoom are kept in place, more on the heap, so every time given is
// read. Times() is null only when that storage could not be had.
class MotionTimes {
 public:
  static constexpr int motionTimesRoom = 100;

  MotionTimes(RtInt n, va_list args) {
    if (n > motionTimesRoom) {
      heap_.reset(new (std::nothrow) RtFloat[n]);
      times_ = heap_.get();
    }
    if (times_ == nullptr) return;
    for (RtInt i = 0; i < n; ++i) times_[i] = NearestFloat(va_arg(args, double));
  }
  MotionTimes(const MotionTimes&) = delete;
  MotionTimes& operator=(const MotionTimes&) = delete;

  RtFloat* Times() { return times_; }

 private:
  RtFloat room_[motionTimesRoom];
  std::unique_ptr<RtFloat[]> heap_;
  RtFloat* times_ = room_;
};

// va_start for the pairs of a binding call. Many of the binding's own
// signatures put the pairs after an RtFloat (RiSphere's thetamax,
// RiMakeTexture's twidth), a type that variadic calls promote; clang warns
// (-Wvarargs) that the language leaves this undefined. The compilers we build with find the
// variable arguments from the count of named ones, not from the type of the
// last, and the signatures are fixed, so the warning is silenced here, for
// these lists only.
#if defined(__clang__)
#define QUASTOR_START_PAIRS(list, last)                                              \
  _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wvarargs\"") \
      va_start(list, last) _Pragma("clang diagnostic pop")
#else
#define QUASTOR_START_PAIRS(list, last) va_start(list, last)
#endif

// Most lists have a few pairs: up to fewParamPairs are collected in arrays
// of the calling frame, longer lists in arrays of maxParamPairs taken from
// the stack only for them. A vararg call whose frame always held 8 KiB of
// pairs took measurably longer, however short its list.
constexpr RtInt fewParamPairs = 16;
static_assert(fewParamPairs <= maxParamPairs, "a short list is a list");

// Reads pairs from args into tokens and values, each of fewParamPairs
// entries, as CollectParamList does, and returns their number; -1, having
// read the next token, when there are more than fewParamPairs.
inline RtInt CollectFewPairs(va_list args, RtToken tokens[], RtPointer values[]) {
  for (RtInt n = 0;; ++n) {
    const RtToken token = va_arg(args, RtToken);
    if (token == nullptr) return n;
    if (n == fewParamPairs) return -1;
    tokens[n] = token;
    values[n] = va_arg(args, RtPointer);
  }
}

// Declares tokens, values and n in the calling frame and fills them with the
// pairs that follow the named argument `last` of a variadic function, up to
// maxParamPairs.
#define QUASTOR_COLLECT_PAIRS(last)                                                           \
  RtToken fewTokens[::quastor::fewParamPairs];                                                \
  RtPointer fewValues[::quastor::fewParamPairs];                                              \
  RtToken* tokens = fewTokens;                                                                \
  RtPointer* values = fewValues;                                                              \
  RtInt n;                                                                                    \
  do {                                                                                        \
    va_list pairArgs;                                                                         \
    QUASTOR_START_PAIRS(pairArgs, last);                                                      \
    n = ::quastor::CollectFewPairs(pairArgs, tokens, values);                                 \
    va_end(pairArgs);                                                                         \
    if (n < 0) {                                                                              \
      tokens = static_cast<RtToken*>(alloca(::quastor::maxParamPairs * sizeof(RtToken)));     \
      values = static_cast<RtPointer*>(alloca(::quastor::maxParamPairs * sizeof(RtPointer))); \
      QUASTOR_START_PAIRS(pairArgs, last);                                                    \
      n = ::quastor::CollectParamList(pairArgs, tokens, values);                              \
      va_end(pairArgs);                                                                       \
    }                                                                                         \
  } while (0)

}  // namespace quastor

#endif  // QUASTOR_COMMON_VARARG_LISTS_H
