// Float arrays: the writer's encoders beside the plain ways of writing the
// same values (fprintf "%g" per value; std::to_chars; putc per byte; memcpy,
// the limit).
#include <benchmark/benchmark.h>

#include <charconv>  // to_chars: a baseline
#include <cstdint>   // uint32_t
#include <cstring>   // memcpy
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

constexpr int arraySize = floatArraySize;

const std::vector<RtFloat>& Floats(const benchmark::State& state) {
  return FloatInput(state.range(0));
}

void SetFloatLabel(benchmark::State& state) {
  state.SetLabel(FloatInputName(state.range(0)));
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

// The same text from std::to_chars(general, 6), gathered in a 16 KiB block
// and written with fwrite as the writer does: the fastest standard
// conversion with "%g"'s text.
void ToCharsArray(FILE* stream, const std::vector<RtFloat>& values) {
  char block[16384];
  constexpr int room = 1 + 16;  // a separator and the longest text
  char* out = block;
  *out++ = '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (out + room > block + sizeof block) {
      std::fwrite(block, 1, static_cast<size_t>(out - block), stream);
      out = block;
    }
    if (i > 0) *out++ = ' ';
    out = std::to_chars(out, out + 16, values[i], std::chars_format::general, 6).ptr;
  }
  *out++ = ']';
  std::fwrite(block, 1, static_cast<size_t>(out - block), stream);
}

// Checked once, outside the timing: to_chars must give the writer's bytes.
void CheckToChars(long long which) {
  const std::vector<RtFloat>& values = FloatInput(which);
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  std::string written = CaptureStream([&](FILE* stream) {
    DivertedOutput divert(writer, stream);
    writer.WriteFloatArray(values.data(), static_cast<RtInt>(values.size()));
  });
  RequireSameText("to_chars baseline", written,
                  CaptureStream([&](FILE* stream) { ToCharsArray(stream, values); }));
}

void BM_AsciiToChars(benchmark::State& state) {
  CheckToChars(state.range(0));
  const std::vector<RtFloat>& values = Floats(state);
  FILE* stream = OpenNullStream();
  for (auto _ : state) ToCharsArray(stream, values);
  std::fclose(stream);
  SetFloatLabel(state);
}
BENCHMARK(BM_AsciiToChars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
