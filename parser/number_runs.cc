// The lexer's fast paths for array numbers: short numbers one at a time
// (SSE2), integer runs four numbers at a time (SSE2, and the same code
// compiled for AVX2 and BMI2), and float runs a batch at a time (AVX2 and
// BMI2); the AVX2 ways are chosen at run time, and before them, for the
// float runs, the 512-bit way of float_runs_avx512.cc.
#include "parser/number_runs.h"

#include <cstring>  // memcpy

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>  // the AVX2 and BMI2 float runs
#endif

namespace quastor {
namespace {

constexpr uint64_t powersOfTen[] = {1,       10,       100,       1000,       10000,         100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000ULL};

// The value of the n digits (1 to 8) at text, eight bytes of which are
// readable, converted at once: the digits, less '0' and moved to the top of
// the word behind leading zeros, are combined pairwise, then in fours.
inline __attribute__((always_inline)) uint64_t SomeDigits(const char* text, int n) {
  uint64_t chunk;
  std::memcpy(&chunk, text, sizeof chunk);
  uint64_t v = (chunk ^ 0x3030303030303030ULL) << (8 * (8 - n));
  v = (v * 10) + (v >> 8);
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return v;
}

// SomeDigits, and 0 for n of 0.
inline uint64_t Digits(const char* text, int n) {
  if (n == 0) return 0;
  return SomeDigits(text, n);
}

// ReadShortNumber, inlined where the float runs of the base way call it.
inline __attribute__((always_inline)) const char* ShortNumber(const char* text, bool* integer,
                                                              RtInt* whole, RtFloat* value) {
  const bool negative = *text == '-';
  const char* q = text + (negative ? 1 : 0);
  unsigned mask;
#if defined(__SSE2__)
  {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                   _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    mask = static_cast<unsigned>(_mm_movemask_epi8(digits));
  }
#else
  mask = 0;
  for (int i = 0; i < 16; ++i) {
    mask |= (static_cast<unsigned char>(q[i] - '0') < 10 ? 1u : 0u) << i;
  }
#endif
  const int before = __builtin_ctz(~mask);  // digits before any point
  const char next = q[before];
  if (next != '.') {
    if (before == 0 || before > 7 || next == 'e' || next == 'E') return nullptr;
    RtInt v = static_cast<RtInt>(Digits(q, before));
    if (negative && v == 0) return nullptr;  // "-0" is a float
    *integer = true;
    *whole = negative ? -v : v;
    *value = static_cast<RtFloat>(*whole);
    return q + before;
  }
  if (before > 8) return nullptr;
  const int fraction = __builtin_ctz(~(mask >> (before + 1)) | (1u << (15 - before)));
  const int length = before + 1 + fraction;
  if (length >= 16 || fraction > 10 || before + fraction == 0) return nullptr;
  const char after = q[length];
  if (after == 'e' || after == 'E') return nullptr;
  const char* f = q + before + 1;
  uint64_t part = fraction <= 8
                      ? Digits(f, fraction)
                      : Digits(f, 8) * powersOfTen[fraction - 8] + Digits(f + 8, fraction - 8);
  uint64_t mantissa = Digits(q, before) * powersOfTen[fraction] + part;
  if (mantissa > (1u << 24)) return nullptr;
  float v = static_cast<float>(mantissa) / exactPowersOfTen[fraction];
  *integer = false;
  *value = negative ? -v : v;
  return q + length;
}

}  // namespace

const char* ReadShortNumber(const char* text, bool* integer, RtInt* whole, RtFloat* value) {
  return ShortNumber(text, integer, whole, value);
}

namespace {

// The integer run's body, inlined into both ways: the base way (SSE2) and
// the AVX2 one, where the same code gets one-instruction shifts and bit
// scans (BMI2).
// Where the AVX2 integer run finds the digits of two numbers of la and lb
// digits (1 to 8, la + 1 + lb at most 16) that lie one space apart at the
// start of sixteen bytes: mask (la - 1) * 8 + lb - 1 moves each number's
// digits to the end of its own eight bytes, zeros before them.
struct PairMasks {
  alignas(16) unsigned char mask[64][16];
};

constexpr PairMasks MakePairMasks() {
  PairMasks masks{};
  for (int la = 1; la <= 8; ++la) {
    for (int lb = 1; lb <= 8; ++lb) {
      unsigned char* m = masks.mask[(la - 1) * 8 + lb - 1];
      for (int k = 0; k < 8; ++k) {
        m[k] = k < 8 - la ? 0x80 : static_cast<unsigned char>(k - (8 - la));
        int from = la + 1 + k - (8 - lb);
        m[8 + k] = k < 8 - lb || from > 15 ? 0x80 : static_cast<unsigned char>(from);
      }
    }
  }
  return masks;
}

constexpr PairMasks pairMasks = MakePairMasks();

#if defined(__x86_64__)
// Four numbers of one to eight digits, the first two at a, one space
// apart, and the second two at b: each pair's digits are put in place by one
// shuffle, then combined in twos, fours and eights by multiply-adds, into
// out[0] to out[3]. Sixteen bytes from a and from b on must be readable.
__attribute__((target("avx2"))) inline void FourIntegers(const char* a, int la, int lb,
                                                          const char* b, int lc, int ld,
                                                          RtInt* out) {
  const __m256i bytes = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
  const __m256i masks = _mm256_inserti128_si256(
      _mm256_castsi128_si256(
          _mm_load_si128(reinterpret_cast<const __m128i*>(pairMasks.mask[(la - 1) * 8 + lb - 1]))),
      _mm_load_si128(reinterpret_cast<const __m128i*>(pairMasks.mask[(lc - 1) * 8 + ld - 1])), 1);
  __m256i v = _mm256_shuffle_epi8(_mm256_sub_epi8(bytes, _mm256_set1_epi8('0')), masks);
  v = _mm256_maddubs_epi16(v, _mm256_set1_epi16(0x010A));    // 10 and 1: twos
  v = _mm256_madd_epi16(v, _mm256_set1_epi32(0x00010064));   // 100 and 1: fours
  v = _mm256_packus_epi32(v, v);                             // fours below 10^4
  v = _mm256_madd_epi16(v, _mm256_set1_epi32(0x00012710));   // 10^4 and 1: eights
  v = _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));  // the pairs side by side
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(v));
}
#endif

