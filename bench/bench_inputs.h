// The float arrays the encoder and formatter benchmarks share: a million
// floats uniform in [-100, 100] (mostly six significant digits) and a
// million small integers as floats (short texts).
#ifndef QUASTOR_BENCH_BENCH_INPUTS_H
#define QUASTOR_BENCH_BENCH_INPUTS_H

#include <vector>

#include "ri/ri.h"  // RtFloat

namespace quastor {
namespace bench {

constexpr int floatArraySize = 1000000;

// Uniform in [-100, 100].
const std::vector<RtFloat>& UniformFloats();
// Integers from 0 to 999.
const std::vector<RtFloat>& IntegerFloats();
// 0: UniformFloats, otherwise IntegerFloats; the benchmarks' argument.
const std::vector<RtFloat>& FloatInput(long long which);
const char* FloatInputName(long long which);

}  // namespace bench
}  // namespace quastor

#endif  // QUASTOR_BENCH_BENCH_INPUTS_H
