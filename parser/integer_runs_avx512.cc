// The integer runs a 64-byte block at a time in 512-bit vectors (AVX-512
// with VBMI and VBMI2).
//
// Each block is classified at once (digits, spaces, anything else); the
// numbers that lie wholly in it before the first other byte, each a run of
// digits followed by a space, are found from the masks without a loop: their
// first and last digits' positions are compressed, in order, into two
// vectors of bytes, one byte a number. Then eight numbers at a time, each
// gets its eight bytes, its digits moved to their end behind zeros by one
// byte permutation whose indices come from those two positions, and the
// eight are converted together by multiply-adds. The blocks lie a fixed 56
// bytes apart, so no block waits for what the one before found; a block
// takes the numbers that end in its bytes 7 to 62.
#include "common/cpu_features.h"
#include "parser/number_runs.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// GCC 12 takes the deliberately undefined first operands inside its own
// AVX-512 intrinsics for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define QUASTOR_INTEGERS_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

namespace quastor {
namespace {

bool ProcessorHasAvx512Bytes() {
  const CpuFeatures& f = ProcessorFeatures();
  return f.popcnt && f.bmi1 && f.bmi2 && f.avx512f && f.avx512bw && f.avx512vl &&
         f.avx512vbmi && f.avx512vbmi2;
}

}  // namespace

bool IntegerRunAvx512Available() {
  static const bool available = ProcessorHasAvx512Bytes();
  return available;
}

namespace {

// Eight numbers of a block into out: those of group to group + 7 of the
// positions of the numbers' first and last digits in the block (first and
// last, a byte each), from the block's digits less '0' (values).
QUASTOR_INTEGERS_AVX512 inline void EightNumbers(__m512i values, __m512i first, __m512i last,
                                                 unsigned group, RtInt* out) {
  // Byte j of the vectors belongs to number group + j / 8, and is its digit
  // j % 8 of eight, the last digit at 7.
  const __m512i number = _mm512_add_epi8(
      _mm512_set_epi64(0x0707070707070707, 0x0606060606060606, 0x0505050505050505,
                       0x0404040404040404, 0x0303030303030303, 0x0202020202020202,
                       0x0101010101010101, 0),
      _mm512_set1_epi8(static_cast<char>(group)));
  const __m512i fromLast = _mm512_set1_epi64(0x00FFFEFDFCFBFAF9);  // -7 to 0
  const __m512i from = _mm512_add_epi8(_mm512_permutexvar_epi8(number, last), fromLast);
  // Bytes before a number's first digit are zeros: the index then lies
  // before it (negative for a number at the block's start).
  const __mmask64 inNumber = _mm512_cmpge_epi8_mask(from, _mm512_permutexvar_epi8(number, first));
  __m512i v = _mm512_maskz_permutexvar_epi8(inNumber, from, values);
  v = _mm512_maddubs_epi16(v, _mm512_set1_epi16(0x010A));   // 10 and 1: twos
  v = _mm512_madd_epi16(v, _mm512_set1_epi32(0x00010064));  // 100 and 1: fours
  // 10^4 times the first four digits plus the last four, in each number's
  // 64 bits.
  v = _mm512_add_epi64(_mm512_mul_epu32(v, _mm512_set1_epi64(10000)), _mm512_srli_epi64(v, 32));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtepi64_epi32(v));
}

}  // namespace

