// The float runs in 512-bit vectors (AVX-512 with the byte permutes and
// compressions), up to sixteen numbers a step.
//
// Each step reads the 64 bytes at p (a space or a number's start) and takes
// the numbers that end in them, that is those followed there by a space:
//
// - Four comparisons give the spaces, points, minus signs, zeros and digits
//   as masks; from those, by shifts and additions of the masks, every
//   number's start, its end (the space after it), its first byte that is no
//   digit (its point, or its end), and its first byte that is not a zero, a
//   minus or a point (where its significant digits begin). The additions
//   carry a number's start bit through its run of digits, so that each
//   number gets one bit of each kind, without a loop over the numbers.
// - The positions of those bits, compressed into bytes (one lane a number),
//   give every number's length, digits before and after the point and
//   significant digits at once, and so which numbers are of the forms taken.
// - For eight numbers at a time, a byte permute takes each one's last eight
//   digits, the point skipped and zeros before them, into a 64-bit lane;
//   two multiply-adds of bytes and words, one of the 32-bit halves and an
//   addition make the lane's integer.
// - Sixteen integers at a time (each at most 2^24, so exact as a float) are
//   divided by the exact power of ten of their digits after the point, one
//   correctly rounded division each, as the other ways do; a minus flips the
//   divisor's sign.
//
// The forms are those of the other ways (ReadShortNumber's): at most sixteen
// bytes, at most eight digits before the point and ten after, one digit at
// least, the digits' integer at most 2^24; the first number of another form
// ends the run, so that the exact reader takes it.

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t

#include "parser/number_runs.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>  // __get_cpuid_count: the vector extensions

// GCC 12 takes the deliberately undefined first operands inside its own
// AVX-512 intrinsics for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>  // the AVX-512 intrinsics

#define QUASTOR_AVX512_RUNS                                                                     \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2,popcnt,bmi," \
                        "bmi2,lzcnt")))

namespace quastor {
namespace {

// The byte tables of a step, one 64-byte vector each.
struct StepTables {
  // Byte i: i, the positions the masks' bits are compressed from.
  alignas(64) unsigned char position[64];
  // Byte i of a number's eight (digit k = i % 8 of its last eight, the most
  // significant first): k - 8, which added to the number's end gives the
  // position of the digit if no point lies after it; and 7 - k, the digits
  // after it, below which a number's count of digits must not be.
  alignas(64) signed char fromEnd[64];
  alignas(64) signed char after[64];
  // Byte i: number 8 g + i / 8, the lane of eight numbers g is in.
  alignas(64) unsigned char lane[2][64];
  constexpr StepTables() : position(), fromEnd(), after(), lane() {
    for (int i = 0; i < 64; ++i) {
      position[i] = static_cast<unsigned char>(i);
      fromEnd[i] = static_cast<signed char>(i % 8 - 8);
      after[i] = static_cast<signed char>(7 - i % 8);
      lane[0][i] = static_cast<unsigned char>(i / 8);
      lane[1][i] = static_cast<unsigned char>(8 + i / 8);
    }
  }
};
constexpr StepTables stepTables;

// The divisors by digits after the point (0 to 10); 11 to 15 are never
// chosen for a number that is taken.
alignas(64) constexpr float divisors[16] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f,
                                            1e8f, 1e9f, 1e10f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

bool ProcessorHasAvx512Runs() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  // POPCNT (leaf 1 ECX bit 23); OSXSAVE (bit 27): the system saves the
  // vector state, which XCR0 then lists: SSE, AVX, the mask registers and
  // both upper parts of the 512-bit registers (bits 1, 2, 5, 6, 7).
  if ((ecx & (1u << 27)) == 0 || (ecx & (1u << 23)) == 0) return false;
  unsigned xcrLow, xcrHigh;
  __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  if ((xcrLow & 0xE6) != 0xE6) return false;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  // Leaf 7 EBX: BMI1 (3), BMI2 (8), AVX512F (16), DQ (17), BW (30), VL
  // (31); ECX: VBMI (1), VBMI2 (6).
  const unsigned needed = 1u << 3 | 1u << 8 | 1u << 16 | 1u << 17 | 1u << 30 | 1u << 31;
  if ((ebx & needed) != needed || (ecx & (1u << 1)) == 0 || (ecx & (1u << 6)) == 0) return false;
  // LZCNT: leaf 0x80000001 ECX bit 5.
  if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ecx & (1u << 5)) != 0;
}

}  // namespace

bool FloatRunAvx512Available() {
  static const bool available = ProcessorHasAvx512Runs();
  return available;
}

