// Exact "%g" and "%f" text of a float, by integer arithmetic.
//
// A finite nonzero float is m * 2^e with an integer m below 2^24. Scaling it
// by a power of ten stays exact in 128-bit integers: a multiplication by 5^s
// and a shift for small values, a division by 10^t for large ones. The
// remainder of that scaling decides the rounding, so ties are seen exactly
// and go to the even digit, as the C library rounds the exact binary value.
//
// The "%g" text is built in registers and stored with at most two
// overlapping word stores. The binades whose values have decimal exponents
// from -12 to 5 (all but the very small and the very large) take a short
// path: one table entry gives the threshold between their two decimal
// exponents and, for each, the multiplier and shift of the scaling. In the
// lists, a block of whole numbers below 10^6 is written as their integer
// digits, without the scaling. Where the processor has AVX-512, lists of
// more than four values go eight at a time through the vectors of
// float_format_avx512.cc instead.

#include "rib/float_format.h"

#include <cassert>  // assert: ranges our own arithmetic guarantees
#include <cfloat>   // FLT_EVAL_METHOD: float arithmetic in float precision
#include <cmath>    // fabs: the magnitude of a whole number
#include <cstddef>  // size_t
#include <cstdint>  // uint16_t, uint32_t, uint64_t
#include <cstring>  // memcpy: float bits, word stores

#include "common/cpu_features.h"
#include "rib/decimal.h"

namespace quastor {
namespace {

__extension__ typedef unsigned __int128 Uint128;

// 5^0..5^50 and 10^0..10^38, all below 2^128.
constexpr int maxFivePower = 50;
constexpr int maxTenPower = 38;

// floor(x * log10(2)) for |x| < 1700.
constexpr int FloorLog10Pow2(int x) { return (x * 78913) >> 18; }

// Float binary exponents, from the smallest denormal to the largest normal.
constexpr int minBinaryExponent = -149;
constexpr int maxBinaryExponent = 127;
constexpr int binaryExponentCount = maxBinaryExponent - minBinaryExponent + 1;

struct Tables {
  Uint128 five[maxFivePower + 1];
  Uint128 ten[maxTenPower + 1];
  // For the binade [2^E, 2^(E + 1)), indexed by E - minBinaryExponent: the
  // smallest 24-bit significand M with M * 2^(E - 23) >= 10^(k + 1), where
  // k = FloorLog10Pow2(E). Values from there on have decimal exponent k + 1,
  // those below it k. Above 2^24 when the binade holds no power of ten.
  uint32_t nextPowerOfTen[binaryExponentCount];

  constexpr Tables() : five(), ten(), nextPowerOfTen() {
    five[0] = 1;
    for (int i = 1; i <= maxFivePower; ++i) five[i] = five[i - 1] * 5;
    ten[0] = 1;
    for (int i = 1; i <= maxTenPower; ++i) ten[i] = ten[i - 1] * 10;
    for (int binary = minBinaryExponent; binary <= maxBinaryExponent; ++binary) {
      // 10^j / 2^q with j = k + 1 and q = E - 23, rounded up.
      const int j = FloorLog10Pow2(binary) + 1;
      const int q = binary - 23;
      Uint128 threshold = 0;
      if (j >= 0) {
        // 5^j * 2^(j - q).
        const int shift = j - q;
        threshold = shift >= 0 ? five[j] << shift : ((five[j] - 1) >> -shift) + 1;
      } else {
        // 2^(-q - j) / 5^-j, with -q - j at most 128: ceil(x / d) is
        // (x - 1) / d + 1, and x - 1 fits.
        const int shift = -q + j;
        const Uint128 allBelow =
            shift == 128 ? ~static_cast<Uint128>(0) : (static_cast<Uint128>(1) << shift) - 1;
        threshold = allBelow / five[-j] + 1;
      }
      nextPowerOfTen[binary - minBinaryExponent] = static_cast<uint32_t>(threshold);
    }
  }
};

constexpr Tables tables;

// The binades of normal floats whose decimal exponents lie in [-12, 5]:
// 2^-39 to 2^20. For each of its two decimal exponents x (x = k and k + 1,
// from below and from the threshold on), value * 10^(5 - x) is
// m * 5^(5 - x) / 2^shift with m the 24-bit significand, a product below
// 2^64. Entry 2 * i + 1 is for the exponent from the threshold of binade i
// on, entry 2 * i for those below it, so that the choice is an index and not
// a branch. An exponent outside the range has shift 0.
constexpr int firstFastBinary = -39;
constexpr int fastBinadeCount = 20 - firstFastBinary;

struct Scale {
  uint64_t multiplier;
  // 2^(shift - 1) - 1: (p + bias + odd) >> shift rounds p / 2^shift half to
  // even when odd is the low bit of p >> shift, and p + bias stays below
  // 2^64 (p < 2^24 * 5^17 < 2^63.5, bias < 2^45).
  uint64_t bias;
  uint8_t shift;
  int8_t exponent;
};

struct FastBinades {
  uint32_t threshold[fastBinadeCount];
  Scale scale[2 * fastBinadeCount];