// The blocks lie 56 bytes apart, whatever they hold, so that the processor
// starts on the next before this one is done: each block takes the numbers
// whose last digit lies in its bytes 7 to 62 (the first block: 0 to 62),
// which is where the block before stopped, and which leaves room before it
// for all of a number of up to eight digits.
QUASTOR_INTEGERS_AVX512 const char* ReadIntegerRunAvx512(const char* p, const char* end,
                                                         RibPool<RtInt>& ints) {
  alignas(64) static const char iotaBytes[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const __m512i iota = _mm512_load_si512(iotaBytes);
  const char* block = p;
  const char* resume = p;  // after the last number taken
  uint64_t mineFrom = ~uint64_t{0};  // the lasts of this block's numbers
  bool digitBefore = false;  // the byte before the block is a digit
  for (;;) {
    // A block holds at most 28 numbers, written eight at a time.
    if (ints.capacity() - ints.size() < 64) ints.reserve(ints.size() + 64);
    RtInt* out = ints.end();
    RtInt* const full = ints.data() + ints.capacity();
    bool stopped = false;
    while (full - out >= 32 && end - block >= 64) {
      // The masks by byte moves of two 256-bit halves: the way from a mask
      // register to a general one is slower.
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
      const __m256i lowValues = _mm256_sub_epi8(low, _mm256_set1_epi8('0'));
      const __m256i highValues = _mm256_sub_epi8(high, _mm256_set1_epi8('0'));
      const __m256i nine = _mm256_set1_epi8(9);
      const uint64_t digits =
          static_cast<uint32_t>(_mm256_movemask_epi8(
              _mm256_cmpeq_epi8(_mm256_min_epu8(lowValues, nine), lowValues))) |
          static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(
              _mm256_cmpeq_epi8(_mm256_min_epu8(highValues, nine), highValues))))
              << 32;
      const __m256i space = _mm256_set1_epi8(' ');
      const uint64_t spaces =
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, space))) |
          static_cast<uint64_t>(
              static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, space))))
              << 32;
      const __m512i values =
          _mm512_inserti64x4(_mm512_castsi256_si512(lowValues), highValues, 1);
      const uint64_t other = ~(digits | spaces);
      // Bit i: byte i starts a run of digits, or ends one that a space
      // follows, before any other byte.
      const uint64_t firsts = digits & ~(digits << 1);
      const uint64_t lasts = digits & (spaces >> 1) & (_blsmsk_u64(other) >> 1);
      const uint64_t mine = lasts & mineFrom;
      // The firsts of the numbers the block before took go too.
      const uint64_t theirs = _pdep_u64(_bzhi_u64(~uint64_t{0}, static_cast<unsigned>(
                                                                     _mm_popcnt_u64(lasts & ~mineFrom))),
                                        firsts);
      const uint64_t myFirsts = firsts & ~theirs;
      unsigned count = static_cast<unsigned>(_mm_popcnt_u64(mine));
      // A run of digits from before the block to one of its numbers' ends
      // is a number of more than eight digits.
      const bool cut = digitBefore && (digits & 1) != 0 && theirs == 0 && mine != 0;
      digitBefore = (digits >> 55 & 1) != 0;
      mineFrom = ~uint64_t{0x7F};
      const __m512i first = _mm512_maskz_compress_epi8(myFirsts, iota);
      const __m512i last = _mm512_maskz_compress_epi8(mine, iota);
      // Numbers of more than eight digits are left to the exact reader: the
      // run stops before the first of them.
      uint64_t tooLong =
          _bzhi_u64(_mm512_cmpgt_epu8_mask(_mm512_sub_epi8(last, first), _mm512_set1_epi8(7)),
                    count);
      if (cut) tooLong = 1;
      if (tooLong != 0) {
        count = static_cast<unsigned>(_tzcnt_u64(tooLong));
        stopped = true;
      }
      // Two groups whether the second holds any or not: a mesh's indices,
      // some eight to a block, then take no branch on their count.
      EightNumbers(values, first, last, 0, out);
      EightNumbers(values, first, last, 8, out + 8);
      if (count > 16) {
        EightNumbers(values, first, last, 16, out + 16);
        EightNumbers(values, first, last, 24, out + 24);
      }
      if (count > 0) {
        resume = block + _tzcnt_u64(_pdep_u64(uint64_t{1} << (count - 1), mine)) + 2;
      }
      out += count;
      block += 56;
      if (stopped || other != 0) {
        stopped = true;
        break;
      }
    }
    ints.resize(static_cast<size_t>(out - ints.data()));
    if (stopped || end - block < 64) break;
  }
  return resume;
}

}  // namespace quastor

#else

namespace quastor {

bool IntegerRunAvx512Available() { return false; }

const char* ReadIntegerRunAvx512(const char* p, const char* end, RibPool<RtInt>& ints) {
  return ReadIntegerRunBase(p, end, ints);
}

}  // namespace quastor

#endif