template <bool shuffled>
inline __attribute__((always_inline)) const char* IntegerRun(const char* p, const char* end,
                                                             RibPool<RtInt>& ints) {
#if defined(__SSE2__)
  // Thirty-two bytes at a time, the spaces and digits are found at once, and
  // where four numbers of one to eight digits each lie in them, each followed
  // by a single space (a mesh's indices, below 10^8), the four are
  // converted together, independently of each other; what the bytes of one
  // step depend on is only where the fourth number ended. Anything else is
  // taken one number at a time, or ends the run.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i belowZero = _mm_set1_epi8('0' - 1);
  const __m128i aboveNine = _mm_set1_epi8('9' + 1);
  for (;;) {
    if (ints.capacity() - ints.size() < 16) ints.reserve(ints.size() + 16);
    RtInt* out = ints.end();
    RtInt* const full = ints.data() + ints.capacity() - 4;  // room for four more
    bool stopped = false;
    // SomeDigits reads eight bytes from each number's start, the last of
    // which lies before p + 32.
    while (out <= full && end - p >= 64) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      const uint64_t spaces = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, space))) |
                              static_cast<uint64_t>(static_cast<uint32_t>(
                                  _mm_movemask_epi8(_mm_cmpeq_epi8(high, space))))
                                  << 16;
      const uint64_t digits =
          static_cast<uint32_t>(_mm_movemask_epi8(
              _mm_and_si128(_mm_cmpgt_epi8(low, belowZero), _mm_cmplt_epi8(low, aboveNine)))) |
          static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(
              _mm_and_si128(_mm_cmpgt_epi8(high, belowZero), _mm_cmplt_epi8(high, aboveNine)))))
              << 16;
      // The first four spaces; 32 stands for one not found.
      uint64_t rest = spaces | (uint64_t{1} << 32);
      const unsigned s1 = static_cast<unsigned>(__builtin_ctzll(rest));
      rest &= rest - 1;
      const unsigned s2 = static_cast<unsigned>(__builtin_ctzll(rest | (uint64_t{1} << 32)));
      rest &= rest - 1;
      const unsigned s3 = static_cast<unsigned>(__builtin_ctzll(rest | (uint64_t{1} << 32)));
      rest &= rest - 1;
      const unsigned s4 = static_cast<unsigned>(__builtin_ctzll(rest | (uint64_t{1} << 32)));
      const uint64_t before4 = (uint64_t{1} << s4) - 1;
      // Lengths of zero wrap around and fail with those beyond eight.
      const unsigned lengths = (s1 - 1) | (s2 - s1 - 2) | (s3 - s2 - 2) | (s4 - s3 - 2);
      if (lengths < 8 && s4 < 32 && (~(spaces | digits) & before4) == 0) {
#if defined(__x86_64__)
        if (shuffled && s2 <= 16 && s4 - s2 <= 17) {
          FourIntegers(p, static_cast<int>(s1), static_cast<int>(s2 - s1 - 1), p + s2 + 1,
                       static_cast<int>(s3 - s2 - 1), static_cast<int>(s4 - s3 - 1), out);
          out += 4;
          p += s4 + 1;
          continue;
        }
#endif
        out[0] = static_cast<RtInt>(SomeDigits(p, static_cast<int>(s1)));
        out[1] = static_cast<RtInt>(SomeDigits(p + s1 + 1, static_cast<int>(s2 - s1 - 1)));
        out[2] = static_cast<RtInt>(SomeDigits(p + s2 + 1, static_cast<int>(s3 - s2 - 1)));
        out[3] = static_cast<RtInt>(SomeDigits(p + s3 + 1, static_cast<int>(s4 - s3 - 1)));
        out += 4;
        p += s4 + 1;
        continue;
      }
      if (*p == ' ') {
        while (*p == ' ') ++p;
        continue;
      }
      // One number of one to eight digits followed by a space, or the end of
      // the run.
      if (s1 - 1 >= 8 || (~digits & ((uint64_t{1} << s1) - 1)) != 0) {
        stopped = true;
        break;
      }
      *out++ = static_cast<RtInt>(SomeDigits(p, static_cast<int>(s1)));
      p += s1 + 1;
    }
    ints.resize(static_cast<size_t>(out - ints.data()));
    if (stopped || end - p < 64) break;
  }