  constexpr FastBinades() : threshold(), scale() {
    for (int i = 0; i < fastBinadeCount; ++i) {
      const int binary = firstFastBinary + i;
      threshold[i] = tables.nextPowerOfTen[binary - minBinaryExponent];
      for (int up = 0; up < 2; ++up) {
        const int exponent = FloorLog10Pow2(binary) + up;
        uint64_t multiplier = 0;
        int shift = 0;
        if (exponent >= -12 && exponent <= 5) {
          const int five = 5 - exponent;
          multiplier = static_cast<uint64_t>(tables.five[five]);
          shift = -(binary - 23 + five);
        }
        const uint64_t bias = shift > 0 ? (uint64_t{1} << (shift - 1)) - 1 : 0;
        scale[2 * i + up] =
            Scale{multiplier, bias, static_cast<uint8_t>(shift), static_cast<int8_t>(exponent)};
      }
    }
  }
};

constexpr FastBinades fastBinades;

// For the decimal exponents 0 to 5 of the fixed form: the bytes of the
// integer digits and the point after them.
struct FixedForm {
  uint64_t integerMask;
  uint64_t point;
};

struct FixedForms {
  FixedForm form[6];
  constexpr FixedForms() : form() {
    for (int exponent = 0; exponent <= 5; ++exponent) {
      const int integerDigits = exponent + 1;
      form[exponent] =
          FixedForm{(uint64_t{1} << (8 * integerDigits)) - 1, uint64_t{'.'} << (8 * integerDigits)};
    }
  }
};

constexpr FixedForms fixedForms;

using decimal::StoreLowFirst;

// The decoded float: negative, the class, and for finite nonzero values
// m * 2^e with 0 < m < 2^24.
enum class FloatKind { zero, finite, infinity, nan };

struct DecodedFloat {
  bool negative;
  FloatKind kind;
  uint32_t m;
  int e;
};

inline DecodedFloat Decode(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  DecodedFloat d;
  d.negative = (bits >> 31) != 0;
  const uint32_t biased = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0xFF) {
    d.kind = fraction == 0 ? FloatKind::infinity : FloatKind::nan;
    d.m = 0;
    d.e = 0;
  } else if (biased == 0) {
    d.kind = fraction == 0 ? FloatKind::zero : FloatKind::finite;
    d.m = fraction;
    d.e = -149;
  } else {
    d.kind = FloatKind::finite;
    d.m = fraction | 0x800000;
    d.e = static_cast<int>(biased) - 150;
  }
  return d;
}

// Writes "inf", "-inf", "nan" or "-nan"; for zero, the sign and `zero`.
// Returns the length.
__attribute__((noinline)) int WriteSpecial(const DecodedFloat& d, const char* zero, char* out) {
  char* p = out;
  if (d.negative) *p++ = '-';
  const char* text = d.kind == FloatKind::infinity ? "inf"
                     : d.kind == FloatKind::nan    ? "nan"
                                                   : zero;
  const size_t length = std::strlen(text);
  std::memcpy(p, text, length);
  return static_cast<int>(p - out) + static_cast<int>(length);
}

// p / 2^shift rounded half to even, for 0 < shift < the width of Uint and
// a quotient below 2^64. With r the remainder and h one half, rounding up is
// r > h, or r == h with an odd quotient: r + (quotient & 1) > h, one
// comparison and no branch.
template <typename Uint>
inline uint64_t ShiftRounded(Uint p, int shift) {
  const Uint quotient = p >> shift;
  const Uint remainder = p - (quotient << shift);
  const Uint half = static_cast<Uint>(1) << (shift - 1);
  const uint64_t q = static_cast<uint64_t>(quotient);
  return q + (remainder + (q & 1) > half ? 1 : 0);
}

// numerator / denominator rounded half to even, for a denominator below
// half the range of Uint and a quotient below 2^64.
template <typename Uint>
inline uint64_t DivideRounded(Uint numerator, Uint denominator) {
  const Uint quotient = numerator / denominator;
  const Uint twice = (numerator - quotient * denominator) * 2;
  const uint64_t q = static_cast<uint64_t>(quotient);
  return q + (twice + (q & 1) > denominator ? 1 : 0);
}

// m * 10^(5 - exponent) rounded half to even, for a significand m of a
// binade of the short path and its scale (shift > 0).
inline uint64_t ScaleRounded(uint32_t m, const Scale& scale) {
  const uint64_t p = uint64_t{m} * scale.multiplier;
  return (p + scale.bias + ((p >> scale.shift) & 1)) >> scale.shift;
}

// Writes v in exactly `width` decimal digits.
inline void WritePadded(uint64_t v, int width, char* out) { decimal::FormatPadded(v, width, out); }

// Writes v in decimal without leading zeros ("0" for zero); returns the
// length. Writes at most max(length, 8) bytes.
inline int WriteUint64(uint64_t v, char* out) { return decimal::FormatUnsigned(v, out); }

// Writes v in decimal without leading zeros, for v below 2^128.
int WriteUint128(Uint128 v, char* out) {
  constexpr uint64_t chunk = 1000000000000000000ULL;  // 10^18
  if ((v >> 64) == 0) return WriteUint64(static_cast<uint64_t>(v), out);
  const Uint128 high = v / chunk;
  const uint64_t low = static_cast<uint64_t>(v - high * chunk);
  const int length = WriteUint128(high, out);
  WritePadded(low, 18, out + length);
  return length + 18;
}

// value * 10^(5 - exponent) rounded half to even, for the decimal exponents
// outside [-12, 5]: tiny values need 128-bit products, large ones a division.
__attribute__((noinline)) uint64_t ScaleToSixDigitsWide(const DecodedFloat& d, int exponent) {
  if (exponent <= 5) {
    const int five = 5 - exponent;  // value * 10^five = m * 5^five * 2^(e + five)
    assert(five <= maxFivePower);
    const int shift = -(d.e + five);
    assert(shift > 0 && shift < 128);
    return ShiftRounded(static_cast<Uint128>(d.m) * tables.five[five], shift);
  }
  if (d.e < 0) {
    // Below 2^24: the divisor 10^(exponent - 5) * 2^-e stays small.
    return DivideRounded<uint64_t>(d.m, static_cast<uint64_t>(tables.ten[exponent - 5]) << -d.e);
  }
  return DivideRounded<Uint128>(static_cast<Uint128>(d.m) << d.e, tables.ten[exponent - 5]);
}

// Writes the "%g" text of d * 10^exponent, after the sign: d is the six
// digits of a number from 100000 to 999999 (SixDigits, the first digit in
// the low byte), read as d.ddddd; sign is 1 when out[0] holds a minus sign.
// Stores at most floatGRoom bytes at out; returns the length of the text,
// sign included.
inline __attribute__((always_inline)) int WriteGText(uint64_t digits, int exponent, int sign,
                                                     char* out) {
  // Significant digits go up to the last one that is not '0'.
  const uint64_t values = digits - 0x303030303030ULL;
  const int significant = ((63 - __builtin_clzll(values)) >> 3) + 1;
  char* p = out + sign;
  if (static_cast<unsigned>(exponent) <= 5) {
    // The first exponent + 1 digits, then the point and the rest, if any:
    // seven bytes at most, one store.
    const int integerDigits = exponent + 1;
    const FixedForm& form = fixedForms.form[exponent];
    StoreLowFirst(p, (digits & form.integerMask) | form.point | (digits & ~form.integerMask) << 8);
    return sign + (significant > integerDigits ? significant + 1 : integerDigits);
  }
  if (exponent < 0 && exponent >= -4) {
    // "0." and -exponent - 1 zeros, then the digits over the zeros beyond.
    const int prefix = 1 - exponent;
    StoreLowFirst(p, uint64_t{0x303030302E30ULL});
    StoreLowFirst(p + prefix, digits);
    return sign + prefix + significant;
  }
  // d.ddddde+XX, or de+XX for one digit; the exponent has two digits.
  const int mantissa = significant > 1 ? significant + 1 : 1;
  StoreLowFirst(p, (digits & 0xFF) | 0x2E00 | (digits >> 8) << 16);
  const uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  const uint32_t tail = static_cast<uint32_t>('e') |
                        static_cast<uint32_t>(exponent < 0 ? '-' : '+') << 8 |
                        static_cast<uint32_t>(decimal::EightDigits(magnitude) >> 48) << 16;
  StoreLowFirst(p + mantissa, tail);
  return sign + mantissa + 4;
}

// The six digits of n, 100000 <= n <= 1000000, and its exponent: a
// rounding that carried into a seventh digit gives 100000 and one more.
inline __attribute__((always_inline)) uint64_t SixDigitsOf(uint64_t n, int* exponent) {
  const bool carried = n == 1000000;
  *exponent += carried ? 1 : 0;
  return decimal::SixDigits(carried ? 100000u : static_cast<uint32_t>(n));
}

// The "%g" text of n * 10^(exponent - 5), 100000 <= n <= 1000000, as for
// WriteGText.
inline __attribute__((always_inline)) int WriteG(uint64_t n, int exponent, int sign, char* out) {
  const uint64_t digits = SixDigitsOf(n, &exponent);
  return WriteGText(digits, exponent, sign, out);
}

// Stores the digits of a whole number below 10^6 after the sign, given
// its six digits (SixDigits, leading zeros included); sign is 1 when out[0]
// holds a minus sign. Stores 8 bytes at out + sign; returns the length of
// the text, sign included.
inline __attribute__((always_inline)) int StoreWholeText(uint64_t digits, int sign, char* out) {
  // Leading zero digits are zero bytes at the low end of the values; the
  // bit set in the last digit's byte keeps that digit for zero.
  const uint64_t values = (digits - 0x303030303030ULL) | uint64_t{1} << 40;
  const int leading = __builtin_ctzll(values) >> 3;
  StoreLowFirst(out + sign, digits >> (8 * leading));
  return sign + 6 - leading;
}

// FormatG for what the short path leaves: zeros, denormals, infinities,
// NaNs and the decimal exponents outside [-12, 5].
__attribute__((noinline)) int FormatGOther(float value, char* out) {
  const DecodedFloat d = Decode(value);
  const int sign = d.negative ? 1 : 0;
  if (d.kind == FloatKind::zero) {
    out[0] = '-';
    out[sign] = '0';
    return sign + 1;
  }
  if (d.kind != FloatKind::finite) return WriteSpecial(d, "", out);

  // 2^binary <= value < 2^(binary + 1): the decimal exponent is k or k + 1,
  // and the table tells which.
  const int leadingZeros = __builtin_clz(d.m) - 8;  // m normalised to 24 bits
  const int binary = d.e + 23 - leadingZeros;
  const uint32_t normalised = d.m << leadingZeros;
  const int exponent = FloorLog10Pow2(binary) +
                       (normalised >= tables.nextPowerOfTen[binary - minBinaryExponent] ? 1 : 0);

  // n = value * 10^(5 - exponent) rounded: six digits, or 10^6 when the
  // rounding carries into a seventh.
  uint64_t n;
  if (exponent >= -12 && exponent <= 5) {
    // In 64 bits: m * 5^five < 2^24 * 5^17 < 2^64.
    const int five = 5 - exponent;  // value * 10^five = m * 5^five * 2^(e + five)
    const int shift = -(d.e + five);
    assert(shift > 0 && shift < 64);
    n = ShiftRounded(uint64_t{d.m} * static_cast<uint64_t>(tables.five[five]), shift);
  } else {
    n = ScaleToSixDigitsWide(d, exponent);
  }
  assert(n >= 100000 && n <= 1000000);
  out[0] = '-';
  return WriteG(n, exponent, sign, out);
}

// FormatFloatGPadded: the sign is stored first and overwritten by the first
// character when there is none.
inline __attribute__((always_inline)) int FormatG(float value, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Whole numbers from 0 to 999999, common in statement arguments, are
  // their digits: a shorter chain than the scaling.
  const uint32_t biased = (bits >> 23) & 0xFF;
  const uint32_t fraction = (bits & 0x7FFFFF) | 0x800000;
  const int sign = static_cast<int>(bits >> 31);
  if ((bits << 1) == 0) {
    out[0] = '-';
    out[sign] = '0';
    return sign + 1;
  }
  if (biased - 127 < 20 && (fraction << (biased - 118)) == 0) {
    const uint32_t whole = fraction >> (150 - biased);
    if (whole < 1000000) {
      out[0] = '-';
      return StoreWholeText(decimal::SixDigits(whole), sign, out);
    }
  }
  const uint32_t index = ((bits >> 23) & 0xFF) - (127 + firstFastBinary);
  if (index >= static_cast<uint32_t>(fastBinadeCount)) return FormatGOther(value, out);
  const uint32_t m = (bits & 0x7FFFFF) | 0x800000;
  const Scale& scale = fastBinades.scale[2 * index + (m >= fastBinades.threshold[index] ? 1 : 0)];
  if (scale.shift == 0) return FormatGOther(value, out);
  out[0] = '-';
  return WriteG(ScaleRounded(m, scale), scale.exponent, sign, out);
}

}  // namespace