QUASTOR_AVX512_RUNS const char* ReadFloatRunAvx512(const char* p, const char* end,
                                                   RibPool<RtFloat>& floats) {
  const __m512i position = _mm512_load_si512(stepTables.position);
  const __m512i fromEnd = _mm512_load_si512(stepTables.fromEnd);
  const __m512i after = _mm512_load_si512(stepTables.after);
  const __m512i lane0 = _mm512_load_si512(stepTables.lane[0]);
  const __m512i lane1 = _mm512_load_si512(stepTables.lane[1]);
  const __m512 powers = _mm512_load_ps(divisors);
  const __m512i ones = _mm512_set1_epi8(1);
  const __m512i pairs = _mm512_set1_epi16(0x010A);    // 10 and 1
  const __m512i fours = _mm512_set1_epi32(0x00010064);  // 100 and 1
  const __m512i tenThousand = _mm512_set1_epi64(10000);
  const __m512i most = _mm512_set1_epi64(1 << 24);
  const __m512 signBit = _mm512_castsi512_ps(_mm512_set1_epi32(static_cast<int>(0x80000000u)));
  // A step stores sixteen floats at a time, at most 32 in all.
  size_t size = floats.size();
  floats.reserve(size + 64);
  RtFloat* data = floats.data();
  size_t room = floats.capacity();
  const char* result = p;
  for (;;) {
    if (end - p < 64) {
      result = p;
      break;
    }
    if (room - size < 32) {
      floats.resize(size);
      floats.reserve(size + 64);
      data = floats.data();
      room = floats.capacity();
    }
    const __m512i bytes = _mm512_loadu_si512(p);
    const __m512i digitValues = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    const uint64_t spaces = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
    const uint64_t points = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('.'));
    const uint64_t minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
    const uint64_t zeros = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('0'));
    const uint64_t digits = _mm512_cmplt_epu8_mask(digitValues, _mm512_set1_epi8(10));
    const uint64_t follows = (spaces << 1) | 1;  // p counts as following a space
    const uint64_t starts = ~spaces & follows;
    uint64_t ends = spaces & ~follows;
    // A byte no number has, or a minus inside one, stops the run: only the
    // numbers that end before it are taken. So does a second point, found
    // once the numbers' first points are known.
    uint64_t cut = ~(spaces | points | minus | digits) | (minus & ~starts);
    bool stopped = false;
    unsigned last = 0;
    uint64_t before = 0, taken = 0, firstOther = 0;
    const uint64_t digitsOrMinus = digits | minus;
    for (;;) {
      if (cut != 0) stopped = true;
      ends &= ~cut & (cut - 1);  // below the first cut (all for none)
      if (ends == 0) break;
      last = 63 - static_cast<unsigned>(_lzcnt_u64(ends));
      before = _bzhi_u64(~uint64_t{0}, last);
      taken = starts & before;
      // Each start carried through the digits (and the minus) after it
      // lands on the number's point or end.
      firstOther = (digitsOrMinus + taken) & ~digitsOrMinus;
      cut = points & ~firstOther & before;
      if (cut == 0) break;
    }
    if (ends == 0) {
      // No number ends in the block before a stop.
      if (stopped || starts == 0) {
        if (stopped) {
          result = p;
          break;
        }
        p += 64;  // spaces only
        continue;
      }
      const unsigned first = static_cast<unsigned>(_tzcnt_u64(starts));
      if (first == 0) {  // a number of 64 bytes or more
        result = p;
        break;
      }
      p += first;
      continue;
    }
    // Where each number's significant digits start (or its end, for a zero).
    const uint64_t zeroLike = zeros | minus | points;
    const uint64_t significant = (zeroLike + taken) & ~zeroLike;
    const uint64_t negative = _pext_u64(minus, taken);
    const uint64_t pointed = _pext_u64(points, firstOther);
    const unsigned count = static_cast<unsigned>(_mm_popcnt_u64(ends));

    // One byte lane a number: its start, end, first point (or end) and
    // first significant digit.
    const __m512i s = _mm512_maskz_compress_epi8(taken, position);
    const __m512i e = _mm512_maskz_compress_epi8(ends, position);
    const __m512i q = _mm512_maskz_compress_epi8(firstOther, position);
    const __m512i f = _mm512_maskz_compress_epi8(significant, position);
    const __m512i negatives = _mm512_maskz_mov_epi8(negative, ones);
    const __m512i length = _mm512_sub_epi8(e, s);
    const __m512i whole = _mm512_sub_epi8(_mm512_sub_epi8(q, s), negatives);
    // e - q - 1 after a point, else 0.
    __m512i fraction = _mm512_maskz_sub_epi8(pointed, _mm512_sub_epi8(e, q), ones);
    const __m512i digitCount =
        _mm512_sub_epi8(_mm512_sub_epi8(length, negatives), _mm512_maskz_mov_epi8(pointed, ones));
    // Significant digits: from the first one to the end, less a point among them.
    __m512i sig = _mm512_sub_epi8(e, f);
    sig = _mm512_mask_sub_epi8(sig, _mm512_mask_cmpgt_epu8_mask(pointed, q, f), sig, ones);
    uint64_t shapes = _mm512_cmple_epu8_mask(length, _mm512_set1_epi8(16));
    shapes = _mm512_mask_cmple_epu8_mask(shapes, whole, _mm512_set1_epi8(8));
    shapes = _mm512_mask_cmple_epu8_mask(shapes, fraction, _mm512_set1_epi8(10));
    shapes = _mm512_mask_cmpneq_epi8_mask(shapes, digitCount, _mm512_setzero_si512());
    shapes = _mm512_mask_cmple_epu8_mask(shapes, sig, _mm512_set1_epi8(8));
    // The point's position, or -1 where there is none, so that no digit's
    // position is found at or before it.
    __m512i pointAt = _mm512_mask_mov_epi8(_mm512_set1_epi8(-1), pointed, q);
    __m512i ending = e, counts = digitCount;
    uint64_t negativeLeft = negative;

    RtFloat* out = data + size;
    bool rejected = false;
    for (unsigned from = 0; from < count; from += 16) {
      __m512i integers[2];
      __mmask8 exact[2];
      for (int g = 0; g < 2; ++g) {
        const __m512i which = g == 0 ? lane0 : lane1;
        const __m512i endOf = _mm512_permutexvar_epi8(which, ending);
        const __m512i pointOf = _mm512_permutexvar_epi8(which, pointAt);
        const __m512i countOf = _mm512_permutexvar_epi8(which, counts);
        __m512i at = _mm512_add_epi8(endOf, fromEnd);
        at = _mm512_mask_sub_epi8(at, _mm512_cmple_epi8_mask(at, pointOf), at, ones);
        const __m512i d = _mm512_maskz_permutexvar_epi8(_mm512_cmpgt_epi8_mask(countOf, after),
                                                        at, digitValues);
        __m512i v = _mm512_maddubs_epi16(d, pairs);
        v = _mm512_madd_epi16(v, fours);
        v = _mm512_add_epi64(_mm512_mul_epu32(v, tenThousand), _mm512_srli_epi64(v, 32));
        integers[g] = v;
        exact[g] = _mm512_cmple_epu64_mask(v, most);
      }
      const __m512 values = _mm512_insertf32x8(
          _mm512_castps256_ps512(_mm512_cvtepu64_ps(integers[0])), _mm512_cvtepu64_ps(integers[1]),
          1);
      __m512 divisor =
          _mm512_permutexvar_ps(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(fraction)), powers);
      divisor = _mm512_mask_xor_ps(divisor, static_cast<__mmask16>(negativeLeft), divisor, signBit);
      _mm512_storeu_ps(out, _mm512_div_ps(values, divisor));
      const unsigned accepted = static_cast<unsigned>(shapes & 0xFFFF) &
                                (static_cast<unsigned>(exact[0]) | static_cast<unsigned>(exact[1]) << 8);
      const unsigned here = count - from < 16 ? count - from : 16;
      const unsigned good = static_cast<unsigned>(_tzcnt_u32(~accepted));
      if (good < here) {
        out += good;
        result = p + _tzcnt_u64(_pdep_u64(uint64_t{1} << (from + good), taken));
        rejected = true;
        break;
      }
      out += here;
      // The next sixteen numbers' lanes (a block of short numbers).
      ending = _mm512_alignr_epi32(_mm512_setzero_si512(), ending, 4);
      pointAt = _mm512_alignr_epi32(_mm512_setzero_si512(), pointAt, 4);
      counts = _mm512_alignr_epi32(_mm512_setzero_si512(), counts, 4);
      fraction = _mm512_alignr_epi32(_mm512_setzero_si512(), fraction, 4);
      shapes >>= 16;
      negativeLeft >>= 16;
    }
    size = static_cast<size_t>(out - data);
    if (rejected) break;
    p += last;
    if (stopped) {
      result = p;
      break;
    }
  }
  floats.resize(size);
  return result;
}

}  // namespace quastor

#else

namespace quastor {

bool FloatRunAvx512Available() { return false; }

const char* ReadFloatRunAvx512(const char* p, const char* end, RibPool<RtFloat>& floats) {
  return ReadFloatRunBase(p, end, floats);
}

}  // namespace quastor

#endif