#else
  (void)end;
  (void)ints;
#endif
  return p;
}

}  // namespace

const char* ReadIntegerRunBase(const char* p, const char* end, RibPool<RtInt>& ints) {
  return IntegerRun<false>(p, end, ints);
}

const char* ReadFloatRunBase(const char* p, const char* end, RibPool<RtFloat>& floats) {
  for (;;) {
    if (floats.size() == floats.capacity()) floats.reserve(floats.size() + 1);
    RtFloat* out = floats.end();
    RtFloat* const full = floats.data() + floats.capacity();
    const char* const stop = end - 32;
    while (*p == ' ' && p < stop) ++p;
    while (out != full && p < stop) {
      bool integer;
      RtInt whole;
      RtFloat value;
      const char* e = ShortNumber(p, &integer, &whole, &value);
      if (e == nullptr || *e != ' ') break;
      *out++ = value;
      p = e + 1;
      while (*p == ' ') ++p;
    }
    floats.resize(static_cast<size_t>(out - floats.data()));
    if (out != full) return p;
  }
}

#if defined(__x86_64__)

// The AVX2 way works on batches of the input: first every 64-byte block of
// the batch is classified at once (spaces, points, minus signs, anything
// else) and the offsets of the numbers' starts and ends are written out,
// without a branch per number; then each number is converted from its own
// sixteen bytes, independently of the others, so that the processor works on
// several at a time: its digits, less '0', are moved by one byte shuffle
// (chosen by where its minus, point and end are) into place behind leading
// zeros, the point taken out, and combined in three multiply-adds into one
// integer, which one division by an exact power of ten (negative after a
// minus) makes the nearest float. (Finding each number's end from its own
// bytes instead, the first step writing only the starts, measured slower.)

namespace {

// A batch's offsets fit 16 bits; its numbers' starts and ends, at most one of
// each per two bytes, fit on the stack.
constexpr size_t batchBytes = 2048;
constexpr size_t batchNumbers = batchBytes / 2 + 32;  // room for the unrolled writes

struct BlockMasks {
  uint64_t spaces, points, minus, other;  // bit i for block[i]
};

__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline BlockMasks ClassifyBlock(const char* block) {
  uint64_t spaces = 0, points = 0, minus = 0, digits = 0;
  for (int half = 0; half < 2; ++half) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 * half));
    const __m256i less0 = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    const __m256i isDigit =
        _mm256_cmpeq_epi8(_mm256_min_epu8(less0, _mm256_set1_epi8(9)), less0);  // 0 to 9
    const int shift = 32 * half;
    spaces |= static_cast<uint64_t>(static_cast<uint32_t>(
                  _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' ')))))
              << shift;
    points |= static_cast<uint64_t>(static_cast<uint32_t>(
                  _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.')))))
              << shift;
    minus |= static_cast<uint64_t>(static_cast<uint32_t>(
                 _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-')))))
             << shift;
    digits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(isDigit))) << shift;
  }
  return BlockMasks{spaces, points, minus, ~(spaces | points | minus | digits)};
}

