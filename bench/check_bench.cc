// quastor-rib check's own path (parser and checker) over blocks nested
// ever deeper: each request must cost the same whatever the depth, so the
// time of 10^5 nested blocks is ten times that of 10^4, not a hundred.
#include <benchmark/benchmark.h>

#include <string>

#include "parser/rib_parser.h"
#include "ribtool/rib_checker.h"

namespace quastor {
namespace bench {
namespace {

// depth attribute blocks, one inside the other, each holding an option
// (whose place and list are checked against the blocks open around it),
// then all their ends. A clean stream: nothing is reported.
std::string NestedBlocks(long depth) {
  std::string text = "##RenderMan RIB-Structure 1.0\nversion 3.03\n";
  for (long i = 0; i < depth; ++i) text += "AttributeBegin\nOption \"user\" \"int depth\" [1]\n";
  for (long i = 0; i < depth; ++i) text += "AttributeEnd\n";
  return text;
}

void BM_CheckNestedBlocks(benchmark::State& state) {
  const std::string text = NestedBlocks(state.range(0));
  for (auto _ : state) {
    RibChecker checker(nullptr);
    RibParser parser(checker);
    checker.SetParser(&parser);
    parser.SetErrorStream(nullptr);
    parser.ParseBuffer(text.data(), text.size(), "nested.rib");
    checker.FinishInput();
    if (parser.ErrorCount() + checker.Findings() != 0) state.SkipWithError("findings");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);  // requests
}
BENCHMARK(BM_CheckNestedBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
