// Integer lists in 512-bit vectors (AVX-512): sixteen values a step, in two
// halves of eight.
//
// Each value takes the same steps in its own 64-bit lane, with no division:
// its magnitude split into two-digit and eight-digit parts, and those into
// pairs of four digits, two and one, each split by a multiplication whose
// high bits are the quotient and a multiply-add that puts the quotient above
// the remainder; all parts of a lane split at once. A byte shuffle puts the
// digits, made last first, in text order in a fixed slot a value, the
// space's byte after them. The bytes that make the text (a negative value's
// minus in the slot's first byte, the digits from the first that is not 0,
// the space) are found by one byte test and a few operations on the lanes or
// the test's mask, and the slots' texts are squeezed together by a byte
// compression and written with one store.
//
// A half whose eight values all lie in (-10^6, 10^7), the usual case of
// counts and indices, takes 8-byte slots, all eight in one vector: seven
// digits (the first, always 0 for a negative value, its minus) and the
// space. Any other half takes 16-byte slots, four to a vector: the minus,
// ten digits and the space.

#include <cstdint>  // uint32_t, uint64_t

#include "common/cpu_features.h"
#include "rib/int_format.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12 takes the deliberately undefined first operands inside its own
// AVX-512 intrinsics for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>  // the AVX-512 intrinsics

#define QUASTOR_INT_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512cd,avx512vbmi2,popcnt,bmi2")))

namespace quastor {
namespace {

QUASTOR_INT_AVX512 inline __m512i Set(uint64_t v) {
  return _mm512_set1_epi64(static_cast<long long>(v));
}

// One bit a byte of a 64-bit mask, for groups of 8 or 16 bits: each group's
// lowest bit.
constexpr uint64_t byteOnes = 0x0101010101010101ULL;
constexpr uint64_t slotOnes = 0x0001000100010001ULL;

// A constant the compiler keeps as it is: multiplications by it would
// otherwise become several shifts and additions each.
QUASTOR_INT_AVX512 inline __m512i Opaque(__m512i v) {
  __asm__("" : "+v"(v));
  return v;
}

// The eight decimal digits of each lane's v < 10^8, leading zeros included,
// as the values 0-9 one a byte, the last digit in the low byte. Each split
// of a part x by a power of ten q puts the remainder below and the quotient
// above it in one multiplication and addition: x + (x / q) * (2^k - q) is
// x % q + (x / q) * 2^k.
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) __m512i ReversedDigitValues(__m512i v) {
  // v / 10^4 is v * 0xD1B71759 >> 45 for v below 2^32; the quotient goes
  // to the upper 32 bits.
  const __m512i high = _mm512_srli_epi64(_mm512_mul_epu32(v, Set(0xD1B71759u)), 45);
  const __m512i halves =
      _mm512_add_epi64(v, _mm512_mul_epu32(high, Set((uint64_t{1} << 32) - 10000)));
  // Each 32-bit part (below 10^4, its upper 16 bits zero) / 100 is its low
  // 16 bits times 5243 >> 19 (for parts below 43699); the upper 16 bits are
  // multiplied by 0. The quotient goes to the upper 16 bits.
  const __m512i hundreds =
      _mm512_srli_epi32(_mm512_mulhi_epu16(halves, _mm512_set1_epi32(5243)), 3);
  const __m512i pairs = _mm512_add_epi32(
      halves, _mm512_mullo_epi32(hundreds, Opaque(_mm512_set1_epi32(65536 - 100))));
  // Each 16-bit part y < 100: y / 10 is (y * 103) >> 10 (for y below 179),
  // and goes to the upper byte.
  const __m512i tens = _mm512_srli_epi16(_mm512_mullo_epi16(pairs, _mm512_set1_epi16(103)), 10);
  return _mm512_add_epi16(pairs, _mm512_mullo_epi16(tens, Opaque(_mm512_set1_epi16(256 - 10))));
}

// The bytes of each group (8 or 16 bits of mask, a slot) from its lowest set
// bit up, for a mask in which every group has a bit set: the group's
// negation, ~m + 1, carries into no other group, and its bits above the
// lowest set one are those of m inverted.
inline uint64_t FromLowestUp(uint64_t m, uint64_t ones) { return m | (~m + ones); }

// Stores count bytes at p when exact, else all 64.
template <bool exact>
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) void Store(char* p, __m512i bytes,
                                                                    int count) {
  if (exact) {
    _mm512_mask_storeu_epi8(p, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(count)), bytes);
  } else {
    _mm512_storeu_si512(p, bytes);
  }
}

