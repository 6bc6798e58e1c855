// FormatFloatG and FormatFloatF beside the C library's "%g" and "%f" on the
// same arrays as the encoder benchmarks (bench/bench_inputs.h). The fprintf pair writes each value
// and a space to /dev/null, as the RIB writer does. The list pairs time each implementation of
// FormatFloatGList alone, in runs of the length the writer's 64 KiB buffer takes.

#include <benchmark/benchmark.h>

#include <algorithm>  // std::min: the last run of a list
#include <cstdio>     // snprintf, fprintf, fwrite, fopen: the library conversions
#include <vector>     // std::vector: the input arrays and the list buffer

#include "bench/bench_inputs.h"
#include "rib/float_format.h"

namespace quastor {
namespace {

// Must equal the length of the input arrays, since the items-per-second figures are computed from
// it and not from input.size().
constexpr int valueCount = bench::floatArraySize;

// Returning the RtFloat vector as a vector of float compiles only while RtFloat is float.
const std::vector<float>& UniformValues() { return bench::UniformFloats(); }
const std::vector<float>& SmallIntegers() { return bench::IntegerFloats(); }

using Values = const std::vector<float>& (*)();

void FormatG(benchmark::State& state, Values values) {
  // Fetched before the timed loop, so building the array on first use is not measured.
  const std::vector<float>& input = values();
  char text[maxFloatGText];
  for (auto _ : state) {
    for (float value : input) {
      // Keeps the returned length alive, while ClobberMemory below makes the compiler treat the
      // characters in text as read; otherwise the conversion could be dropped as dead work.
      benchmark::DoNotOptimize(FormatFloatG(value, text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * valueCount);
}

void SnprintfG(benchmark::State& state, Values values) {
  const std::vector<float>& input = values();
  // Ample for a float in "%g": a text such as "-1.17549e-38" takes 12 characters and the
  // terminator.
  char text[32];
  for (auto _ : state) {
    for (float value : input) {
      benchmark::DoNotOptimize(snprintf(text, sizeof text, "%g", static_cast<double>(value)));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * valueCount);
}

void FormatF(benchmark::State& state, Values values) {
  const std::vector<float>& input = values();
  char text[maxFloatFText];
  for (auto _ : state) {
    for (float value : input) {
      benchmark::DoNotOptimize(FormatFloatF(value, text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * valueCount);
}

void SnprintfF(benchmark::State& state, Values values) {
  const std::vector<float>& input = values();
  // "%f" writes out every integer digit. The largest float has 39, so sign, point, six decimals
  // and terminator bring it to 48 bytes.
  char text[64];
  for (auto _ : state) {
    for (float value : input) {
      benchmark::DoNotOptimize(snprintf(text, sizeof text, "%f", static_cast<double>(value)));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * valueCount);
}

// The writer's use: the text and a space into a buffered stream.
void StreamFormatG(benchmark::State& state, Values values) {
  const std::vector<float>& input = values();
  FILE* stream = fopen("/dev/null", "wb");
  if (stream == nullptr) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  // One byte beyond the longest text, for the space.
  char text[maxFloatGText + 1];
  for (auto _ : state) {
    for (float value : input) {
      const int length = FormatFloatG(value, text);
      // The space lands right after the text, so no terminator is needed: "0.5" has length 3,
      // text[3] becomes the space and 4 bytes are written.
      text[length] = ' ';
      fwrite(text, 1, static_cast<size_t>(length + 1), stream);
    }
  }
  // Closing comes after the loop, so the last flush is not timed.
  fclose(stream);
  state.SetItemsProcessed(state.iterations() * valueCount);
}

void StreamFprintfG(benchmark::State& state, Values values) {
  const std::vector<float>& input = values();
  FILE* stream = fopen("/dev/null", "wb");
  if (stream == nullptr) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  for (auto _ : state) {
    // Value and space in one call, the counterpart of the fwrite in StreamFormatG.
    for (float value : input) fprintf(stream, "%g ", static_cast<double>(value));
  }
  fclose(stream);
  state.SetItemsProcessed(state.iterations() * valueCount);
}

using List = size_t (*)(const float*, size_t, char*);

// The whole array through one FormatFloatGList implementation, listRun values a call into one
// buffer, as the writer's array encoder calls it.
void FormatGList(benchmark::State& state, Values values, List list, bool (*available)()) {
  if (available != nullptr && !available()) {
    state.SkipWithError("the processor lacks the instructions");
    return;
  }
  constexpr size_t listRun = 4096;
  const std::vector<float>& input = values();
  std::vector<char> text(FloatGListRoom(listRun));
  for (auto _ : state) {
    for (size_t first = 0; first < input.size(); first += listRun) {
      const size_t count = std::min(listRun, input.size() - first);
      benchmark::DoNotOptimize(list(input.data() + first, count, text.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * valueCount);
}

BENCHMARK_CAPTURE(FormatG, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SnprintfG, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatG, small_integers, SmallIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SnprintfG, small_integers, SmallIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatF, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SnprintfF, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreamFormatG, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StreamFprintfG, uniform, UniformValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, base_uniform, UniformValues, FormatFloatGListBase, nullptr)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, bmi_uniform, UniformValues, FormatFloatGListBmi,
                  FloatGListBmiAvailable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, avx512_uniform, UniformValues, FormatFloatGListAvx512,
                  FloatGListAvx512Available)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, base_small_integers, SmallIntegers, FormatFloatGListBase, nullptr)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, bmi_small_integers, SmallIntegers, FormatFloatGListBmi,
                  FloatGListBmiAvailable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatGList, avx512_small_integers, SmallIntegers, FormatFloatGListAvx512,
                  FloatGListAvx512Available)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quastor

// Defines main, so a second one in the same executable would fail to link.
BENCHMARK_MAIN();
