// Exact "%g" and "%f" text of a float, by integer arithmetic.
//
// A finite nonzero float is m * 2^e with an integer m below 2^24. Scaling it
// by a power of ten stays exact in 128-bit integers: a multiplication by 5^s
// and a shift for small values, a division by 10^t for large ones. The
// remainder of that scaling decides the rounding, so ties are seen exactly
// and go to the even digit, as the C library rounds the exact binary value.
//
// The "%g" text is built in registers and stored with at most two word
// stores that stay within the characters it returns.

#include "rib/float_format.h"

#include <cassert>  // assert: ranges our own arithmetic guarantees
#include <cstddef>  // size_t
#include <cstdint>  // uint16_t, uint32_t, uint64_t
#include <cstring>  // memcpy: float bits, word stores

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
  // "00".."99", the first digit in the low byte.
  uint16_t digitPair[100];
  // For the binade [2^E, 2^(E + 1)), indexed by E - minBinaryExponent: the
  // smallest 24-bit significand M with M * 2^(E - 23) >= 10^(k + 1), where
  // k = FloorLog10Pow2(E). Values from there on have decimal exponent k + 1,
  // those below it k. Above 2^24 when the binade holds no power of ten.
  uint32_t nextPowerOfTen[binaryExponentCount];

  constexpr Tables() : five(), ten(), digitPair(), nextPowerOfTen() {
    five[0] = 1;
    for (int i = 1; i <= maxFivePower; ++i) five[i] = five[i - 1] * 5;
    ten[0] = 1;
    for (int i = 1; i <= maxTenPower; ++i) ten[i] = ten[i - 1] * 10;
    for (int i = 0; i < 100; ++i) {
      digitPair[i] = static_cast<uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
    }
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

// Stores the low `sizeof(Word)` bytes of w, the low byte first.
template <typename Word>
inline void StoreLowFirst(char* out, Word w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &w, sizeof w);
#else
  for (size_t i = 0; i < sizeof w; ++i) out[i] = static_cast<char>(w >> (8 * i));
#endif
}

// Writes the low `length` bytes of text (1 <= length <= 16), the low byte
// first, with at most two word stores and nothing past them.
inline void StoreText(char* out, Uint128 text, int length) {
  const uint64_t low = static_cast<uint64_t>(text);
  if (length >= 8) {
    const uint64_t high = static_cast<uint64_t>(text >> 64);
    const int shift = 8 * (length - 8);  // below 64
    StoreLowFirst(out, low);
    StoreLowFirst(out + length - 8, low >> shift | high << 1 << (63 - shift));
  } else if (length >= 4) {
    StoreLowFirst(out, static_cast<uint32_t>(low));
    StoreLowFirst(out + length - 4, static_cast<uint32_t>(low >> (8 * (length - 4))));
  } else {
    out[0] = static_cast<char>(low);
    out[length / 2] = static_cast<char>(low >> (8 * (length / 2)));
    out[length - 1] = static_cast<char>(low >> (8 * (length - 1)));
  }
}

// The low `count` bytes of w, count < 8.
inline uint64_t LowBytes(uint64_t w, int count) { return w & ((uint64_t{1} << (8 * count)) - 1); }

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

// The six digits of 100000 <= n < 1000000 as bytes, the first digit in the
// low byte; the two high bytes are zero.
inline uint64_t SixDigits(uint32_t n) {
  const uint32_t high = n / 10000;
  const uint32_t low4 = n - high * 10000;
  const uint32_t middle = low4 / 100;
  const uint32_t low = low4 - middle * 100;
  return static_cast<uint64_t>(tables.digitPair[high]) |
         static_cast<uint64_t>(tables.digitPair[middle]) << 16 |
         static_cast<uint64_t>(tables.digitPair[low]) << 32;
}

// Writes v in exactly `width` decimal digits (width even, at most 20).
void WritePadded(uint64_t v, int width, char* out) {
  for (int i = width - 2; i >= 0; i -= 2) {
    StoreLowFirst(out + i, tables.digitPair[v % 100]);
    v /= 100;
  }
}

// Writes v in decimal without leading zeros ("0" for zero). Returns the length.
int WriteUint64(uint64_t v, char* out) {
  int length = 1;
  for (uint64_t bound = 10; length < 20 && v >= bound; bound *= 10) ++length;
  char* p = out + length;
  for (; v >= 100; v /= 100) {
    p -= 2;
    StoreLowFirst(p, tables.digitPair[v % 100]);
  }
  if (v >= 10) {
    StoreLowFirst(out, tables.digitPair[v]);
  } else {
    out[0] = static_cast<char>('0' + v);
  }
  return length;
}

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

}  // namespace

int FormatFloatG(float value, char* out) {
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
  int exponent = FloorLog10Pow2(binary) +
                 (normalised >= tables.nextPowerOfTen[binary - minBinaryExponent] ? 1 : 0);

  // n = value * 10^(5 - exponent) rounded: six digits, or 10^6 when the
  // rounding carries into a seventh.
  uint64_t n;
  if (exponent >= -12 && exponent <= 5) {
    // The common case, in 64 bits: m * 5^five < 2^24 * 5^17 < 2^64.
    const int five = 5 - exponent;  // value * 10^five = m * 5^five * 2^(e + five)
    const int shift = -(d.e + five);
    assert(shift > 0 && shift < 64);
    n = ShiftRounded(uint64_t{d.m} * static_cast<uint64_t>(tables.five[five]), shift);
  } else {
    n = ScaleToSixDigitsWide(d, exponent);
  }
  assert(n >= 100000 && n <= 1000000);
  if (n == 1000000) {
    n = 100000;
    ++exponent;
  }

  const uint64_t digits = SixDigits(static_cast<uint32_t>(n));
  // Significant digits: up to the last byte that is not '0'.
  const uint64_t values = digits - 0x303030303030ULL;
  const int significant = ((63 - __builtin_clzll(values)) >> 3) + 1;

  // The text after the sign, built in a register, the first character in
  // the low byte. The sign is stored first and overwritten by the first
  // character when there is none, so every byte written belongs to the text.
  Uint128 text;
  int length;
  if (exponent < -4 || exponent >= 6) {
    // d.ddddde+XX, or de+XX for one digit.
    const int mantissa = significant > 1 ? significant + 1 : 1;
    const uint64_t point = (digits & 0xFF) | 0x2E00 | (digits >> 8) << 16;
    const int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45
    const uint32_t tail = static_cast<uint32_t>('e') |
                          static_cast<uint32_t>(exponent < 0 ? '-' : '+') << 8 |
                          static_cast<uint32_t>(tables.digitPair[magnitude]) << 16;
    text = LowBytes(point, mantissa) | static_cast<Uint128>(tail) << (8 * mantissa);
    length = mantissa + 4;
  } else if (exponent >= 0) {
    // The first exponent + 1 digits, then the point and the rest, if any.
    const int integerDigits = exponent + 1;
    text = LowBytes(digits, integerDigits) | uint64_t{'.'} << (8 * integerDigits) |
           (digits >> (8 * integerDigits)) << (8 * integerDigits + 8);
    length = significant > integerDigits ? significant + 1 : integerDigits;
  } else {
    // "0.", -exponent - 1 zeros, the digits.
    const int prefix = 1 - exponent;
    text = LowBytes(0x3030302E30ULL, prefix) | static_cast<Uint128>(digits) << (8 * prefix);
    length = prefix + significant;
  }
  out[0] = '-';
  StoreText(out + sign, text, length);
  assert(sign + length <= maxFloatGText);
  return sign + length;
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