int FormatFloatG(float value, char* out) {
  char text[floatGRoom];
  const int length = FormatG(value, text);
  std::memcpy(out, text, static_cast<size_t>(length));
  return length;
}

int FormatFloatGPadded(float value, char* out) { return FormatG(value, out); }

// In blocks, one step at a time over the block: the scaling of every value,
// then its digits, then the texts. Each step's work is independent from
// value to value, so the processor overlaps many values' long chains of
// multiplications instead of following one value's chain to its length and
// the next one's start.
namespace {

// The whole-number test of the lists, four values at a time: vectors of
// the compiler's (GCC and clang), one instruction per operation where the
// processor has 16-byte vectors (SSE2 on every x86-64) and lowered to
// scalar code elsewhere.
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef float Float4 __attribute__((vector_size(16)));

// Each lane all ones when the value is a whole number of magnitude below
// 10^6, zeros of either sign included: "%g" writes such a value as its
// integer digits after its sign ("-0" for negative zero).
//
// The bit patterns leave out all but zero and [1, 10^6): NaNs, infinities,
// denormals (which a processor told to read them as zero would otherwise
// pass) and fractions. For 1 <= m < 10^6 < 2^23, m + 2^23 is exact when m
// is whole and else rounds to a whole number, in every rounding mode, so
// (m + 2^23) - 2^23 == m exactly when m is whole. The additions may raise
// the inexact flag; no other floating-point state is read or changed.
inline Int4 WholeLanes(const float* four) {
  constexpr int32_t one = 0x3F800000;      // 1.0f
  constexpr int32_t million = 0x49742400;  // 1e6f
  constexpr float twoTo23 = 8388608.0f;
  Int4 bits;
  std::memcpy(&bits, four, sizeof bits);
  const Int4 magnitudeBits = bits & 0x7FFFFFFF;
  Float4 magnitude;
  std::memcpy(&magnitude, &magnitudeBits, sizeof magnitude);
  const Int4 inRange = (magnitudeBits == 0) | ((magnitudeBits >= one) & (magnitudeBits < million));
  return inRange & ((magnitude + twoTo23) - twoTo23 == magnitude);
}

inline bool AllLanes(Int4 lanes) {
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] & halves[1]) == ~uint64_t{0};
}

