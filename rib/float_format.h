// Float-to-text conversion for the RIB writer.
//
// The writer prints every float as "%g" of the float converted to double, and
// some ranges as "%f". These functions produce exactly the text the C
// library's printf gives for those conversions in the "C" locale under
// round-to-nearest, for every float bit pattern, using integer arithmetic
// (and, to find whole numbers in a list, float additions that are exact or
// not in every rounding mode alike): the result depends neither on the
// process locale (the decimal point is always ".") nor on the floating-point
// rounding mode or a mode that reads denormals as zero, and no stream or
// formatting state is touched.
#ifndef QUASTOR_RIB_FLOAT_FORMAT_H
#define QUASTOR_RIB_FLOAT_FORMAT_H

#include <cstddef>  // size_t

namespace quastor {

// Longest text each function writes (no terminator is written).
// "%g": "-1.17549e-38" and "-0.000123457" are 12 characters.
constexpr int maxFloatGText = 12;
// "%f": -FLT_MAX is a minus sign, 39 integer digits, the point and six decimals.
constexpr int maxFloatFText = 47;

// Writes value as "%g" of (double)value in the C locale: six significant
// digits, rounded half to even on the exact binary value, trailing zeros and
// a trailing point dropped, exponent form ("1e-05", "3.40282e+38") when the
// decimal exponent of the rounded value is below -4 or above 5; "inf",
// "-inf", "nan", "-nan" (the sign of a NaN is printed). Writes at most
// maxFloatGText characters to out and returns their number.
int FormatFloatG(float value, char* out);

// Bytes FormatFloatGPadded may store at out: its text and scratch bytes
// after it.
constexpr int floatGRoom = 16;

// FormatFloatG for a buffer with room to spare: the same text, returned
// the same way, but the bytes of out up to floatGRoom may be overwritten.
int FormatFloatGPadded(float value, char* out);

// Writes a space and the FormatFloatG text of each of the count values,
// one after the other, and returns the number of characters; out must have
// room for FloatGListRoom(count) bytes.
constexpr size_t FloatGListRoom(size_t count) { return count * (1 + maxFloatGText) + floatGRoom; }
size_t FormatFloatGList(const float* values, size_t count, char* out);

// FormatFloatGList's implementations, which it chooses between once, for
// the checks: one for every processor and, where FloatGListBmiAvailable
// says so, one using the x86-64 bit-manipulation instructions (BMI1, BMI2,
// LZCNT). Both write the same text.
size_t FormatFloatGListBase(const float* values, size_t count, char* out);
bool FloatGListBmiAvailable();
size_t FormatFloatGListBmi(const float* values, size_t count, char* out);

// The same text eight values at a time in 512-bit vectors, where
// FloatGListAvx512Available says the processor has AVX-512 (the
// foundation, byte and word, doubleword and quadword, conflict detection,
// vector length and second byte-permutation groups), POPCNT and BMI2 and
// the system keeps the vector state; elsewhere it is never called.
bool FloatGListAvx512Available();
size_t FormatFloatGListAvx512(const float* values, size_t count, char* out);

// Writes value as "%f" of (double)value in the C locale: fixed notation with
// six decimals, exact for every float, rounded half to even; a negative sign
// is kept when the value rounds to zero ("-0.000000"). Infinities and NaNs as
// for FormatFloatG. Writes at most maxFloatFText characters to out and
// returns their number.
int FormatFloatF(float value, char* out);

}  // namespace quastor

#endif  // QUASTOR_RIB_FLOAT_FORMAT_H
