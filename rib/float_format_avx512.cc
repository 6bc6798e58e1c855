// The "%g" lists eight values per step in 512-bit vectors (AVX-512).
//
// Every value takes the same steps in its own 64-bit lane, with no division:
// the decimal exponent from the binary one and one comparison with the
// float nearest above a power of ten; the scaling to six digits as one
// exact product of doubles, rounded half to even by the conversion to an
// integer; the digits by multiplications that split all lanes at once; and
// the text of each of the three forms (fixed, "0.000ddd", exponent) by
// shifts of the digits' word, for the forms the step's lanes have. The
// eight texts, each at most 13 bytes with its space and a minus, are then
// packed four to a vector in 16-byte slots and squeezed together with a
// byte compression (which also drops the minus of the positive values), so
// that one store writes four values.
//
// The lanes cover the decimal exponents -7 to 5 (1e-07 <= |value| < 999999.5,
// where the product of the float and 10^(5 - exponent) is exact in a
// double) and zeros. A step with any other value (a denormal, an infinity,
// a NaN, a value outside that range) writes its eight values with the
// scalar formatter instead.

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t, uint64_t

#include "common/cpu_features.h"
#include "rib/float_format.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12 takes the deliberately undefined first operands inside its own
// AVX-512 intrinsics for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>  // the AVX-512 intrinsics

#define QUASTOR_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512cd,avx512vbmi2,popcnt,bmi2")))