// Whether every value of the size at block is a whole number below 10^6
// (WholeLanes). The first four values are tested first, so that most
// blocks of other values stop there; a block of fewer than four values is
// tested with the values before it, which must be readable (another block
// of the same list), and then takes the general path if any of those is
// not whole. Only where float arithmetic is carried out in float
// precision; elsewhere every block takes the general path.
inline __attribute__((always_inline)) bool AllWholeBelowMillion(const float* block, size_t size) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  const float* lastFour = block + size - 4;
  if (!AllLanes(WholeLanes(size >= 4 ? block : lastFour))) return false;
  Int4 lanes = WholeLanes(lastFour);
  for (size_t i = 4; i + 4 <= size; i += 4) lanes &= WholeLanes(block + i);
  return AllLanes(lanes);
#else
  (void)block;
  (void)size;
  return false;
#endif
}

// A space, the sign and the digits of each value of a block that
// AllWholeBelowMillion accepts, without the scaling of the general path:
// first every value's six digits (leading zeros included), then the texts,
// so that the processor overlaps the values' digit chains as in the
// general path.
__attribute__((noinline)) char* FormatWholeBlock(const float* block, size_t size, char* p) {
  constexpr size_t blockSize = 32;
  assert(size <= blockSize);
  uint64_t digits[blockSize];
  for (size_t i = 0; i < size; ++i) {
    digits[i] = decimal::SixDigits(static_cast<uint32_t>(std::fabs(block[i])));
  }
  for (size_t i = 0; i < size; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &block[i], sizeof bits);
    p[0] = ' ';
    p[1] = '-';
    p += 1 + StoreWholeText(digits[i], static_cast<int>(bits >> 31), p + 1);
  }
  return p;
}

