// Decimal digits of unsigned integers, for the integer encoders and the
// float formatter alike.
//
// Eight digits are made at once in one 64-bit word (one digit per byte, the
// first digit in the low byte) by multiplications that split every lane of
// the word at the same time, so a number costs a fixed handful of
// multiplications instead of a chain of divisions. Six digits, the float
// formatter's, are three independent divisions and three reads of a table
// of digit pairs, the shortest chain for a value formatted on its own.
// The writers below store whole words: they may write bytes past the digits
// they return, within the room each one states.
#ifndef QUASTOR_RIB_DECIMAL_H
#define QUASTOR_RIB_DECIMAL_H

#include <cstddef>  // size_t
#include <cstdint>  // uint16_t, uint32_t, uint64_t
#include <cstring>  // memcpy: word stores

namespace quastor {
namespace decimal {

// Stores the low `sizeof(Word)` bytes of w, the low byte first.
template <typename Word>
inline void StoreLowFirst(char* out, Word w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &w, sizeof w);
#else
  for (size_t i = 0; i < sizeof w; ++i) out[i] = static_cast<char>(w >> (8 * i));
#endif
}

// The eight decimal digits of v < 10^8, leading zeros included, as the
// values 0-9 (not characters) one per byte, the first digit in the low byte.
inline uint64_t EightDigitValues(uint32_t v) {
  // Two 32-bit lanes: v / 10^4 and v % 10^4.
  const uint32_t high = v / 10000;
  const uint64_t halves = high | static_cast<uint64_t>(v - high * 10000) << 32;
  // Each lane (< 10^4) divided by 100: x * 10486 >> 20 is x / 100 for x
  // below 43699, and the products (< 2^27) stay within their lanes.
  const uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007FULL;
  // Four 16-bit lanes of two digits: quotient, remainder, quotient, remainder.
  const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  // Each lane (< 100) divided by 10: x * 103 >> 10 is x / 10 for x below
  // 179, and the products (< 2^14) stay within their lanes.
  const uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000FULL;
  return tens | (pairs - tens * 10) << 8;
}

constexpr uint64_t zeroCharacters = 0x3030303030303030ULL;  // eight '0'

// "00" to "99", the first digit in the low byte of each pair.
struct DigitPairs {
  uint16_t pair[100];
  constexpr DigitPairs() : pair() {
    for (int i = 0; i < 100; ++i) {
      pair[i] = static_cast<uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
    }
  }
};
inline constexpr DigitPairs digitPairs;

// The six digits of v < 10^6 as characters, leading zeros included, the
// first in the low byte; the two high bytes are zero. The three pairs come
// from divisions that do not wait for each other.
inline uint64_t SixDigits(uint32_t v) {
  const uint32_t high = v / 10000;
  const uint32_t hundreds = v / 100;
  const uint32_t middle = hundreds - high * 100;
  const uint32_t low = v - hundreds * 100;
  return static_cast<uint64_t>(digitPairs.pair[high]) |
         static_cast<uint64_t>(digitPairs.pair[middle]) << 16 |
         static_cast<uint64_t>(digitPairs.pair[low]) << 32;
}

// The eight digits of v < 10^8 as characters, leading zeros included.
inline uint64_t EightDigits(uint32_t v) { return EightDigitValues(v) + zeroCharacters; }

// Longest text of FormatUnsigned: 2^64 - 1 has 20 digits.
constexpr int maxUnsignedDigits = 20;
// Bytes FormatUnsigned may write: its digits, and at least 8 in all.
constexpr int unsignedRoom = maxUnsignedDigits;

// Writes v < 10^8 without leading zeros ("0" for zero) as one 8-byte store
// at out; returns the number of digits.
inline int FormatBelow1e8(uint32_t v, char* out) {
  const uint64_t values = EightDigitValues(v);
  // Leading zero digits are zero bytes at the low end; zero itself keeps
  // its last digit.
  const int leading = values == 0 ? 7 : __builtin_ctzll(values) >> 3;
  StoreLowFirst(out, (values + zeroCharacters) >> (8 * leading));
  return 8 - leading;
}

// Writes v in decimal without leading zeros ("0" for zero); returns the
// number of digits. Writes at most max(digits, 8) bytes at out.
inline int FormatUnsigned(uint64_t v, char* out) {
  if (v < 100000000) return FormatBelow1e8(static_cast<uint32_t>(v), out);
  // The digits before the last eight first: their word store is then
  // overwritten by the eight that follow.
  const uint64_t front = v / 100000000;
  const int length = FormatUnsigned(front, out);
  StoreLowFirst(out + length, EightDigits(static_cast<uint32_t>(v - front * 100000000)));
  return length + 8;
}

// Writes v < 10^width in exactly `width` digits, leading zeros included,
// and nothing past them.
inline void FormatPadded(uint64_t v, int width, char* out) {
  for (; width > 8; width -= 8) {
    const uint64_t front = v / 100000000;
    StoreLowFirst(out + width - 8, EightDigits(static_cast<uint32_t>(v - front * 100000000)));
    v = front;
  }
  char digits[8];
  StoreLowFirst(digits, EightDigits(static_cast<uint32_t>(v)));
  std::memcpy(out, digits + 8 - width, static_cast<size_t>(width));
}

}  // namespace decimal
}  // namespace quastor

#endif  // QUASTOR_RIB_DECIMAL_H
