// Converting the million-quad mesh from ASCII to binary through the tool's
// own path (parser, writer, hooks), beside the writer writing the same mesh
// from memory (BM_MeshWriterAscii, BM_MeshWriterBinary in mesh_bench.cc).
#include <benchmark/benchmark.h>

#include <cstdio>  // fmemopen

#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"
#include "ribtool/rib_copy.h"

namespace quastor {
namespace bench {
namespace {

// The mesh as an ASCII RIB stream, header included.
const std::string& MeshAsciiStream() {
  static const std::string text = [] {
    const Mesh mesh = MakeGridMesh(1000);
    RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
    std::string statement = CaptureStream([&](FILE* stream) {
      DivertedOutput divert(writer, stream);
      WriteMesh(writer, mesh);
    });
    return "##RenderMan RIB-Structure 1.0\nversion 3.03\n" + statement;
  }();
  return text;
}

void BM_ConvertMeshAsciiToBinary(benchmark::State& state) {
  const std::string& text = MeshAsciiStream();
  RtInt one = 1;
  for (auto _ : state) {
    FILE* input = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (input == nullptr) {
      state.SkipWithError("fmemopen failed");
      break;
    }
    RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &one, RI_NULL);
    const RibInput inputs[] = {{input, "mesh.rib"}};
    if (CopyRib(writer, nullptr, inputs, 1, stderr) != 0) state.SkipWithError("parse errors");
    std::fclose(input);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConvertMeshAsciiToBinary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