// A statement's few numbers: one value at a time, with the short path for
// whole numbers.
constexpr size_t fewValues = 4;

inline __attribute__((always_inline)) size_t FormatGFew(const float* values, size_t count,
                                                        char* out) {
  char* p = out;
  for (size_t i = 0; i < count; ++i) {
    *p = ' ';
    p += 1 + FormatG(values[i], p + 1);
  }
  return static_cast<size_t>(p - out);
}

// The body of both implementations of FormatFloatGList.
inline __attribute__((always_inline)) size_t FormatGList(const float* values, size_t count,
                                                         char* out) {
  constexpr size_t blockSize = 32;
  char* p = out;
  if (count <= fewValues) return FormatGFew(values, count, out);
  for (size_t start = 0; start < count; start += blockSize) {
    const size_t size = count - start < blockSize ? count - start : blockSize;
    const float* block = values + start;
    // The first block has more than four values (count > 4), so a short
    // last block has values before it.
    if (AllWholeBelowMillion(block, size)) {
      p = FormatWholeBlock(block, size, p);
      continue;
    }
    // n = 0: the value takes FormatGOther.
    uint64_t n[blockSize];
    int exponent[blockSize];
    for (size_t i = 0; i < size; ++i) {
      uint32_t bits;
      std::memcpy(&bits, &block[i], sizeof bits);
      const uint32_t index = ((bits >> 23) & 0xFF) - (127 + firstFastBinary);
      const bool inTable = index < static_cast<uint32_t>(fastBinadeCount);
      const uint32_t binade = inTable ? index : 0;
      const uint32_t m = (bits & 0x7FFFFF) | 0x800000;
      const Scale& scale =
          fastBinades.scale[2 * binade + (m >= fastBinades.threshold[binade] ? 1 : 0)];
      n[i] = inTable && scale.shift != 0 ? ScaleRounded(m, scale) : 0;
      exponent[i] = scale.exponent;
    }
    uint64_t digits[blockSize];
    for (size_t i = 0; i < size; ++i) digits[i] = SixDigitsOf(n[i], &exponent[i]);
    for (size_t i = 0; i < size; ++i) {
      *p++ = ' ';
      if (n[i] == 0) {
        p += FormatGOther(block[i], p);
        continue;
      }
      uint32_t bits;
      std::memcpy(&bits, &block[i], sizeof bits);
      *p = '-';
      p += WriteGText(digits[i], exponent[i], static_cast<int>(bits >> 31), p);
    }
  }
  return static_cast<size_t>(p - out);
}

