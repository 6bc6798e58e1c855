// Small, frequent work: starting and ending a context, one shader call with
// a ten-token list, and a handful of short statements.
#include <benchmark/benchmark.h>

#include <cstdio>  // fopen, fputs, fclose

#include "bench/bench_mesh.h"
#include "ri/ri.h"
#include "rib/rib_writer.h"

namespace quastor {
namespace bench {
namespace {

// RiBegin writes the header and enters the standard declarations; RiEnd
// writes the final newline and closes the file.
void BM_ContextBeginEnd(benchmark::State& state) {
  for (auto _ : state) {
    RiBegin(const_cast<RtToken>("/dev/null"));
    RiEnd();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextBeginEnd);

// Opening, heading and closing the same file: the least any context costs.
void BM_ContextFopenHeader(benchmark::State& state) {
  for (auto _ : state) {
    FILE* stream = OpenNullStream();
    std::fputs("##RenderMan RIB-Structure 1.0\nversion 3.03\n", stream);
    std::fputc('\n', stream);
    std::fclose(stream);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextFopenHeader);

// Five standard tokens and five inline declarations, which are parsed on
// their first use and found again afterwards.
struct ShaderList {
  RtFloat ka = 0.5f, kd = 0.75f, ks = 0.25f, roughness = 0.1f;
  RtColor specular = {1.0f, 0.9f, 0.8f};
  RtFloat bump = 0.125f;
  RtColor tint = {0.2f, 0.4f, 0.6f};
  RtString map = const_cast<RtString>("brick.tx");
  RtFloat range[2] = {0.0f, 42.5f};
  RtInt octaves = 4;
  RtToken tokens[10] = {const_cast<RtToken>("Ka"),
                        const_cast<RtToken>("Kd"),
                        const_cast<RtToken>("Ks"),
                        const_cast<RtToken>("roughness"),
                        const_cast<RtToken>("specularcolor"),
                        const_cast<RtToken>("uniform float bumpscale"),
                        const_cast<RtToken>("uniform color tint"),
                        const_cast<RtToken>("uniform string mapname"),
                        const_cast<RtToken>("uniform float[2] range"),
                        const_cast<RtToken>("uniform integer octaves")};
  RtPointer values[10] = {&ka, &kd, &ks, &roughness, specular, &bump, tint, &map, range, &octaves};
};

void BM_ShaderWriter(benchmark::State& state) {
  ShaderList list;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state)
    writer.SurfaceV(const_cast<RtToken>("plastic"), 10, list.tokens, list.values);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShaderWriter);

// The same line, written with fprintf.
void ExportShader(FILE* stream, const ShaderList& list) {
  std::fprintf(stream,
               "Surface \"plastic\" \"Ka\" [%g] \"Kd\" [%g] \"Ks\" [%g] \"roughness\" [%g]"
               " \"specularcolor\" [%g %g %g] \"uniform float bumpscale\" [%g]"
               " \"uniform color tint\" [%g %g %g] \"uniform string mapname\" [\"%s\"]"
               " \"uniform float[2] range\" [%g %g] \"uniform integer octaves\" [%d ]\n",
               static_cast<double>(list.ka), static_cast<double>(list.kd),
               static_cast<double>(list.ks), static_cast<double>(list.roughness),
               static_cast<double>(list.specular[0]), static_cast<double>(list.specular[1]),
               static_cast<double>(list.specular[2]), static_cast<double>(list.bump),
               static_cast<double>(list.tint[0]), static_cast<double>(list.tint[1]),
               static_cast<double>(list.tint[2]), list.map, static_cast<double>(list.range[0]),
               static_cast<double>(list.range[1]), list.octaves);
}

// Checked once, outside the timing, like the mesh exporter.
void CheckExporter() {
  ShaderList list;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  FILE* own = writer.stream;
  std::string written = CaptureStream([&](FILE* stream) {
    writer.stream = stream;
    writer.SurfaceV(const_cast<RtToken>("plastic"), 10, list.tokens, list.values);
  });
  writer.stream = own;
  RequireSameText("shader exporter", written,
                  CaptureStream([&](FILE* stream) { ExportShader(stream, list); }));
}

void BM_ShaderFprintf(benchmark::State& state) {
  CheckExporter();
  ShaderList list;
  FILE* stream = OpenNullStream();
  for (auto _ : state) ExportShader(stream, list);
  std::fclose(stream);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShaderFprintf);

// Five small statements, the bulk of a scene description: an attribute
// block with a translation, a shader with one parameter and a sphere.
struct SmallScene {
  RtFloat ka = 0.5f;
  RtFloat translate[3] = {0.25f, -1.5f, 3.0f};
};

void WriteSmallStatements(RibWriter& writer, SmallScene& scene) {
  writer.AttributeBegin();
  writer.Translate(scene.translate[0], scene.translate[1], scene.translate[2]);
  writer.Surface(const_cast<RtToken>("plastic"), "Ka", &scene.ka, RI_NULL);
  writer.Sphere(1.0f, -1.0f, 1.0f, 360.0f, RI_NULL);
  writer.AttributeEnd();
}

// The same bytes, one stdio call per statement.
void ExportSmallStatements(FILE* stream, const SmallScene& scene) {
  std::fputs("AttributeBegin\n", stream);
  std::fprintf(stream, "Translate %g %g %g \n", static_cast<double>(scene.translate[0]),
               static_cast<double>(scene.translate[1]), static_cast<double>(scene.translate[2]));
  std::fprintf(stream, "Surface \"%s\" \"Ka\" [%g]\n", "plastic", static_cast<double>(scene.ka));
  std::fprintf(stream, "Sphere %g %g %g %g\n", 1.0, -1.0, 1.0, 360.0);
  std::fputs("AttributeEnd\n", stream);
}

void CheckSmallStatements() {
  SmallScene scene;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  FILE* own = writer.stream;
  std::string written = CaptureStream([&](FILE* stream) {
    writer.stream = stream;
    WriteSmallStatements(writer, scene);
  });
  writer.stream = own;
  RequireSameText("small statements", written,
                  CaptureStream([&](FILE* stream) { ExportSmallStatements(stream, scene); }));
}

void BM_SmallStatementsWriter(benchmark::State& state) {
  SmallScene scene;
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state) WriteSmallStatements(writer, scene);
  state.SetItemsProcessed(5 * state.iterations());
}
BENCHMARK(BM_SmallStatementsWriter);

void BM_SmallStatementsFprintf(benchmark::State& state) {
  CheckSmallStatements();
  SmallScene scene;
  FILE* stream = OpenNullStream();
  for (auto _ : state) ExportSmallStatements(stream, scene);
  std::fclose(stream);
  state.SetItemsProcessed(5 * state.iterations());
}
BENCHMARK(BM_SmallStatementsFprintf);

// Attribute blocks nested state.range(0) deep, each setting basis steps,
// then all ended: the writer keeps every level's steps to restore them, and
// the time per block stays the same at any depth.
void BM_NestedAttributeBlocks(benchmark::State& state) {
  const RtInt depth = static_cast<RtInt>(state.range(0));
  RibWriter writer(const_cast<RtToken>("/dev/null"), RI_NULL);
  for (auto _ : state) {
    for (RtInt level = 0; level < depth; ++level) {
      writer.AttributeBegin();
      writer.Basis(RiBSplineBasis, 1 + level % 3, RiBezierBasis, 3);
    }
    for (RtInt level = 0; level < depth; ++level) writer.AttributeEnd();
  }
  state.SetItemsProcessed(depth * state.iterations());
}
BENCHMARK(BM_NestedAttributeBlocks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace quastor
