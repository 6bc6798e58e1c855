// The float runs in 512-bit vectors (AVX-512 with the byte permutes and
// compressions), eight numbers at a time.
//
// A step reads 64 bytes, a window, and takes the numbers that start in its
// first 48 (each of the forms taken ends in the window):
//
// - Five comparisons give the spaces, points, minus signs, zeros and digits
//   as masks. Adding the numbers' start bits to the mask of bytes that are
//   no spaces carries each through its number to its end (the space after
//   it); added to the digits (and minus), to its first point (or its end);
//   added to the zeros, minus and points, to its first significant digit.
//   So every number gets one bit of each kind without a loop over the
//   numbers or a step that waits for the one before.
// - The positions of those bits, compressed into bytes (one lane a number),
//   give every number's length, digits before and after the point and
//   significant digits at once, and so which numbers are of the forms taken.
// - For eight numbers at a time, a byte permute takes each one's last eight
//   digits, the point skipped and zeros before them, into a 64-bit lane;
//   two multiply-adds of bytes and words, one of the 32-bit halves and an
//   addition make the lane's integer.
// - The eight integers (each at most 2^24, so exact as a float) are divided
//   by the exact powers of ten of their digits after the point, one
//   correctly rounded division each, as the other ways do; a minus flips the
//   divisor's sign.
//
// The forms are those of the other ways (ReadShortNumber's): at most sixteen
// bytes, at most eight digits before the point and ten after, one digit at
// least, the digits' integer at most 2^24 (so at most eight significant
// digits, the ones the lanes hold); the first number of another form ends
// the run, so that the exact reader takes it.

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t

#include "common/cpu_features.h"
#include "parser/number_runs.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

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
  // Byte i: number i / 8, whose 64-bit lane byte i is in.
  alignas(64) unsigned char lane[64];
  constexpr StepTables() : position(), fromEnd(), after(), lane() {
    for (int i = 0; i < 64; ++i) {
      position[i] = static_cast<unsigned char>(i);
      fromEnd[i] = static_cast<signed char>(i % 8 - 8);
      after[i] = static_cast<signed char>(7 - i % 8);
      lane[i] = static_cast<unsigned char>(i / 8);
    }
  }
};
constexpr StepTables stepTables;

// The divisors by digits after the point (0 to 10); 11 to 15 are never
// chosen for a number that is taken.
alignas(64) constexpr float divisors[16] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f,
                                            1e8f, 1e9f, 1e10f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

bool ProcessorHasAvx512Runs() {
  const CpuFeatures& f = ProcessorFeatures();
  return f.popcnt && f.lzcnt && f.bmi1 && f.bmi2 && f.avx512f && f.avx512dq && f.avx512bw &&
         f.avx512vl && f.avx512vbmi && f.avx512vbmi2;
}

// The classes of a window's bytes, bit i for byte i.
struct Classes {
  uint64_t spaces, points, minus, zeros, digits;
};

QUASTOR_AVX512_RUNS inline Classes Classify(__m512i bytes) {
  return Classes{_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')),
                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('.')),
                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-')),
                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('0')),
                 _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('0')),
                                        _mm512_set1_epi8(10))};
}

// The 64 bytes at window, zeros for those at or past end (a zero is a byte
// no number has).
QUASTOR_AVX512_RUNS inline __m512i LoadWindow(const char* window, const char* end) {
  const ptrdiff_t left = end - window;
  if (left >= 64) return _mm512_loadu_si512(window);
  return _mm512_maskz_loadu_epi8(_bzhi_u64(~uint64_t{0}, static_cast<unsigned>(left)), window);
}

// The bits below the lowest bit of w (all for none).
inline uint64_t BelowFirst(uint64_t w) { return ~w & (w - 1); }

}  // namespace

bool FloatRunAvx512Available() {
  static const bool available = ProcessorHasAvx512Runs();
  return available;
}

