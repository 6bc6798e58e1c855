// Writes a long RIB stream on standard output, for measuring the peak
// memory of converting it (bench/run pipes it into quastor-rib under
// /usr/bin/time -v). The stream is a world of AttributeBegin blocks, each a
// Translate, a Surface and a 100 x 100 quad PointsPolygons, repeated until
// the stream holds the given number of MiB.
// Usage: rib_stream [MiB, default 1024]
//        rib_stream mesh: the million-quad mesh statement alone, in ASCII,
//        for timing a conversion of it beside cat
#include <cstdio>
#include <cstdlib>  // atol
#include <string>

#include "bench/bench_mesh.h"
#include "rib/rib_writer.h"

int main(int argc, char** argv) {
  using namespace quastor;
  if (argc > 1 && std::string(argv[1]) == "mesh") {
    RibWriter writer(nullptr, RI_NULL);
    bench::WriteMesh(writer, bench::MakeGridMesh(1000));
    return 0;
  }
  const long mebibytes = argc > 1 ? std::atol(argv[1]) : 1024;
  const bench::Mesh mesh = bench::MakeGridMesh(100);
  RibWriter writer(nullptr, RI_NULL);
  FILE* out = stdout;
  std::string block = bench::CaptureStream([&](FILE* stream) {
    DivertedOutput divert(writer, stream);
    writer.AttributeBegin();
    writer.Translate(1, 2, 3);
    RtFloat ks = 0.5f;
    writer.Surface("plastic", "Ks", &ks, RI_NULL);
    bench::WriteMesh(writer, mesh);
    writer.AttributeEnd();
  });
  writer.WorldBegin();
  const long long wanted = static_cast<long long>(mebibytes) << 20;
  for (long long written = 0; written < wanted; written += static_cast<long long>(block.size())) {
    if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) return 1;
  }
  writer.WorldEnd();
  return 0;
}