namespace quastor {
namespace {

// The decimal exponents of the vector lanes.
constexpr int lowestExponent = -7;
constexpr int highestExponent = 5;

// For j from -7 to 6, at j + 7: the bit pattern of the smallest float that
// is at least 10^j. A positive float's pattern orders it, so a value with
// 10^k <= value < 10^(k + 2) has decimal exponent k + 1 exactly when its
// magnitude's pattern is at least entry k + 8. Entries 14 and 15 are never
// chosen.
struct PowerOfTenFloats {
  uint64_t bits[16];
  constexpr PowerOfTenFloats() : bits() {
    for (int j = lowestExponent; j <= highestExponent + 1; ++j) {
      // 10^j = 5^j * 2^j, or 2^j / 5^-j: the smallest float at least that
      // is M * 2^(E - 23) with 2^23 <= M < 2^24 rounded up.
      // In 128 bits: numerator / denominator * 2^(23 - E) rounded up.
      __extension__ typedef unsigned __int128 Uint128;
      Uint128 numerator = 1;
      Uint128 denominator = 1;
      for (int i = 0; i < (j < 0 ? -j : j); ++i) (j < 0 ? denominator : numerator) *= 5;
      int binary = j;  // the power of two of 10^j, before normalising
      // Normalise numerator / denominator to [1, 2).
      while (numerator >= 2 * denominator) {
        denominator *= 2;
        ++binary;
      }
      while (numerator < denominator) {
        numerator *= 2;
        --binary;
      }
      const Uint128 scaled = numerator << 23;
      Uint128 m = scaled / denominator;
      if (m * denominator != scaled) ++m;
      if (m == (Uint128{1} << 24)) {
        m >>= 1;
        ++binary;
      }
      bits[j - lowestExponent] =
          static_cast<uint64_t>(binary + 127) << 23 | (static_cast<uint64_t>(m) & 0x7FFFFF);
    }
    bits[14] = bits[15] = ~uint64_t{0};
  }
};

constexpr PowerOfTenFloats powerOfTenFloats;

// 10^0 to 10^12, the multipliers of the decimal exponents 5 down to -7.
// A float's 24-bit significand times 5^12 < 2^28 stays below 2^53: the
// product of the float and the multiplier is exact in a double.
struct TenPowers {
  double power[16];
  constexpr TenPowers() : power() {
    power[0] = 1;
    for (int i = 1; i <= highestExponent - lowestExponent; ++i) power[i] = power[i - 1] * 10;
  }
};

constexpr TenPowers tenPowers;

// The texts of eight values: in each lane, the low and high words of a
// superset of the text (the first byte in the low byte of lo) and the mask
// of its bytes that are the text, and which lanes the vector steps cover.
struct Texts {
  __m512i lo;
  __m512i hi;
  __m512i keep;
  __mmask8 covered;
};

QUASTOR_AVX512 inline __m512i Set(uint64_t v) {
  return _mm512_set1_epi64(static_cast<long long>(v));
}

// The mask of the low `bits` bits of each lane, bits from 0 to 64.
QUASTOR_AVX512 inline __m512i LowBits(__m512i bits) {
  return _mm512_andnot_si512(_mm512_sllv_epi64(Set(~uint64_t{0}), bits), Set(~uint64_t{0}));
}

// The texts of the eight floats: a space, the sign and the "%g" text of
// each.
QUASTOR_AVX512 inline __attribute__((always_inline)) Texts Convert(__m256i floats) {
  const __m512i one = Set(1);
  const __m512i bits = _mm512_cvtepu32_epi64(floats);
  const __m512i magnitude = _mm512_and_si512(bits, Set(0x7FFFFFFF));
  const __m512i negative = _mm512_srli_epi64(bits, 31);
  const __m512i binary = _mm512_sub_epi64(_mm512_srli_epi64(magnitude, 23), Set(127));

  // 10^k <= value < 10^(k + 2), k = floor(binary * log10(2)) (exact for
  // |binary| < 1700): the exponent is k or k + 1.
  const __m512i k = _mm512_srai_epi64(_mm512_mul_epi32(binary, Set(78913)), 18);
  const __m512i above = _mm512_permutex2var_epi64(_mm512_loadu_si512(powerOfTenFloats.bits),
                                                  _mm512_add_epi64(k, Set(1 - lowestExponent)),
                                                  _mm512_loadu_si512(powerOfTenFloats.bits + 8));
  __m512i exponent = _mm512_mask_add_epi64(k, _mm512_cmpge_epu64_mask(magnitude, above), k, one);
  const __mmask8 zero = _mm512_cmpeq_epi64_mask(magnitude, _mm512_setzero_si512());
  const __mmask8 covered =
      zero | (_mm512_cmpge_epi64_mask(exponent, Set(static_cast<uint64_t>(lowestExponent))) &
              _mm512_cmple_epi64_mask(exponent, Set(highestExponent)));

  // n = value * 10^(5 - exponent) rounded half to even: an exact product
  // of doubles, rounded to an integer by the conversion. Every step names
  // its rounding and reports no exception, whatever the floating-point
  // control says (the lanes the vectors do not cover, NaNs among them,
  // raise no flag either).
  constexpr int nearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m512d value = _mm512_cvt_roundps_pd(
      _mm256_castsi256_ps(_mm256_and_si256(floats, _mm256_set1_epi32(0x7FFFFFFF))),
      _MM_FROUND_NO_EXC);
  const __m512d multiplier = _mm512_permutex2var_pd(
      _mm512_loadu_pd(tenPowers.power), _mm512_sub_epi64(Set(highestExponent), exponent),
      _mm512_loadu_pd(tenPowers.power + 8));
  __m512i n = _mm512_cvt_roundpd_epu64(_mm512_mul_round_pd(value, multiplier, nearest), nearest);
  // A rounding that carried into a seventh digit: 100000 and one more.
  // Zero takes the digits of 100000 too, with the first one made 0, and
  // exponent 0: the text "0".
  // Both are rare: a step without them skips the blends.
  const __mmask8 carried = _mm512_cmpeq_epi64_mask(n, Set(1000000));
  if ((carried | zero) != 0) {
    n = _mm512_mask_mov_epi64(n, carried | zero, Set(100000));
    exponent = _mm512_maskz_mov_epi64(static_cast<__mmask8>(~zero),
                                      _mm512_mask_add_epi64(exponent, carried, exponent, one));
  }

  // The six digits as values, one per byte, the first in the low byte:
  // the three pairs n / 10^4, n / 100 % 100 and n % 100 from two
  // divisions that do not wait for each other, in the lane's first three
  // 16-bit parts, then each pair's two bytes by a division by 10.
  // x * 1717987 >> 34 is x / 10^4 and x * 1342178 >> 27 is x / 100 for
  // x < 2^20; x * 103 >> 10 is x / 10 for x < 100.
  const __m512i high = _mm512_srli_epi64(_mm512_mul_epu32(n, Set(1717987)), 34);
  const __m512i hundreds = _mm512_srli_epi64(_mm512_mul_epu32(n, Set(1342178)), 27);
  const __m512i middle = _mm512_sub_epi64(hundreds, _mm512_mul_epu32(high, Set(100)));
  const __m512i low = _mm512_sub_epi64(n, _mm512_mul_epu32(hundreds, Set(100)));
  const __m512i pairs = _mm512_or_si512(
      high, _mm512_or_si512(_mm512_slli_epi64(middle, 16), _mm512_slli_epi64(low, 32)));
  const __m512i tens = _mm512_srli_epi16(_mm512_mullo_epi16(pairs, _mm512_set1_epi16(103)), 10);
  // (y - 10 t) << 8 | t, as y << 8 + t * (1 - 10 * 2^8) modulo 2^16: one
  // multiplication, which the compiler would otherwise make four shifts
  // and additions.
  __m512i tensFactor = _mm512_set1_epi16(static_cast<short>(1 - 2560));
  __asm__("" : "+v"(tensFactor));
  const __m512i values =
      _mm512_add_epi16(_mm512_slli_epi16(pairs, 8), _mm512_mullo_epi16(tens, tensFactor));
  // Significant digits go up to the last one that is not 0.
  const __m512i significant =
      _mm512_srli_epi64(_mm512_sub_epi64(Set(71), _mm512_lzcnt_epi64(values)), 3);
  __m512i digits = _mm512_add_epi64(values, Set(0x303030303030ULL));
  if (zero != 0) digits = _mm512_mask_sub_epi64(digits, zero, digits, one);

  // Each lane's form by its exponent; a step builds the forms its lanes
  // have, most often the first one or two.
  const __mmask8 belowOne = _mm512_cmplt_epi64_mask(exponent, _mm512_setzero_si512());
  const __mmask8 fixed =
      _mm512_mask_cmple_epi64_mask(static_cast<__mmask8>(~belowOne), exponent, Set(5));
  const __mmask8 small =
      _mm512_mask_cmpge_epi64_mask(belowOne, exponent, Set(static_cast<uint64_t>(-4)));
  const __mmask8 scientific = static_cast<__mmask8>(~(fixed | small));
  __m512i lo = _mm512_setzero_si512();
  __m512i hi = _mm512_setzero_si512();
  __m512i length = _mm512_setzero_si512();

  if (fixed != 0) {
    // Exponents 0 to 5: the first exponent + 1 digits, the point and the
    // rest, if any; seven bytes at most.
    const __m512i integerDigits = _mm512_add_epi64(exponent, one);
    const __m512i integerBits = _mm512_slli_epi64(integerDigits, 3);
    const __m512i integerMask = LowBits(integerBits);
    lo = _mm512_or_si512(_mm512_or_si512(_mm512_and_si512(digits, integerMask),
                                         _mm512_sllv_epi64(Set('.'), integerBits)),
                         _mm512_slli_epi64(_mm512_andnot_si512(integerMask, digits), 8));
    length = _mm512_mask_add_epi64(
        integerDigits, _mm512_cmpgt_epi64_mask(significant, integerDigits), significant, one);
  }
  if (small != 0) {
    // Exponents -4 to -1: "0." and -exponent - 1 zeros, then the digits.
    const __m512i prefix = _mm512_sub_epi64(one, exponent);
    const __m512i prefixBits = _mm512_slli_epi64(prefix, 3);
    lo = _mm512_mask_mov_epi64(
        lo, small,
        _mm512_or_si512(_mm512_and_si512(Set(0x303030302E30ULL), LowBits(prefixBits)),
                        _mm512_sllv_epi64(digits, prefixBits)));
    hi = _mm512_maskz_srlv_epi64(small, digits, _mm512_sub_epi64(Set(64), prefixBits));
    length = _mm512_mask_add_epi64(length, small, prefix, significant);
  }
  if (scientific != 0) {
    // The others: d.ddddde-XX, or de-XX for one digit; the exponent's two
    // digits are 0 and its magnitude (5 to 8, or 6 after a carry).
    const __m512i mantissa =
        _mm512_mask_add_epi64(one, _mm512_cmpgt_epi64_mask(significant, one), significant, one);
    const __m512i mantissaBits = _mm512_slli_epi64(mantissa, 3);
    const __m512i pointed = _mm512_or_si512(
        _mm512_and_si512(digits, Set(0xFF)),
        _mm512_or_si512(Set(0x2E00), _mm512_slli_epi64(_mm512_srli_epi64(digits, 8), 16)));
    const __m512i tail = _mm512_or_si512(
        _mm512_mask_mov_epi64(Set(0x302B65), belowOne, Set(0x302D65)),  // "e+0", "e-0"
        _mm512_slli_epi64(_mm512_add_epi64(_mm512_abs_epi64(exponent), Set('0')), 24));
    lo = _mm512_mask_mov_epi64(lo, scientific,
                               _mm512_or_si512(_mm512_and_si512(pointed, LowBits(mantissaBits)),
                                               _mm512_sllv_epi64(tail, mantissaBits)));
    hi = _mm512_mask_srlv_epi64(hi, scientific, tail, _mm512_sub_epi64(Set(64), mantissaBits));
    length = _mm512_mask_add_epi64(length, scientific, mantissa, Set(4));
  }

  // A space and a minus before every text; the minus is dropped when the
  // bytes are gathered, for the values that have none.
  Texts texts;
  texts.hi = _mm512_or_si512(_mm512_slli_epi64(hi, 16), _mm512_srli_epi64(lo, 48));
  texts.lo = _mm512_or_si512(Set(0x2D20), _mm512_slli_epi64(lo, 16));
  // The length + 2 bytes, less the minus (bit 1) without a sign.
  texts.keep = _mm512_xor_si512(_mm512_sub_epi64(_mm512_sllv_epi64(Set(4), length), one),
                                _mm512_xor_si512(_mm512_slli_epi64(negative, 1), Set(2)));
  texts.covered = covered;
  return texts;
}

// Stores the texts of the lanes in `lanes` (the low ones), one after the
// other, at p and returns the end. With `exact`, nothing is stored past
// the texts; else 64-byte stores may write up to 64 + 52 bytes at p.
template <bool exact>
QUASTOR_AVX512 inline __attribute__((always_inline)) char* StoreTexts(const Texts& texts,
                                                                      __mmask8 lanes, char* p) {
  // Four 16-byte slots per vector, the lanes in order.
  const __m512i first =
      _mm512_permutex2var_epi64(texts.lo, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), texts.hi);
  const __m512i second =
      _mm512_permutex2var_epi64(texts.lo, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), texts.hi);
  // The lanes' masks are below 2^16: the text is at most 13 bytes.
  const __m128i packed = _mm512_cvtepi64_epi16(_mm512_maskz_mov_epi64(lanes, texts.keep));
  const uint64_t firstMask = static_cast<uint64_t>(_mm_cvtsi128_si64(packed));
  const uint64_t secondMask = static_cast<uint64_t>(_mm_extract_epi64(packed, 1));
  const __m512i firstBytes = _mm512_maskz_compress_epi8(firstMask, first);
  const __m512i secondBytes = _mm512_maskz_compress_epi8(secondMask, second);
  const int firstLength = __builtin_popcountll(firstMask);
  const int secondLength = __builtin_popcountll(secondMask);
  if (exact) {
    _mm512_mask_storeu_epi8(p, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(firstLength)),
                            firstBytes);
    p += firstLength;
    _mm512_mask_storeu_epi8(p, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(secondLength)),
                            secondBytes);
    return p + secondLength;
  }
  _mm512_storeu_si512(p, firstBytes);
  p += firstLength;
  _mm512_storeu_si512(p, secondBytes);
  return p + secondLength;
}

