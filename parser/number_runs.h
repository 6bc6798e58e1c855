// The array numbers the writer writes, read without a loop over their
// digits: single short numbers, and whole runs of them separated by spaces.
// Everything these do not take (exponents, long mantissas, a plus, inf) is
// left to ParseRibNumber, which the lexer falls back on.
#ifndef QUASTOR_PARSER_NUMBER_RUNS_H
#define QUASTOR_PARSER_NUMBER_RUNS_H

#include <cstddef>  // ptrdiff_t
#include <cstdint>  // uint64_t

#include "parser/rib_pool.h"
#include "ri/ri.h"

namespace quastor {

// Powers of ten that a float holds exactly: dividing an integer of at most
// 2^24 (also exact) by one of them is one correctly rounded operation.
constexpr float exactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// An optional minus, then an integer of up to seven digits, or digits with a
// point whose value as one integer is at most 2^24 with at most ten digits
// after the point. Sets *integer when it is an integer (*whole is then its
// value) and *value in both cases; returns its end, or null for anything else
// (exponents, longer numbers, "-0", a plus). Thirty-two bytes from text on
// must be readable.
const char* ReadShortNumber(const char* text, bool* integer, RtInt* whole, RtFloat* value);

// The runs read numbers up to where a number is no longer of their forms or
// fewer bytes are left before end than they read at once, from p (a space or
// the start of a number). They return where the caller goes on: the start of
// the number they stopped at, or a point after the last number read from
// which only spaces lie before the next. Each number is followed by one space
// or more (a number that ends at anything else is left to the caller).

// Non-negative integers of up to eight digits, into ints.
const char* ReadIntegerRun(const char* p, const char* end, RibPool<RtInt>& ints);

// Numbers of ReadShortNumber's forms, integers included, into floats.
const char* ReadFloatRun(const char* p, const char* end, RibPool<RtFloat>& floats);

// ReadFloatRun's two ways, for the tests: a block of the input classified at
// once and every number converted on its own (where the processor has AVX2
// and BMI2), or one number after the other (SSE2).
bool FloatRunAvx2Available();
const char* ReadFloatRunAvx2(const char* p, const char* end, RibPool<RtFloat>& floats);
const char* ReadFloatRunBase(const char* p, const char* end, RibPool<RtFloat>& floats);
// And a third, chosen first: windows of the input classified at once and
// eight numbers converted at a time in 512-bit vectors
// (float_runs_avx512.cc), where FloatRunAvx512Available
// says the processor has AVX-512 with the byte permutes and compressions
// (VBMI, VBMI2), BMI1, BMI2 and LZCNT, and the system keeps the vector
// state; elsewhere it is never called.
bool FloatRunAvx512Available();
const char* ReadFloatRunAvx512(const char* p, const char* end, RibPool<RtFloat>& floats);
// ReadIntegerRun's two: the same code, compiled for AVX2 and BMI2 (where
// FloatRunAvx2Available says the processor has them) or for SSE2.
const char* ReadIntegerRunAvx2(const char* p, const char* end, RibPool<RtInt>& ints);
const char* ReadIntegerRunBase(const char* p, const char* end, RibPool<RtInt>& ints);
// And a 64-byte block at a time in 512-bit vectors, where
// IntegerRunAvx512Available says the processor has AVX-512 with its byte
// permutations and compression (VBMI, VBMI2); ReadIntegerRun takes it there.
bool IntegerRunAvx512Available();
const char* ReadIntegerRunAvx512(const char* p, const char* end, RibPool<RtInt>& ints);

}  // namespace quastor

#endif  // QUASTOR_PARSER_NUMBER_RUNS_H
