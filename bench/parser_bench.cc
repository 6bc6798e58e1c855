// Parsing the million-quad mesh RIB into a context that does nothing, in
// ASCII and binary, beside a baseline tokenizer of the same ASCII text that
// converts every number with strtof.
#include <benchmark/benchmark.h>

#include <cctype>   // isalpha, isspace: the baseline's token classes
#include <cstdio>   // fprintf, stderr
#include <cstdlib>  // strtof, exit
#include <string>
#include <vector>

#include "bench/bench_mesh.h"
#include "bench/null_context.h"
#include "parser/rib_parser.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

constexpr int gridSide = 1000;

// The writer's text of the mesh statement in one encoding.
const std::string& MeshRib(bool binary) {
  static std::string texts[2];
  std::string& text = texts[binary ? 1 : 0];
  if (text.empty()) {
    Mesh mesh = MakeGridMesh(gridSide);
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

}  // namespace
}  // namespace bench
}  // namespace quastor
