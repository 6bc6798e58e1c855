// Float and integer arrays: the writer's encoders beside the plain ways of
// writing the same values (fprintf "%g" per value; std::to_chars; putc per
// byte; memcpy, the limit).
#include <benchmark/benchmark.h>

#include <algorithm>  // min
#include <charconv>   // to_chars: a baseline
#include <cstdint>    // uint32_t, int64_t
#include <cstring>    // memcpy
#include <random>     // mt19937: the integers of every length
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

// ---- Integer arrays ----------------------------------------------------------

constexpr int intArraySize = 1000000;

// /0: the vertex indices of a grid of 500 x 500 quads, four a quad, as a
// mesh's vertices array has them (values to 251000, mostly six digits).
// /1: every int32 length and sign, uniform over the digit counts 1 to 10
// with either sign, INT_MIN and INT_MAX among them.
const std::vector<RtInt>& IntInput(long long which) {
  static const std::vector<RtInt> indices = [] {
    constexpr int side = 500;
    std::vector<RtInt> v;
    v.reserve(intArraySize);
    for (int j = 0; j < side; ++j) {
      for (int i = 0; i < side; ++i) {
        const RtInt corner = j * (side + 1) + i;
        v.insert(v.end(), {corner, corner + 1, corner + side + 2, corner + side + 1});
      }
    }
    return v;
  }();
  static const std::vector<RtInt> mixed = [] {
    std::mt19937 random(3);
    std::vector<RtInt> v(intArraySize);
    for (RtInt& value : v) {
      const uint32_t digits = 1 + random() % 10;
      uint64_t power = 1;
      for (uint32_t d = 1; d < digits; ++d) power *= 10;
      const int64_t magnitude =
          static_cast<int64_t>(std::min<uint64_t>(power + random() % (9 * power), 2147483647));
      value = static_cast<RtInt>(random() % 2 != 0 ? -magnitude : magnitude);
    }
    v[7] = -2147483647 - 1;
    v[8] = 2147483647;
    return v;
  }();
  return which == 0 ? indices : mixed;
}

void SetIntLabel(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "indices" : "any int32");
  state.SetItemsProcessed(state.iterations() * intArraySize);
}

void BM_AsciiWriteIntArray(benchmark::State& state) {
  const std::vector<RtInt>& values = IntInput(state.range(0));
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state) writer.WriteIntArray(values.data(), intArraySize);
  SetIntLabel(state);
}
BENCHMARK(BM_AsciiWriteIntArray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same text, "[", each value and a space, "]", from std::to_chars,
// gathered in a 16 KiB block and written with fwrite as the writer does.
void ToCharsIntArray(FILE* stream, const std::vector<RtInt>& values) {
  char block[16384];
  constexpr int room = 12;  // "-2147483648 "
  char* out = block;
  *out++ = '[';
  for (RtInt value : values) {
    if (out + room > block + sizeof block) {
      std::fwrite(block, 1, static_cast<size_t>(out - block), stream);
      out = block;
    }
    out = std::to_chars(out, out + room, value).ptr;
    *out++ = ' ';
  }
  *out++ = ']';
  std::fwrite(block, 1, static_cast<size_t>(out - block), stream);
}

// Checked once, outside the timing: to_chars must give the writer's bytes.
void BM_AsciiIntToChars(benchmark::State& state) {
  const std::vector<RtInt>& values = IntInput(state.range(0));
  {
    RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
    RequireSameText("integer to_chars baseline", CaptureStream([&](FILE* stream) {
                      DivertedOutput divert(writer, stream);
                      writer.WriteIntArray(values.data(), intArraySize);
                    }),
                    CaptureStream([&](FILE* stream) { ToCharsIntArray(stream, values); }));
  }
  FILE* stream = OpenNullStream();
  for (auto _ : state) ToCharsIntArray(stream, values);
  std::fclose(stream);
  SetIntLabel(state);
}
BENCHMARK(BM_AsciiIntToChars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
