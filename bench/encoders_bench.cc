// Float arrays: the writer's encoders beside the plain ways of writing the
// same values (fprintf "%g" per value; putc per byte; memcpy, the limit).
#include <benchmark/benchmark.h>

#include <cstdint>  // uint32_t
#include <cstring>  // memcpy
#include <random>
#include <vector>

#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

constexpr int arraySize = 1000000;

// Uniform in [-100, 100]: mostly six significant digits.
const std::vector<RtFloat>& UniformFloats() {
  static const std::vector<RtFloat> values = [] {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> distribution(-100.0f, 100.0f);
    std::vector<RtFloat> v(arraySize);
    for (RtFloat& value : v) value = distribution(random);
    return v;
  }();
  return values;
}

// Small integers (0 to 999) as floats: short texts.
const std::vector<RtFloat>& IntegerFloats() {
  static const std::vector<RtFloat> values = [] {
    std::mt19937 random(2);
    std::uniform_int_distribution<int> distribution(0, 999);
    std::vector<RtFloat> v(arraySize);
    for (RtFloat& value : v) value = static_cast<RtFloat>(distribution(random));
    return v;
  }();
  return values;
}

const std::vector<RtFloat>& Floats(const benchmark::State& state) {
  return state.range(0) == 0 ? UniformFloats() : IntegerFloats();
}

void SetFloatLabel(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "uniform" : "integers");
  state.SetItemsProcessed(state.iterations() * arraySize);
}

// ---- ASCII -----------------------------------------------------------------

void BM_AsciiWriteFloatArray(benchmark::State& state) {
  const std::vector<RtFloat>& values = Floats(state);
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state) writer.WriteFloatArray(values.data(), arraySize);
  SetFloatLabel(state);
}
BENCHMARK(BM_AsciiWriteFloatArray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same text: "[", values separated by spaces, "]".
void BM_AsciiFprintfG(benchmark::State& state) {
  const std::vector<RtFloat>& values = Floats(state);
  FILE* stream = OpenNullStream();
  for (auto _ : state) {
    std::fputc('[', stream);
    for (int i = 0; i < arraySize; ++i) {
      std::fprintf(stream, i == 0 ? "%g" : " %g", static_cast<double>(values[i]));
    }
    std::fputc(']', stream);
  }
  std::fclose(stream);
  SetFloatLabel(state);
}
BENCHMARK(BM_AsciiFprintfG)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Binary ----------------------------------------------------------------

void BM_BinaryWriteFloatArray(benchmark::State& state) {
  const std::vector<RtFloat>& values = Floats(state);
  RtInt one = 1;
  RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &one, RI_NULL);
  for (auto _ : state) writer.WriteFloatArray(values.data(), arraySize);
  SetFloatLabel(state);
}
BENCHMARK(BM_BinaryWriteFloatArray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same bytes, one putc each.
void BM_BinaryPutc(benchmark::State& state) {
  const std::vector<RtFloat>& values = Floats(state);
  FILE* stream = OpenNullStream();
  for (auto _ : state) {
    std::putc(0xCA, stream);
    for (int shift = 16; shift >= 0; shift -= 8) std::putc((arraySize >> shift) & 0xFF, stream);
    for (RtFloat value : values) {
      uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      for (int shift = 24; shift >= 0; shift -= 8) std::putc((bits >> shift) & 0xFF, stream);
    }
  }
  std::fclose(stream);
  SetFloatLabel(state);
}
BENCHMARK(BM_BinaryPutc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Copying the array's bytes once: no encoding can go faster.
void BM_BinaryMemcpy(benchmark::State& state) {
  const std::vector<RtFloat>& values = Floats(state);
  std::vector<char> copy(sizeof(RtFloat) * arraySize + 4);
  for (auto _ : state) {
    std::memcpy(copy.data(), values.data(), sizeof(RtFloat) * arraySize);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  SetFloatLabel(state);
}
BENCHMARK(BM_BinaryMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
