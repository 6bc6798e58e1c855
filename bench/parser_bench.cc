// Parsing the million-quad mesh RIB into a context that does nothing, in
// ASCII and binary, beside baseline tokenizers of the same ASCII text that
// convert every number with strtof, and with fast_float where its header is
// installed; and a parser made for one mesh of 10^6 or 10^7 quads, as a
// tool converting one file does, after a pause or straight after another.
#include <benchmark/benchmark.h>
#include <unistd.h>  // sleep: the pause before a cold parse

#include <cctype>   // isalpha, isspace: the baseline's token classes
#include <cstdio>   // fprintf, stderr
#include <cstdlib>  // strtof, exit
#include <map>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define QUASTOR_BENCH_FAST_FLOAT 1
#endif
#endif

#include "bench/bench_mesh.h"
#include "bench/null_context.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

constexpr int gridSide = 1000;

// The writer's text of the mesh statement of side * side quads in one
// encoding.
const std::string& MeshRib(bool binary, int side = gridSide) {
  static std::map<int, std::string> texts[2];
  std::string& text = texts[binary ? 1 : 0][side];
  if (text.empty()) {
    Mesh mesh = MakeGridMesh(side);
    RtInt flag = binary ? 1 : 0;
    RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &flag, RI_NULL);
    text = CaptureStream([&](FILE* stream) {
      DivertedOutput divert(writer, stream);
      WriteMesh(writer, mesh);
    });
  }
  return text;
}

void ParseMesh(benchmark::State& state, bool binary) {
  const std::string& text = MeshRib(binary);
  NullContext context;
  RibParser parser(context);
  for (auto _ : state) {
    if (parser.ParseBuffer(text.data(), text.size(), "mesh") != 0) {
      std::fprintf(stderr, "the mesh did not parse cleanly\n");
      std::exit(1);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ParseMeshAscii(benchmark::State& state) { ParseMesh(state, false); }
BENCHMARK(BM_ParseMeshAscii)->Unit(benchmark::kMillisecond);

void BM_ParseMeshBinary(benchmark::State& state) { ParseMesh(state, true); }
BENCHMARK(BM_ParseMeshBinary)->Unit(benchmark::kMillisecond);

// The plain way to read RIB text: skip white space and brackets, pass over
// strings and words, convert each number with strtof into one array.
size_t TokenizeWithStrtof(const std::string& text, std::vector<float>& numbers) {
  numbers.clear();
  const char* p = text.c_str();
  size_t words = 0;
  while (*p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (std::isspace(c) || c == '[' || c == ']') {
      ++p;
    } else if (c == '"') {
      for (++p; *p && *p != '"'; ++p) {
        if (*p == '\\' && p[1]) ++p;
      }
      if (*p) ++p;
    } else if (std::isalpha(c)) {
      while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
      ++words;
    } else {
      char* end;
      numbers.push_back(std::strtof(p, &end));
      p = end > p ? end : p + 1;
    }
  }
  return words;
}

void BM_ParseMeshStrtofBaseline(benchmark::State& state) {
  const std::string& text = MeshRib(false);
  std::vector<float> numbers;
  numbers.reserve(text.size() / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TokenizeWithStrtof(text, numbers));
    benchmark::DoNotOptimize(numbers.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseMeshStrtofBaseline)->Unit(benchmark::kMillisecond);

#if defined(QUASTOR_BENCH_FAST_FLOAT)
// The same tokenizer with fast_float's from_chars for the numbers.
size_t TokenizeWithFastFloat(const std::string& text, std::vector<float>& numbers) {
  numbers.clear();
  const char* p = text.c_str();
  const char* const end = p + text.size();
  size_t words = 0;
  while (p != end) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (std::isspace(c) || c == '[' || c == ']') {
      ++p;
    } else if (c == '"') {
      for (++p; p != end && *p != '"'; ++p) {
        if (*p == '\\' && p + 1 != end) ++p;
      }
      if (p != end) ++p;
    } else if (std::isalpha(c)) {
      while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
      ++words;
    } else {
      float value = 0;
      const fast_float::from_chars_result result = fast_float::from_chars(p, end, value);
      numbers.push_back(value);
      p = result.ptr > p ? result.ptr : p + 1;
    }
  }
  return words;
}

void BM_ParseMeshFastFloatBaseline(benchmark::State& state) {
  const std::string& text = MeshRib(false);
  std::vector<float> numbers;
  numbers.reserve(text.size() / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TokenizeWithFastFloat(text, numbers));
    benchmark::DoNotOptimize(numbers.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseMeshFastFloatBaseline)->Unit(benchmark::kMillisecond);
#endif

// One ASCII mesh of side * side quads (the first argument) parsed by a parser
// made for it, so that every pool starts empty and takes its memory afresh,
// as in a tool that converts one file. With a second argument of 1 the
// process first rests ten seconds (outside the timing), so that the memory
// the kernel hands out is cold; the time is reported per quad (items).
void BM_ParseMeshFreshParser(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string& text = MeshRib(false, side);
  if (state.range(1) != 0) sleep(10);
  for (auto _ : state) {
    NullContext context;
    RibParser parser(context);
    if (parser.ParseBuffer(text.data(), text.size(), "mesh") != 0) {
      std::fprintf(stderr, "the mesh did not parse cleanly\n");
      std::exit(1);
    }
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
// 3163^2 quads are 10^7 within 0.05%: per quad they compare with 10^6.
BENCHMARK(BM_ParseMeshFreshParser)->Args({1000, 0})->Args({3163, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMeshFreshParser)->Args({3163, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
