/*
 * Both arrays are built on their first request and then shared by reference for the life of the
 * process, so benchmarks compared with each other read the same values.
 */
#include "bench/bench_inputs.h"

#include <random>

namespace quastor {
namespace bench {

const std::vector<RtFloat>& UniformFloats() {
  static const std::vector<RtFloat> values = [] {
    // A fixed seed repeats the sequence from run to run.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> distribution(-100.0f, 100.0f);
    std::vector<RtFloat> v(floatArraySize);
    for (RtFloat& value : v) value = distribution(random);
    return v;
  }();
  return values;
}

const std::vector<RtFloat>& IntegerFloats() {
  static const std::vector<RtFloat> values = [] {
    std::mt19937 random(2);
    std::uniform_int_distribution<int> distribution(0, 999);
    std::vector<RtFloat> v(floatArraySize);
    for (RtFloat& value : v) value = static_cast<RtFloat>(distribution(random));
    return v;
  }();
  return values;
}

const std::vector<RtFloat>& FloatInput(long long which) {
  return which == 0 ? UniformFloats() : IntegerFloats();
}

// Must test which as FloatInput does, or labels would name the wrong array.
const char* FloatInputName(long long which) { return which == 0 ? "uniform" : "integers"; }

}  // namespace bench
}  // namespace quastor