// The values one at a time, each after a space: a step the vectors do not
// cover.
__attribute__((noinline)) char* FormatEach(const float* values, size_t count, char* p) {
  for (size_t i = 0; i < count; ++i) {
    *p = ' ';
    p += 1 + FormatFloatGPadded(values[i], p + 1);
  }
  return p;
}

bool ProcessorHasAvx512() {
  const CpuFeatures& f = ProcessorFeatures();
  return f.popcnt && f.bmi2 && f.avx512f && f.avx512dq && f.avx512cd && f.avx512bw &&
         f.avx512vl && f.avx512vbmi2;
}

}  // namespace

bool FloatGListAvx512Available() {
  static const bool available = ProcessorHasAvx512();
  return available;
}

QUASTOR_AVX512 __attribute__((aligned(64))) size_t FormatFloatGListAvx512(const float* values,
                                                                          size_t count, char* out) {
  char* p = out;
  size_t i = 0;
  while (i + 8 <= count) {
    // The inner loop calls nothing, so that its constants stay in
    // registers.
    for (; i + 8 <= count; i += 8) {
      const Texts texts = Convert(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
      if (texts.covered != 0xFF) break;
      // The room of the last eight values (8 * 13 + floatGRoom bytes)
      // holds the second store's 64 bytes at most 52 bytes on.
      p = StoreTexts<false>(texts, 0xFF, p);
    }
    if (i + 8 > count) break;
    p = FormatEach(values + i, 8, p);
    i += 8;
  }
  if (i < count) {
    const __mmask8 lanes = static_cast<__mmask8>((1u << (count - i)) - 1);
    const Texts texts = Convert(_mm256_maskz_loadu_epi32(lanes, values + i));
    if ((texts.covered & lanes) != lanes)
      return static_cast<size_t>(FormatEach(values + i, count - i, p) - out);
    p = StoreTexts<true>(texts, lanes, p);
  }
  return static_cast<size_t>(p - out);
}

}  // namespace quastor

#else

namespace quastor {

bool FloatGListAvx512Available() { return false; }

size_t FormatFloatGListAvx512(const float* values, size_t count, char* out) {
  return FormatFloatGListBase(values, count, out);
}

}  // namespace quastor

#endif
