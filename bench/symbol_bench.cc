// The tables of names as they fill: a stream of distinct Declare statements
// parsed, and distinct inline tokens written by the writer. Each runs for
// 10^5 and 10^6 names; with tables that grow, ten times the names take about
// ten times as long.
#include <benchmark/benchmark.h>

#include <cstdio>   // fprintf, stderr
#include <cstdlib>  // exit
#include <string>

#include "parser/rib_parser.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

void BM_ParseDistinctDeclarations(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Parsed into a writer on the null device, as the tool converts: the
  // parser's table and the writer's both take every name. The writer's
  // table lasts as long as the process, so every run declares names no run
  // before it did.
  static int runs = 0;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text.clear();
    const std::string prefix = "Declare \"d" + std::to_string(++runs) + "_";
    for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\" \"uniform float\"\n";
    state.ResumeTiming();
    // A parser of its own each time: its table starts empty.
    RibParser parser(writer);
    if (parser.ParseBuffer(text.data(), text.size(), "declarations") != 0) {
      std::fprintf(stderr, "the declarations did not parse cleanly\n");
      std::exit(1);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// The shorter run more often, so that both take about as long.
BENCHMARK(BM_ParseDistinctDeclarations)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ParseDistinctDeclarations)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WriterDistinctInlineTokens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // The writer's tables last as long as the process: every run takes names
  // no run before it took.
  static int runs = 0;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  RtFloat value = 0.5f;
  RtPointer values[1] = {&value};
  std::string token;
  for (auto _ : state) {
    const std::string prefix = "uniform float t" + std::to_string(++runs) + "_";
    for (int i = 0; i < count; ++i) {
      token = prefix + std::to_string(i);
      RtToken tokens[1] = {const_cast<RtToken>(token.c_str())};
      writer.SurfaceV(const_cast<RtToken>("s"), 1, tokens, values);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// The shorter run more often, so that both take about as long.
BENCHMARK(BM_WriterDistinctInlineTokens)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriterDistinctInlineTokens)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace bench
}  // namespace quastor
