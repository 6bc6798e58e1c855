/*
 * Builds a quad mesh from a formula and sends it out by two routes, through a RibWriter and
 * through plain stdio calls. CaptureStream turns either route's output into a string, and
 * RequireSameText stops the program unless the two strings match. Timed runs can then go to a null
 * stream, where no output is kept.
 */
#include "bench/bench_mesh.h"

#include <cmath>    // sin, cos, sqrt
#include <cstdlib>  // exit

namespace quastor {
namespace bench {

// Counts elements, not vector capacity. For side 1000 with 4-byte RtInt and RtFloat: 5,000,000
// integers and 8,016,008 floats, or 52,064,032 bytes.
size_t Mesh::ArrayBytes() const {
  return (vertexCounts.size() + indices.size()) * sizeof(RtInt) +
         (positions.size() + normals.size() + st.size()) * sizeof(RtFloat);
}

Mesh MakeGridMesh(int side) {
  Mesh mesh;
  const int row = side + 1;
  // Widened before multiplying, so the product is not formed in int.
  const size_t vertices = static_cast<size_t>(row) * static_cast<size_t>(row);
  mesh.positions.reserve(3 * vertices);
  mesh.normals.reserve(3 * vertices);
  mesh.st.reserve(2 * vertices);
  for (int j = 0; j < row; ++j) {
    for (int i = 0; i < row; ++i) {
      // i reaches side on the last column, so u covers 0 to 1 with both ends included; side must
      // be above zero.
      double u = static_cast<double>(i) / side;
      double v = static_cast<double>(j) / side;
      // Height 0.1 sin(7u) cos(5v): its gradient gives the normal.
      double height = 0.1 * std::sin(7 * u) * std::cos(5 * v);
      double du = 0.7 * std::cos(7 * u) * std::cos(5 * v);
      double dv = -0.5 * std::sin(7 * u) * std::sin(5 * v);
      double length = std::sqrt(du * du + dv * dv + 1);
      mesh.positions.insert(mesh.positions.end(),
                            {static_cast<RtFloat>(20 * u - 10), static_cast<RtFloat>(height),
                             static_cast<RtFloat>(20 * v - 10)});
      mesh.normals.insert(mesh.normals.end(),
                          {static_cast<RtFloat>(-du / length), static_cast<RtFloat>(1 / length),
                           static_cast<RtFloat>(-dv / length)});
      mesh.st.insert(mesh.st.end(), {static_cast<RtFloat>(u), static_cast<RtFloat>(v)});
    }
  }
  const size_t quads = static_cast<size_t>(side) * static_cast<size_t>(side);
  mesh.vertexCounts.assign(quads, 4);
  mesh.indices.reserve(4 * quads);
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      // Vertices lie row by row, row of them to a line. With side 2, row is 3, and the quad at j =
      // 1, i = 0 gets 3, 4, 7, 6.
      RtInt corner = j * row + i;
      mesh.indices.insert(mesh.indices.end(), {corner, corner + 1, corner + row + 1, corner + row});
    }
  }
  return mesh;
}

void WriteMesh(RibWriter& writer, const Mesh& mesh) {
  // Tokens and values pair up by position, so both arrays must keep the same order and match the
  // count 3 passed below.
  RtToken tokens[] = {const_cast<RtToken>("P"), const_cast<RtToken>("N"),
                      const_cast<RtToken>("st")};
  RtPointer values[] = {const_cast<RtFloat*>(mesh.positions.data()),
                        const_cast<RtFloat*>(mesh.normals.data()),
                        const_cast<RtFloat*>(mesh.st.data())};
  writer.PointsPolygonsV(mesh.QuadCount(), const_cast<RtInt*>(mesh.vertexCounts.data()),
                         const_cast<RtInt*>(mesh.indices.data()), 3, tokens, values);
}

namespace {

void ExportFloats(FILE* stream, const char* token, const std::vector<RtFloat>& values) {
  std::fprintf(stream, " \"%s\" [", token);
  for (size_t i = 0; i < values.size(); ++i) {
    // The space goes before each value but the first, so none precedes the closing bracket; the
    // integer lists below do end in a space.
    std::fprintf(stream, i == 0 ? "%g" : " %g", static_cast<double>(values[i]));
  }
  std::fputc(']', stream);
}

}  // namespace

void ExportMeshWithFprintf(FILE* stream, const Mesh& mesh) {
  std::fputs("PointsPolygons[", stream);
  for (RtInt count : mesh.vertexCounts) std::fprintf(stream, "%d ", count);
  std::fputs("] [", stream);
  for (RtInt index : mesh.indices) std::fprintf(stream, "%d ", index);
  std::fputs("] ", stream);
  ExportFloats(stream, "P", mesh.positions);
  ExportFloats(stream, "N", mesh.normals);
  ExportFloats(stream, "st", mesh.st);
  std::fputc('\n', stream);
}

std::string CaptureStream(const std::function<void(FILE*)>& write) {
  FILE* stream = std::tmpfile();
  if (stream == nullptr) {
    std::perror("tmpfile");
    std::exit(1);
  }
  write(stream);
  std::string bytes;
  // The position serves as the size, so write must leave the stream at the end of its output.
  long size = std::ftell(stream);
  bytes.resize(static_cast<size_t>(size));
  // A stream open for update needs repositioning between writing and reading.
  std::rewind(stream);
  if (std::fread(&bytes[0], 1, bytes.size(), stream) != bytes.size()) bytes.clear();
  std::fclose(stream);
  return bytes;
}

void RequireSameText(const char* what, const std::string& writer, const std::string& baseline) {
  if (writer == baseline) return;
  // When one text is a prefix of the other, this stops at the shorter length: "abc" against "abcd"
  // gives 3.
  size_t at = 0;
  while (at < writer.size() && at < baseline.size() && writer[at] == baseline[at]) ++at;
  std::fprintf(stderr, "%s: the baseline's %zu bytes differ from the writer's %zu at byte %zu\n",
               what, baseline.size(), writer.size(), at);
  std::exit(1);
}

FILE* OpenNullStream() {
  // The caller owns the stream and closes it.
  FILE* stream = std::fopen("/dev/null", "wb");
  if (stream == nullptr) {
    std::perror("/dev/null");
    std::exit(1);
  }
  return stream;
}

}  // namespace bench
}  // namespace quastor