// Writes base plus the position of each bit of mask at out, eight at a time,
// as many as mask has: the count of numbers in a block decides a branch or
// two rather than one per number. out has room for 32.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline void WriteOffsets(uint64_t mask,
                                                                         uint16_t base,
                                                                         uint16_t* out) {
  const int count = static_cast<int>(_mm_popcnt_u64(mask));
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<uint16_t>(base + _tzcnt_u64(mask));
    mask = _blsr_u64(mask);
  }
  if (count <= 8) return;
  for (int i = 8; i < 16; ++i) {
    out[i] = static_cast<uint16_t>(base + _tzcnt_u64(mask));
    mask = _blsr_u64(mask);
  }
  if (count <= 16) return;
  for (int i = 16; i < 32; ++i) {
    out[i] = static_cast<uint16_t>(base + _tzcnt_u64(mask));
    mask = _blsr_u64(mask);
  }
}

// The starts and ends (the space after) of the numbers that lie wholly in
// the bytes (whole blocks) from p on, p being a space or a number's start,
// before the first byte that is none of digit, point, space or a minus that
// starts a number; *stopped says whether there was one. Returns how many,
// each start paired with the end of the same index.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline size_t IndexNumbers(
    const char* p, size_t bytes, uint16_t* starts, uint16_t* ends, bool* stopped) {
  size_t started = 0, ended = 0;
  uint64_t spaceBefore = 1;  // p counts as following a space
  *stopped = false;
  for (size_t at = 0; at < bytes; at += 64) {
    const BlockMasks m = ClassifyBlock(p + at);
    const uint64_t follows = (m.spaces << 1) | spaceBefore;  // bit i: byte i - 1 is a space
    const uint64_t first = ~m.spaces & follows;
    uint64_t last = m.spaces & ~follows;
    spaceBefore = m.spaces >> 63;
    const uint64_t bad = m.other | (m.minus & ~first);
    if (bad != 0) {
      // Only the ends before the first bad byte count: the start of the
      // number it falls in, and any after, are left unpaired.
      last &= _blsmsk_u64(bad) >> 1;
      *stopped = true;
    }
    WriteOffsets(first, static_cast<uint16_t>(at), starts + started);
    WriteOffsets(last, static_cast<uint16_t>(at), ends + ended);
    started += static_cast<size_t>(_mm_popcnt_u64(first));
    ended += static_cast<size_t>(_mm_popcnt_u64(last));
    if (*stopped) break;
  }
  return ended;
}

// The shuffle that takes a number's digits, by its minus, point and length,
// into the places where three multiply-adds give their value: the last eight
// digits in bytes 0 to 7, the eight before in bytes 8 to 15, each group with
// its most significant digit first, zeros (0x80 selects none) before them;
// and the power of ten to divide by, negative after a minus, or 0 where the
// shape is not taken (more than eight digits before the point or ten after,
// or no digit).
struct NumberShapes {
  static constexpr int Index(int negative, int point, int length) {
    return (negative * 17 + point) * 17 + length;
  }
  alignas(16) unsigned char order[2 * 17 * 17][16];
  float divisor[2 * 17 * 17];

  constexpr NumberShapes() : order(), divisor() {
    for (int negative = 0; negative < 2; ++negative) {
      for (int point = 0; point <= 16; ++point) {
        for (int length = point; length <= 16; ++length) {
          const int at = Index(negative, point, length);
          const bool hasPoint = point < length;
          const int whole = point - negative, fraction = hasPoint ? length - point - 1 : 0;
          const bool taken = whole >= 0 && whole <= 8 && fraction <= 10 && whole + fraction > 0;
          const int count = whole + fraction;
          for (int k = 0; k < 16; ++k) {
            const int fromLast = k < 8 ? 7 - k : 23 - k;  // digits after this one
            const int digit = count - 1 - fromLast;       // in text order
            order[at][k] = 0x80;
            if (taken && digit >= 0) {
              order[at][k] = static_cast<unsigned char>(
                  digit < whole ? negative + digit : negative + whole + 1 + (digit - whole));
            }
          }
          divisor[at] = !taken          ? 0.0f
                        : negative != 0 ? -exactPowersOfTen[fraction]
                                        : exactPowersOfTen[fraction];
        }
      }
    }
  }
};
constexpr NumberShapes numberShapes;

}  // namespace

bool FloatRunAvx2Available() {
  // Every instruction set the batch functions are compiled for.
  static const bool available =
      __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
      __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
  return available;
}

