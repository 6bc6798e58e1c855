// PlainLength: how much of a string goes out between quotes as it is, for
// the quoted names of every statement (shaders, parameters, spaces).
#ifndef QUASTOR_RIB_PLAIN_TEXT_H
#define QUASTOR_RIB_PLAIN_TEXT_H

#include <cstddef>  // size_t
#include <cstdint>  // uintptr_t

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>  // sixteen bytes compared at once
#endif

namespace quastor {

#if defined(__SSE2__) && defined(__x86_64__)
// One bit per byte of the sixteen at block (16-byte aligned) that is a
// backslash, a double quote, a newline or a NUL.
__attribute__((no_sanitize("address", "thread"))) inline unsigned StopBytes(const char* block) {
  const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i stops = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}
#endif

// The length of the run of text before its first byte that needs an escape
// (backslash, double quote, newline) or its end. Sixteen bytes at a time
// with SSE2: each load is of an aligned block holding part of the text, so
// it never reaches into a page the text does not touch; the bytes outside
// the text are masked off or come after its end.
inline size_t PlainLength(const char* text) {
#if defined(__SSE2__) && defined(__x86_64__)
  const uintptr_t address = reinterpret_cast<uintptr_t>(text);
  const char* block = reinterpret_cast<const char*>(address & ~uintptr_t{15});
  unsigned stops = StopBytes(block) >> (address & 15);
  if (stops != 0) return static_cast<size_t>(__builtin_ctz(stops));
  do {
    block += 16;
    stops = StopBytes(block);
  } while (stops == 0);
  return static_cast<size_t>(block + __builtin_ctz(stops) - text);
#else
  size_t n = 0;
  for (;; ++n) {
    const char c = text[n];
    if (c == '\\' || c == '"' || c == '\n' || c == '\0') return n;
  }
#endif
}

}  // namespace quastor

#endif  // QUASTOR_RIB_PLAIN_TEXT_H
