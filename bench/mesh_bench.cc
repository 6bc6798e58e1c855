// A million-quad PointsPolygons with "P", "N" and "st": the writer in ASCII
// and in binary beside a hand-written fprintf exporter of the same text.
#include <benchmark/benchmark.h>
#include <unistd.h>  // access, getpid, unlink: the tmpfs file

#include <string>

#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

constexpr int gridSide = 1000;

const Mesh& MillionQuads() {
  static const Mesh mesh = MakeGridMesh(gridSide);
  return mesh;
}

// What the writer's statement puts on its stream, header aside.
std::string WriterText(RibWriter& writer, const Mesh& mesh) {
  std::string text = CaptureStream([&](FILE* stream) {
    DivertedOutput divert(writer, stream);
    WriteMesh(writer, mesh);
  });
  return text;
}

// Checked once, outside the timing: the exporter is a fair baseline only if
// it writes the same bytes.
void CheckExporter() {
  static const bool checked = [] {
    RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
    const Mesh& mesh = MillionQuads();
    RequireSameText("mesh exporter", WriterText(writer, mesh),
                    CaptureStream([&](FILE* stream) { ExportMeshWithFprintf(stream, mesh); }));
    return true;
  }();
  (void)checked;
}

void SetMeshCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * MillionQuads().QuadCount());
}

void BM_MeshWriterAscii(benchmark::State& state) {
  const Mesh& mesh = MillionQuads();
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state) WriteMesh(writer, mesh);
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshWriterAscii)->Unit(benchmark::kMillisecond);

// The same statement into a real file on tmpfs (/dev/shm), flushed at the
// end of each iteration and waited for until the file holds every byte; the
// file is emptied, untimed, between iterations.
// Beside BM_MeshWriterAscii it shows whether the formatting or the file
// bounds the writer.
void BM_MeshWriterAsciiTmpfs(benchmark::State& state) {
  const Mesh& mesh = MillionQuads();
  const std::string path = "/dev/shm/quastor-bench-" + std::to_string(getpid()) + ".rib";
  if (access("/dev/shm", W_OK) != 0) {
    state.SkipWithError("/dev/shm is not writable");
    return;
  }
  {
    RibWriter writer(const_cast<RtToken>(path.c_str()), RI_NULL);
    for (auto _ : state) {
      WriteMesh(writer, mesh);
      if (writer.FlushStream() != 0) state.SkipWithError("writing the file failed");
      state.PauseTiming();
      if (writer.Sink().StartOver() != 0) state.SkipWithError("emptying the file failed");
      state.ResumeTiming();
    }
  }
  unlink(path.c_str());
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshWriterAsciiTmpfs)->Unit(benchmark::kMillisecond);

void BM_MeshWriterBinary(benchmark::State& state) {
  const Mesh& mesh = MillionQuads();
  RtInt one = 1;
  RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &one, RI_NULL);
  for (auto _ : state) WriteMesh(writer, mesh);
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshWriterBinary)->Unit(benchmark::kMillisecond);

void BM_MeshFprintfExporter(benchmark::State& state) {
  CheckExporter();
  const Mesh& mesh = MillionQuads();
  FILE* stream = OpenNullStream();
  for (auto _ : state) ExportMeshWithFprintf(stream, mesh);
  std::fclose(stream);
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshFprintfExporter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