__attribute__((target("avx2,bmi,bmi2,popcnt"))) const char* ReadFloatRunAvx2(
    const char* p, const char* end, RibPool<RtFloat>& floats) {
  alignas(64) uint16_t starts[batchNumbers], ends[batchNumbers];
  // A batch's blocks lie before end, and so do the sixteen bytes read from
  // the start of its last number.
  while (end - p >= 64 + 16) {
    size_t bytes = static_cast<size_t>(end - p - 16) / 64 * 64;
    if (bytes > batchBytes) bytes = batchBytes;
    bool stopped;
    const size_t count = IndexNumbers(p, bytes, starts, ends, &stopped);
    floats.reserve(floats.size() + count);
    RtFloat* out = floats.end();
    for (size_t k = 0; k < count; ++k) {
      const char* s = p + starts[k];
      const unsigned length = static_cast<unsigned>(ends[k] - starts[k]);
      if (length > 16) {
        floats.resize(static_cast<size_t>(out - floats.data()));
        return s;
      }
      const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const unsigned points = _bzhi_u32(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8('.')))),
          length);
      const unsigned point = _tzcnt_u32(points | (1u << length));
      const int negative = s[0] == '-';
      const int shape =
          NumberShapes::Index(negative, static_cast<int>(point), static_cast<int>(length));
      const __m128i order =
          _mm_load_si128(reinterpret_cast<const __m128i*>(numberShapes.order[shape]));
      __m128i v = _mm_shuffle_epi8(_mm_sub_epi8(bytes16, _mm_set1_epi8('0')), order);
      v = _mm_maddubs_epi16(v, _mm_set1_epi16(0x010A));   // pairs: 10 a + b
      v = _mm_madd_epi16(v, _mm_set1_epi32(0x00010064));  // fours: 100 ab + cd
      v = _mm_packs_epi32(v, v);                          // each at most 9999
      v = _mm_madd_epi16(v, _mm_set1_epi32(0x00012710));  // eights: 10000 abcd + efgh
      // The last eight digits' value, then the eight before in the high half:
      // at most 2^24 only if those are all zeros.
      const uint64_t mantissa = static_cast<uint64_t>(_mm_cvtsi128_si64(v));
      const float divisor = numberShapes.divisor[shape];
      // One branch for the three ways out (a second point, a shape not taken,
      // too many digits), all rare.
      if (static_cast<int>(_blsr_u32(points) != 0) | static_cast<int>(divisor == 0) |
          static_cast<int>(mantissa > (1u << 24))) {
        floats.resize(static_cast<size_t>(out - floats.data()));
        return s;
      }
      *out++ = static_cast<float>(mantissa) / divisor;
    }
    floats.resize(static_cast<size_t>(out - floats.data()));
    if (count == 0) return p;
    if (stopped) return p + ends[count - 1];
    p += ends[count - 1];
  }
  return p;
}

__attribute__((target("avx2,bmi,bmi2,popcnt"))) const char* ReadIntegerRunAvx2(
    const char* p, const char* end, RibPool<RtInt>& ints) {
  return IntegerRun<true>(p, end, ints);
}

const char* ReadFloatRun(const char* p, const char* end, RibPool<RtFloat>& floats) {
  if (FloatRunAvx512Available()) return ReadFloatRunAvx512(p, end, floats);
  return FloatRunAvx2Available() ? ReadFloatRunAvx2(p, end, floats)
                                 : ReadFloatRunBase(p, end, floats);
}

const char* ReadIntegerRun(const char* p, const char* end, RibPool<RtInt>& ints) {
  if (IntegerRunAvx512Available()) return ReadIntegerRunAvx512(p, end, ints);
  return FloatRunAvx2Available() ? ReadIntegerRunAvx2(p, end, ints)
                                 : ReadIntegerRunBase(p, end, ints);
}

#else

bool FloatRunAvx2Available() { return false; }

const char* ReadFloatRunAvx2(const char* p, const char* end, RibPool<RtFloat>& floats) {
  return ReadFloatRunBase(p, end, floats);
}

const char* ReadFloatRun(const char* p, const char* end, RibPool<RtFloat>& floats) {
  return ReadFloatRunBase(p, end, floats);
}

const char* ReadIntegerRunAvx2(const char* p, const char* end, RibPool<RtInt>& ints) {
  return ReadIntegerRunBase(p, end, ints);
}

const char* ReadIntegerRun(const char* p, const char* end, RibPool<RtInt>& ints) {
  return ReadIntegerRunBase(p, end, ints);
}

#endif

}  // namespace quastor
