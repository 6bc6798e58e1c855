// The mesh the benchmarks write: a grid of quads with "P", "N" and "st",
// written by the writer and by a hand-written fprintf exporter that gives
// the same ASCII text.
#ifndef QUASTOR_BENCH_BENCH_MESH_H
#define QUASTOR_BENCH_BENCH_MESH_H

#include <cstddef>  // size_t
#include <cstdio>   // FILE
#include <functional>
#include <string>
#include <vector>

#include "rib/rib_writer.h"

namespace quastor {
namespace bench {

struct Mesh {
  std::vector<RtInt> vertexCounts;  // 4 per quad
  std::vector<RtInt> indices;       // 4 per quad, counter-clockwise
  std::vector<RtFloat> positions;   // "P": 3 per vertex
  std::vector<RtFloat> normals;     // "N": 3 per vertex
  std::vector<RtFloat> st;          // "st": 2 per vertex

  RtInt QuadCount() const { return static_cast<RtInt>(vertexCounts.size()); }
  // Bytes held by the arrays above.
  size_t ArrayBytes() const;
};

// A side by side grid of quads on a gently waving surface: side * side quads,
// (side + 1)^2 vertices.
Mesh MakeGridMesh(int side);

// The mesh as one PointsPolygons statement.
void WriteMesh(RibWriter& writer, const Mesh& mesh);

// The same statement in ASCII with one fprintf per value.
void ExportMeshWithFprintf(FILE* stream, const Mesh& mesh);

// Everything write(stream) wrote to a temporary stream.
std::string CaptureStream(const std::function<void(FILE*)>& write);

// A baseline is fair only if it writes the writer's very bytes: when the
// two texts differ, prints where and ends the program with status 1.
void RequireSameText(const char* what, const std::string& writer, const std::string& baseline);

// A stream on the null device; exits when it cannot be opened.
FILE* OpenNullStream();

}  // namespace bench
}  // namespace quastor

#endif  // QUASTOR_BENCH_BENCH_MESH_H