// The windows are read at fixed steps of 48 bytes from p, whatever the
// numbers, so that no read waits for the step before it (a read whose place
// depends on the step before, and that crosses a cache line, costs tens of
// cycles). A step takes the numbers that start in the first 48 bytes of its
// window: each of the forms taken, at most sixteen bytes with its space,
// ends in the window's 64. The next window may then start inside the last
// of them, whose end is then the first one it sees.
QUASTOR_AVX512_RUNS __attribute__((aligned(64))) const char* ReadFloatRunAvx512(
    const char* p, const char* end, RibPool<RtFloat>& floats) {
  constexpr int stride = 48;
  constexpr uint64_t ownStarts = (uint64_t{1} << stride) - 1;
  const __m512i position = _mm512_load_si512(stepTables.position);
  const __m512i fromEnd = _mm512_load_si512(stepTables.fromEnd);
  const __m512i after = _mm512_load_si512(stepTables.after);
  const __m512i lane0 = _mm512_load_si512(stepTables.lane);
  const __m256 powersLow = _mm256_load_ps(divisors);
  const __m256 powersHigh = _mm256_load_ps(divisors + 8);
  const __m512i ones = _mm512_set1_epi8(1);
  const __m512i pairs = _mm512_set1_epi16(0x010A);      // 10 and 1
  const __m512i fours = _mm512_set1_epi32(0x00010064);  // 100 and 1
  const __m512i tenThousand = _mm512_set1_epi64(10000);
  const __m512i most = _mm512_set1_epi64(1 << 24);
  const __m256 signBit = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u)));
  // A step stores eight floats at a time, at most 24 numbers' worth.
  size_t size = floats.size();
  floats.reserve(size + 64);
  RtFloat* data = floats.data();
  size_t room = floats.capacity();
  const char* resume = p;    // after the last number taken
  uint64_t spaceBefore = 1;  // p counts as following a space
  for (const char* window = p; window < end; window += stride) {
    const __m512i bytes = LoadWindow(window, end);
    const Classes c = Classify(bytes);
    const uint64_t follows = (c.spaces << 1) | spaceBefore;
    const uint64_t starts = ~c.spaces & follows;
    const uint64_t startsHere = starts & ownStarts;
    spaceBefore = (c.spaces >> (stride - 1)) & 1;
    if (startsHere == 0) continue;
    if (room - size < 32) {
      floats.resize(size);
      floats.reserve(size + 64);
      data = floats.data();
      room = floats.capacity();
    }
    // Each start carried through the bytes after it that are no spaces
    // lands on the number's end; that of a number longer than the window is
    // lost. Carried through its digits (and minus), it lands on the
    // number's point or end. Neither depends on another number, so that the
    // numbers' ends and points are found together.
    const uint64_t digitsOrMinus = c.digits | c.minus;
    const uint64_t firstOther = (digitsOrMinus + startsHere) & ~digitsOrMinus;
    // A byte no number has, a minus inside a number or a second point stops
    // the run: only the numbers that end before it are taken. (A point of
    // the number the window starts in, which the step before took, is
    // before the first start.)
    const uint64_t cut = ~(c.spaces | c.points | digitsOrMinus) | (c.minus & ~starts) |
                         (c.points & ~firstOther & ~BelowFirst(startsHere));
    const uint64_t taken = (~c.spaces + startsHere) & c.spaces & BelowFirst(cut);
    if (taken == 0) {
      floats.resize(size);
      return window + _tzcnt_u64(startsHere);
    }
    const unsigned numbers = static_cast<unsigned>(_mm_popcnt_u64(startsHere));
    const unsigned count = static_cast<unsigned>(_mm_popcnt_u64(taken));
    const unsigned lastEnd = 63 - static_cast<unsigned>(_lzcnt_u64(taken));
    // Where each number's significant digits start (or its end, for a zero).
    const uint64_t zeroLike = c.zeros | c.minus | c.points;
    const uint64_t significant = (zeroLike + startsHere) & ~zeroLike;
    const uint64_t negative = _pext_u64(c.minus, startsHere);
    const uint64_t pointed = _pext_u64(c.points, firstOther);

    // One byte lane a number: its start, end, first point (or end) and
    // first significant digit.
    const __m512i s = _mm512_maskz_compress_epi8(startsHere, position);
    const __m512i e = _mm512_maskz_compress_epi8(taken, position);
    const __m512i q = _mm512_maskz_compress_epi8(firstOther, position);
    const __m512i f = _mm512_maskz_compress_epi8(significant, position);
    const __m512i negatives = _mm512_maskz_mov_epi8(negative, ones);
    const __m512i length = _mm512_sub_epi8(e, s);
    const __m512i whole = _mm512_sub_epi8(_mm512_sub_epi8(q, s), negatives);
    // e - q - 1 after a point, else 0.
    __m512i fraction = _mm512_maskz_sub_epi8(pointed, _mm512_sub_epi8(e, q), ones);
    const __m512i digitCount = _mm512_sub_epi8(_mm512_sub_epi8(length, negatives),
                                               _mm512_maskz_mov_epi8(pointed, ones));
    // Significant digits: from the first one to the end, less a point among
    // them.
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
    const __m512i digitValues = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));

    RtFloat* out = data + size;
    for (unsigned from = 0;;) {
      // Eight numbers, one a 64-bit lane.
      const __m512i endOf = _mm512_permutexvar_epi8(lane0, ending);
      const __m512i pointOf = _mm512_permutexvar_epi8(lane0, pointAt);
      const __m512i countOf = _mm512_permutexvar_epi8(lane0, counts);
      __m512i at = _mm512_add_epi8(endOf, fromEnd);
      at = _mm512_mask_sub_epi8(at, _mm512_cmple_epi8_mask(at, pointOf), at, ones);
      const __m512i d =
          _mm512_maskz_permutexvar_epi8(_mm512_cmpgt_epi8_mask(countOf, after), at, digitValues);
      __m512i v = _mm512_maddubs_epi16(d, pairs);
      v = _mm512_madd_epi16(v, fours);
      v = _mm512_add_epi64(_mm512_mul_epu32(v, tenThousand), _mm512_srli_epi64(v, 32));
      const unsigned exact = _mm512_cmple_epu64_mask(v, most);
      __m256 divisor = _mm256_permutex2var_ps(
          powersLow, _mm256_cvtepu8_epi32(_mm512_castsi512_si128(fraction)), powersHigh);
      divisor = _mm256_mask_xor_ps(divisor, static_cast<__mmask8>(negativeLeft), divisor, signBit);
      _mm256_storeu_ps(out, _mm256_div_ps(_mm512_cvtepu64_ps(v), divisor));
      const unsigned accepted = static_cast<unsigned>(shapes & 0xFF) & exact;
      const unsigned here = count - from < 8 ? count - from : 8;
      const unsigned good = static_cast<unsigned>(_tzcnt_u32(~accepted));
      if (good < here) {
        floats.resize(static_cast<size_t>(out + good - data));
        return window + _tzcnt_u64(_pdep_u64(uint64_t{1} << (from + good), startsHere));
      }
      out += here;
      from += 8;
      if (from >= count) break;
      // The next eight numbers' lanes (short numbers).
      ending = _mm512_alignr_epi64(_mm512_setzero_si512(), ending, 1);
      pointAt = _mm512_alignr_epi64(_mm512_setzero_si512(), pointAt, 1);
      counts = _mm512_alignr_epi64(_mm512_setzero_si512(), counts, 1);
      fraction = _mm512_alignr_epi64(_mm512_setzero_si512(), fraction, 1);
      shapes >>= 8;
      negativeLeft >>= 8;
    }
    size = static_cast<size_t>(out - data);
    if (count < numbers) {
      // The first number not taken: one cut short, or too long.
      floats.resize(size);
      return window + _tzcnt_u64(_pdep_u64(uint64_t{1} << count, startsHere));
    }
    resume = window + lastEnd;
  }
  floats.resize(size);
  return resume;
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
