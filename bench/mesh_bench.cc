// A million-quad PointsPolygons with "P", "N" and "st": the writer in ASCII
// and in binary beside a hand-written fprintf exporter of the same text.
#include <benchmark/benchmark.h>
#include <unistd.h>  // access, getpid, unlink, ftruncate: the tmpfs file

#include <algorithm>  // nth_element, max_element
#include <chrono>     // steady_clock: the time of each round
#include <cstdint>    // uint32_t: the byte swap
#include <cstring>    // memcpy
#include <string>
#include <vector>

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

// A file of this process on tmpfs; empty if /dev/shm cannot be written.
std::string TmpfsPath(const char* what) {
  if (access("/dev/shm", W_OK) != 0) return std::string();
  return "/dev/shm/quastor-bench-" + std::to_string(getpid()) + "-" + what + ".rib";
}

// The binary mesh into a tmpfs file, as BM_MeshWriterAsciiTmpfs writes the
// ASCII one.
void BM_MeshWriterBinaryTmpfs(benchmark::State& state) {
  const Mesh& mesh = MillionQuads();
  const std::string path = TmpfsPath("binary");
  if (path.empty()) {
    state.SkipWithError("/dev/shm is not writable");
    return;
  }
  {
    RtInt one = 1;
    RibWriter writer(const_cast<RtToken>(path.c_str()), "binary", &one, RI_NULL);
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
BENCHMARK(BM_MeshWriterBinaryTmpfs)->Unit(benchmark::kMillisecond);

// The binary mesh's bytes as the simplest exporter writes them: the text of
// the statement (the counts and indices, formatted once beforehand, so that
// only the floats are encoded in the timing) and each float array's header,
// then its floats byte-swapped by a plain loop into a block and written with
// fwrite, all into a stdio stream.
class BswapExporter {
 public:
  explicit BswapExporter(const Mesh& mesh) : mesh_(mesh) {
    head_ = "PointsPolygons[";
    for (RtInt count : mesh.vertexCounts) head_ += std::to_string(count) + " ";
    head_ += "] [";
    for (RtInt index : mesh.indices) head_ += std::to_string(index) + " ";
    head_ += "] ";
  }

  void Write(FILE* stream) const {
    std::fwrite(head_.data(), 1, head_.size(), stream);
    WriteFloats(stream, " \"P\" ", mesh_.positions);
    WriteFloats(stream, " \"N\" ", mesh_.normals);
    WriteFloats(stream, " \"st\" ", mesh_.st);
    std::fputc('\n', stream);
  }

 private:
  static void WriteFloats(FILE* stream, const char* token, const std::vector<RtFloat>& values) {
    std::fputs(token, stream);
    const uint32_t n = static_cast<uint32_t>(values.size());
    const int countBytes = n < (1u << 8) ? 1 : n < (1u << 16) ? 2 : n < (1u << 24) ? 3 : 4;
    std::fputc(0xC8 + countBytes - 1, stream);
    for (int i = countBytes - 1; i >= 0; --i) std::fputc(static_cast<int>((n >> (8 * i)) & 0xFF), stream);
    constexpr size_t block = 4096;
    uint32_t swapped[block];
    for (size_t at = 0; at < values.size(); at += block) {
      const size_t count = std::min(block, values.size() - at);
      for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[at + i], 4);
        swapped[i] = __builtin_bswap32(bits);
      }
      std::fwrite(swapped, 4, count, stream);
    }
  }

  const Mesh& mesh_;
  std::string head_;
};

// Checked once, outside the timing, as the fprintf exporter is.
const BswapExporter& CheckedBswapExporter() {
  static const BswapExporter exporter = [] {
    const Mesh& mesh = MillionQuads();
    BswapExporter made(mesh);
    RtInt one = 1;
    RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &one, RI_NULL);
    RequireSameText("binary mesh exporter", WriterText(writer, mesh),
                    CaptureStream([&](FILE* stream) { made.Write(stream); }));
    return made;
  }();
  return exporter;
}

void BM_MeshBswapFwriteTmpfs(benchmark::State& state) {
  const BswapExporter& exporter = CheckedBswapExporter();
  const std::string path = TmpfsPath("bswap");
  FILE* stream = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  if (stream == nullptr) {
    state.SkipWithError("a file on /dev/shm cannot be opened");
    return;
  }
  for (auto _ : state) {
    exporter.Write(stream);
    if (std::fflush(stream) != 0) state.SkipWithError("writing the file failed");
    state.PauseTiming();
    if (ftruncate(fileno(stream), 0) != 0) state.SkipWithError("emptying the file failed");
    std::rewind(stream);
    state.ResumeTiming();
  }
  std::fclose(stream);
  unlink(path.c_str());
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshBswapFwriteTmpfs)->Unit(benchmark::kMillisecond);

// The ASCII mesh into a tmpfs file 41 times, each round timed alone: the
// counters give the median round, the slowest, and their ratio, which shows
// stalls that a mean hides. /0: one writer, its file emptied (untimed)
// between rounds; /1: each round a first use, a writer opened on the file
// (truncating it), the mesh, and the writer closed, all timed.
void BM_MeshWriterAsciiTmpfsRounds(benchmark::State& state) {
  const Mesh& mesh = MillionQuads();
  const bool firstUse = state.range(0) != 0;
  const std::string path = TmpfsPath(firstUse ? "rounds-first" : "rounds");
  if (path.empty()) {
    state.SkipWithError("/dev/shm is not writable");
    return;
  }
  std::vector<double> seconds;
  {
    RibWriter* writer = firstUse ? nullptr : new RibWriter(const_cast<RtToken>(path.c_str()), RI_NULL);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      if (firstUse) writer = new RibWriter(const_cast<RtToken>(path.c_str()), RI_NULL);
      WriteMesh(*writer, mesh);
      if (writer->FlushStream() != 0) state.SkipWithError("writing the file failed");
      if (firstUse) {
        delete writer;
        writer = nullptr;
      }
      const std::chrono::duration<double> round = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(round.count());
      seconds.push_back(round.count());
      if (!firstUse && writer->Sink().StartOver() != 0) state.SkipWithError("emptying the file failed");
    }
    delete writer;
  }
  unlink(path.c_str());
  if (seconds.empty()) return;
  std::vector<double> sorted = seconds;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double slowest = *std::max_element(seconds.begin(), seconds.end());
  state.counters["median_ms"] = 1e3 * median;
  state.counters["slowest_ms"] = 1e3 * slowest;
  state.counters["slowest_per_median"] = slowest / median;
  SetMeshCounters(state);
}
BENCHMARK(BM_MeshWriterAsciiTmpfsRounds)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