// A step of values in (-10^6, 10^7): magnitude holds their magnitudes, one
// a 64-bit lane, negative says which are below zero and lanes which lanes
// to write (the low ones). Each slot: seven digits, the last in byte 6, and
// the space; a negative value's magnitude is below 10^6, so its first digit
// is 0 and its place the minus's. Returns the end of the texts.
template <bool exact>
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) char* ShortStep(__m512i magnitude,
                                                                         __mmask8 negative,
                                                                         unsigned lanes, char* p) {
  // The digits in text order; byte 7, the digit of 10^7, is 0.
  const __m512i order = _mm512_set_epi64(0x0F08090A0B0C0D0E, 0x0700010203040506, 0x0F08090A0B0C0D0E,
                                         0x0700010203040506, 0x0F08090A0B0C0D0E, 0x0700010203040506,
                                         0x0F08090A0B0C0D0E, 0x0700010203040506);
  const __m512i digits = _mm512_shuffle_epi8(ReversedDigitValues(magnitude), order);
  __m512i chars = _mm512_add_epi64(digits, Set(0x2030303030303030ULL));
  // The text is the bytes from the first digit that is not 0 (the last
  // digit, marked, at the latest) to the space: the bytes of the lane's
  // negation that are not zero. Below the lowest bit set the negation is
  // zero, above it the bits are inverted, and no digit byte or the space's
  // zero byte is all ones.
  const __m512i marked = _mm512_or_si512(digits, Set(uint64_t{1} << 48));
  const __m512i zero = _mm512_setzero_si512();
  const __m512i negated = _mm512_sub_epi64(zero, marked);
  __mmask64 keep = _mm512_test_epi8_mask(negated, negated);
  if (negative != 0) {
    // A negative value's byte 0, a digit 0, is its minus: '0' - 3.
    chars = _mm512_mask_sub_epi64(chars, negative, chars, Set(3));
    keep |= _pdep_u64(negative, byteOnes);
  }
  if (exact) keep &= _bzhi_u64(~uint64_t{0}, 8 * lanes);
  const int length = static_cast<int>(__builtin_popcountll(keep));
  Store<exact>(p, _mm512_maskz_compress_epi8(keep, chars), length);
  return p + length;
}

// Four 16-byte slots of one vector, their bytes' mask and their negative
// values: squeezed together and stored at p.
template <bool exact>
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) char* StoreSlots(__m512i slots,
                                                                          uint64_t negative,
                                                                          uint64_t lanesMask,
                                                                          char* p) {
  // Bytes 1 to 10: the digits, the last always written; byte 11: the
  // space. Bytes 12 to 15 are never written.
  uint64_t keep =
      FromLowestUp(_mm512_test_epi8_mask(slots, slots) | 0x0400040004000400ULL, slotOnes) &
      0x0FFF0FFF0FFF0FFFULL;
  const __m512i chars = _mm512_add_epi64(
      slots, _mm512_set_epi64(0x20303030, 0x303030303030302D, 0x20303030, 0x303030303030302D,
                              0x20303030, 0x303030303030302D, 0x20303030, 0x303030303030302D));
  // A negative value's byte 0 is its minus; the zero digits between it and
  // the first digit that is not 0 are left out like the other leading ones.
  keep |= _pdep_u64(negative, slotOnes);
  if (exact) keep &= lanesMask;
  const int length = static_cast<int>(__builtin_popcountll(keep));
  Store<exact>(p, _mm512_maskz_compress_epi8(keep, chars), length);
  return p + length;
}

// A step of any values: magnitudes below 2^32 (2^31 at most), one a lane.
template <bool exact>
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) char* LongStep(__m512i magnitude,
                                                                        __mmask8 negative,
                                                                        unsigned lanes, char* p) {
  // The first two digits and the last eight: v / 10^8 is
  // v * 1441151881 >> 57 for v below 2^32.
  const __m512i high = _mm512_srli_epi64(_mm512_mul_epu32(magnitude, Set(1441151881u)), 57);
  const __m512i low = _mm512_sub_epi64(magnitude, _mm512_mul_epu32(high, Set(100000000u)));
  const __m512i lowDigits = ReversedDigitValues(low);
  // high < 43: its ones in the low byte, its tens above, as the pairs of
  // ReversedDigitValues.
  const __m512i highTens = _mm512_srli_epi16(_mm512_mullo_epi16(high, Set(103)), 10);
  const __m512i highDigits = _mm512_add_epi16(high, _mm512_mullo_epi16(highTens, Opaque(Set(246))));
  // Each value's 16 bytes, the low digits' then the high digits' eight, in
  // text order in a slot: byte 0 zero (the minus's place), bytes 1 and 2
  // the high digits, 3 to 10 the low ones, 11 zero (the space's), the rest
  // zero and never written.
  const __m512i slotOrder =
      _mm512_broadcast_i32x4(_mm_setr_epi8(-1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1));
  const __m512i first = _mm512_shuffle_epi8(
      _mm512_permutex2var_epi64(lowDigits, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), highDigits),
      slotOrder);
  const __m512i second =
      _mm512_shuffle_epi8(_mm512_permutex2var_epi64(
                              lowDigits, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), highDigits),
                          slotOrder);
  const uint64_t allSlots = 0x0FFF0FFF0FFF0FFFULL;
  const uint64_t firstLanes = exact ? _bzhi_u64(allSlots, 16 * lanes) : allSlots;
  const uint64_t secondLanes =
      exact ? (lanes > 4 ? _bzhi_u64(allSlots, 16 * (lanes - 4)) : 0) : allSlots;
  p = StoreSlots<exact>(first, negative & 0xFu, firstLanes, p);
  return StoreSlots<exact>(second, static_cast<unsigned>(negative) >> 4, secondLanes, p);
}