#if defined(__x86_64__)
// The processor has BMI1, BMI2 and LZCNT.
bool ProcessorHasBmi() {
  const CpuFeatures& f = ProcessorFeatures();
  return f.bmi1 && f.bmi2 && f.lzcnt;
}
#endif

}  // namespace

// Both are aligned to a cache line, so that their loops sit the same way in
// every program that links them: their speed measurably depends on it.
__attribute__((aligned(64))) size_t FormatFloatGListBase(const float* values, size_t count,
                                                         char* out) {
  return FormatGList(values, count, out);
}

#if defined(__x86_64__)
bool FloatGListBmiAvailable() {
  static const bool available = ProcessorHasBmi();
  return available;
}

// The same code with shifts by a register that need not be CL, and a
// leading-zero count of full speed on every processor that has it.
__attribute__((aligned(64), target("bmi,bmi2,lzcnt"))) size_t FormatFloatGListBmi(
    const float* values, size_t count, char* out) {
  return FormatGList(values, count, out);
}
#else
bool FloatGListBmiAvailable() { return false; }
size_t FormatFloatGListBmi(const float* values, size_t count, char* out) {
  return FormatGList(values, count, out);
}
#endif

size_t FormatFloatGList(const float* values, size_t count, char* out) {
  // A few values here, without the frame of the blocks' arrays.
  if (count <= fewValues) return FormatGFew(values, count, out);
  if (FloatGListAvx512Available()) return FormatFloatGListAvx512(values, count, out);
  return FloatGListBmiAvailable() ? FormatFloatGListBmi(values, count, out)
                                  : FormatFloatGListBase(values, count, out);
}

int FormatFloatF(float value, char* out) {
  const DecodedFloat d = Decode(value);
  if (d.kind != FloatKind::finite) return WriteSpecial(d, "0.000000", out);
  char* p = out;
  if (d.negative) *p++ = '-';
  if (d.e >= 0) {
    // An integer, up to 39 digits.
    p += WriteUint128(static_cast<Uint128>(d.m) << d.e, p);
    std::memcpy(p, ".000000", 7);
    return static_cast<int>(p + 7 - out);
  }

  // value * 10^6 = m * 10^6 / 2^-e, with m * 10^6 below 2^44: a shift of
  // 45 or more leaves less than one half.
  const int shift = -d.e;
  const uint64_t n = shift < 64 ? ShiftRounded(static_cast<Uint128>(d.m) * 1000000, shift) : 0;
  p += WriteUint64(n / 1000000, p);
  *p++ = '.';
  WritePadded(n % 1000000, 6, p);
  return static_cast<int>(p + 6 - out);
}

}  // namespace quastor
