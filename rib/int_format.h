// Integer lists as RIB text: each value in decimal, like "%d", and a space
// after it. PutIntArray writes its arrays through these.
#ifndef QUASTOR_RIB_INT_FORMAT_H
#define QUASTOR_RIB_INT_FORMAT_H

#include <cstddef>  // size_t

#include "ri/ri.h"  // RtInt

namespace quastor {

// Room each list function needs at out per value: a text is at most 12
// bytes ("-2147483648 "), the rest is room for the stores of whole words
// and vectors past the last text.
constexpr size_t intListRoomPerValue = 21;

// Writes each of the count values and a space at out, which has room for
// intListRoomPerValue bytes a value; returns the end of the text. Bytes
// past the end, within that room, may be overwritten.
//
// The implementation for every processor: four values a step with SSE2
// where it lies in [0, 10^8), one at a time otherwise.
char* FormatIntListBase(const RtInt* values, size_t count, char* out);

// The same text sixteen values a step in 512-bit vectors, where
// IntListAvx512Available says the processor has AVX-512 (the foundation,
// byte and word, doubleword and quadword, conflict detection, vector length
// and second byte-permutation groups), POPCNT and BMI2, and the system keeps
// the vector state (checked once); elsewhere it is never called.
bool IntListAvx512Available();
char* FormatIntListAvx512(const RtInt* values, size_t count, char* out);

}  // namespace quastor

#endif  // QUASTOR_RIB_INT_FORMAT_H