// The step of the eight values at values (lanes of them, the low ones, when
// exact): which kind of slots they take, then those.
template <bool exact>
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) char* Step(const RtInt* values,
                                                                    unsigned lanes, char* p) {
  const __mmask8 loaded = static_cast<__mmask8>(exact ? (1u << lanes) - 1 : 0xFF);
  const __m256i x = _mm256_maskz_loadu_epi32(loaded, values);
  const __mmask8 negative = _mm256_movepi32_mask(x);
  // |x| as an unsigned value: INT_MIN's is 2^31.
  const __m512i magnitude = _mm512_cvtepu32_epi64(_mm256_abs_epi32(x));
  // x + 999999 below 10999999 as unsigned values: -10^6 < x < 10^7.
  const __mmask8 shortValues = _mm256_cmplt_epu32_mask(
      _mm256_add_epi32(x, _mm256_set1_epi32(999999)), _mm256_set1_epi32(10999999));
  if (shortValues == 0xFF) return ShortStep<exact>(magnitude, negative, lanes, p);
  return LongStep<exact>(magnitude, negative, lanes, p);
}

// Sixteen values at values: one load and one range check, then each half
// by its kind.
QUASTOR_INT_AVX512 inline __attribute__((always_inline)) char* Step16(const RtInt* values,
                                                                      char* p) {
  const __m512i x = _mm512_loadu_si512(values);
  const __mmask16 negative = _mm512_movepi32_mask(x);
  const __mmask8 firstNegative = static_cast<__mmask8>(negative);
  const __mmask8 secondNegative = static_cast<__mmask8>(negative >> 8);
  const __m512i magnitudes = _mm512_abs_epi32(x);
  const __mmask16 shortValues = _mm512_cmplt_epu32_mask(
      _mm512_add_epi32(x, _mm512_set1_epi32(999999)), _mm512_set1_epi32(10999999));
  const __m512i first = _mm512_cvtepu32_epi64(_mm512_castsi512_si256(magnitudes));
  const __m512i second = _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(magnitudes, 1));
  if (shortValues == 0xFFFF) {
    p = ShortStep<false>(first, firstNegative, 8, p);
    return ShortStep<false>(second, secondNegative, 8, p);
  }
  p = (shortValues & 0xFF) == 0xFF ? ShortStep<false>(first, firstNegative, 8, p)
                                   : LongStep<false>(first, firstNegative, 8, p);
  return (shortValues >> 8) == 0xFF ? ShortStep<false>(second, secondNegative, 8, p)
                                    : LongStep<false>(second, secondNegative, 8, p);
}

bool ProcessorHasAvx512() {
  const CpuFeatures& f = ProcessorFeatures();
  return f.popcnt && f.bmi2 && f.avx512f && f.avx512dq && f.avx512cd && f.avx512bw &&
         f.avx512vl && f.avx512vbmi2;
}

}  // namespace

bool IntListAvx512Available() {
  static const bool available = ProcessorHasAvx512();
  return available;
}

QUASTOR_INT_AVX512 char* FormatIntListAvx512(const RtInt* values, size_t count, char* out) {
  char* p = out;
  size_t i = 0;
  // The texts are at most 12 bytes a value: the stores of a step of
  // sixteen reach at most 208 bytes past its first text (the fourth 16-byte
  // slot vector's 64 bytes after three of 48), those of a step of eight
  // 112, within the room of the step's values (21 bytes a value) less what
  // the texts before took of theirs. The last values' stores are exact.
  for (; i + 16 <= count; i += 16) p = Step16(values + i, p);
  for (; i + 8 <= count; i += 8) p = Step<false>(values + i, 8, p);
  if (i < count) p = Step<true>(values + i, static_cast<unsigned>(count - i), p);
  return p;
}

}  // namespace quastor

#else

namespace quastor {

bool IntListAvx512Available() { return false; }

char* FormatIntListAvx512(const RtInt* values, size_t count, char* out) {
  return FormatIntListBase(values, count, out);
}

}  // namespace quastor

#endif
