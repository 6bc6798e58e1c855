// Writes the million-quad mesh once to the null device, so that a memory
// measurement (/usr/bin/time -v) sees the arrays and whatever the writer
// adds. Prints the arrays' size and the peak resident size before and after
// writing. Usage: mesh_memory [ascii|binary]
#include <sys/resource.h>  // getrusage: peak resident size

#include <cstdio>
#include <cstring>  // strcmp

#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quastor;
  RtInt binary = argc > 1 && std::strcmp(argv[1], "binary") == 0;
  bench::Mesh mesh = bench::MakeGridMesh(1000);
  long before;
  {
    RibWriter writer(const_cast<RtToken>("/dev/null"), "binary", &binary, RI_NULL);
    before = PeakKilobytes();
    bench::WriteMesh(writer, mesh);
  }
  long after = PeakKilobytes();
  std::printf(
      "%s mesh: arrays %zu KiB, peak before writing %ld KiB, after %ld KiB, added %ld KiB\n",
      binary ? "binary" : "ascii", mesh.ArrayBytes() / 1024, before, after, after - before);
  return 0;
}
