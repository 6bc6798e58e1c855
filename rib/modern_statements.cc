// The requests RIB took on after the RI 3.2 binding: the plugins of
// path-tracing renderers (bxdfs, patterns, lights, integrators, filters),
// co-shaders, camera and display-channel statements, inline archives,
// conditional blocks, resources, scoped coordinate systems, volumes,
// hierarchical subdivision meshes, brick maps, edit blocks and the second
// procedural form. Each is one statement in the conventions of the 3.2
// requests beside it: names quoted, numbers the statement formats itself as
// text, arrays and parameter lists through the encoders.
#include "rib/diagnostics.h"  // ReportWriterError: unknown procedural functions
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"  // ClampToRtInt, VolumeClassCounts, SubdivisionMeshClassCounts
#include "symtab/standard_names.h"  // the names of Procedural2's functions
#include "symtab/tokens.h"          // InternToken: archive handles

namespace quastor {

// ---- Plugins: name, handle and a parameter list ------------------------------

#define QUASTOR_PLUGIN_STATEMENT(Kind)                                                   \
  RtVoid RibWriter::Kind##V(RtToken name, RtToken handle, RtInt n, RtToken tokens[],     \
                            RtPointer values[]) {                                        \
    WriteFormatted(#Kind " \"%s\" \"%s\"", StatementName(name), StatementName(handle)); \
    WriteParamList(nullptr, 0, n, tokens, values);                                       \
  }

QUASTOR_PLUGIN_STATEMENT(Bxdf)
QUASTOR_PLUGIN_STATEMENT(Pattern)
QUASTOR_PLUGIN_STATEMENT(Integrator)
QUASTOR_PLUGIN_STATEMENT(DisplayFilter)
QUASTOR_PLUGIN_STATEMENT(SampleFilter)
QUASTOR_PLUGIN_STATEMENT(Displace)
QUASTOR_PLUGIN_STATEMENT(Shader)
#undef QUASTOR_PLUGIN_STATEMENT

// A light plugin's handle names it for Illuminate: the handle returned is
// the interned name, which Illuminate writes quoted.
RtLightHandle RibWriter::LightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                                RtPointer values[]) {
  WriteFormatted("Light \"%s\" \"%s\"", StatementName(name), StatementName(handle));
  WriteParamList(nullptr, 0, n, tokens, values);
  return NameHandle(handle);
}

// ---- A name and a parameter list ------------------------------------------------

RtVoid RibWriter::CameraV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("Camera", StatementName(name), 0, n, tokens, values);
}

RtVoid RibWriter::DisplayChannelV(RtToken channel, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("DisplayChannel", StatementName(channel), 0, n, tokens, values);
}

RtVoid RibWriter::PixelSampleImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("PixelSampleImager", StatementName(name), 0, n, tokens, values);
}

RtVoid RibWriter::VolumePixelSamples(RtFloat xsamples, RtFloat ysamples) {
  WriteFormatted("VolumePixelSamples %g %g\n", static_cast<double>(xsamples),
                 static_cast<double>(ysamples));
}

// ---- Blocks ---------------------------------------------------------------------

// The handle of an inline archive is its interned name, the name ReadArchive
// reads it by.
RtArchiveHandle RibWriter::ArchiveBeginV(RtToken name, RtInt n, RtToken tokens[],
                                         RtPointer values[]) {
  WriteListStatement("ArchiveBegin", StatementName(name), 0, n, tokens, values);
  return const_cast<char*>(InternToken(StatementName(name)));
}

RtVoid RibWriter::ArchiveEnd() { WriteText("ArchiveEnd\n"); }

RtVoid RibWriter::IfBeginV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("IfBegin", StatementName(expression), 0, n, tokens, values);
}

RtVoid RibWriter::ElseIfV(RtString expression, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("ElseIf", StatementName(expression), 0, n, tokens, values);
}

RtVoid RibWriter::Else() { WriteText("Else\n"); }
RtVoid RibWriter::IfEnd() { WriteText("IfEnd\n"); }

RtVoid RibWriter::ResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[],
                            RtPointer values[]) {
  WriteFormatted("Resource \"%s\" \"%s\"", StatementName(handle), StatementName(type));
  WriteParamList(nullptr, 0, n, tokens, values);
}

RtVoid RibWriter::ResourceBegin() { WriteText("ResourceBegin\n"); }
RtVoid RibWriter::ResourceEnd() { WriteText("ResourceEnd\n"); }

RtVoid RibWriter::EditBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("EditBegin", StatementName(name), 0, n, tokens, values);
}

RtVoid RibWriter::EditEnd() { WriteText("EditEnd\n"); }

RtVoid RibWriter::EditWorldBeginV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("EditWorldBegin", StatementName(name), 0, n, tokens, values);
}

RtVoid RibWriter::EditWorldEnd() { WriteText("EditWorldEnd\n"); }

RtVoid RibWriter::EditAttributeBegin(RtToken name) {
  WriteFormatted("EditAttributeBegin \"%s\"\n", name);
}

RtVoid RibWriter::EditAttributeEnd() { WriteText("EditAttributeEnd\n"); }

// ---- Coordinate systems and commands ----------------------------------------------

RtVoid RibWriter::ScopedCoordinateSystem(RtToken space) {
  WriteFormatted("ScopedCoordinateSystem \"%s\"\n", space);
}

RtVoid RibWriter::System(RtString command) { WriteFormatted("System \"%s\"\n", command); }

// ---- Geometry ---------------------------------------------------------------------

// The bound as six floats and the three dimensions; a parameter takes one
// value set when constant or uniform, eight when varying (the corners of
// the bound) and nx*ny*nz when vertex.
RtVoid RibWriter::VolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n,
                          RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Volume \"%s\" ", type);
  WriteFloatArray(bound, 6);
  WriteText(" ");
  WriteIntArray(dimensions, 3);
  WriteGeometryParamList(VolumeClassCounts(dimensions), n, tokens, values);
}

// As SubdivisionMesh, but every tag has three counts (integers, floats,
// strings) and the tags' strings follow their floats. All seven arrays are
// always written, empty ones as [], so that a reader finds each in its place.
RtVoid RibWriter::HierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                               RtInt vertices[], RtInt ntags, RtToken tags[],
                                               RtInt nargs[], RtInt intargs[],
                                               RtFloat floatargs[], RtToken stringargs[], RtInt n,
                                               RtToken tokens[], RtPointer values[]) {
  const ClassCounts counts = SubdivisionMeshClassCounts(nfaces, nvertices, vertices);
  const RtInt tagCount = ntags > 0 ? ntags : 0;
  long long integers = 0, floats = 0, strings = 0;
  // A negative argument count counts as none.
  for (RtInt i = 0; i < tagCount; ++i) {
    integers += nargs[3 * i] > 0 ? nargs[3 * i] : 0;
    floats += nargs[3 * i + 1] > 0 ? nargs[3 * i + 1] : 0;
    strings += nargs[3 * i + 2] > 0 ? nargs[3 * i + 2] : 0;
  }
  WriteFormatted("HierarchicalSubdivisionMesh \"%s\" ", scheme);
  WriteIntArray(nvertices, nfaces > 0 ? nfaces : 0);
  WriteText(" ");
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  WriteStringArray(tags, tagCount);
  WriteText(" ");
  WriteIntArray(nargs, ClampToRtInt(3LL * tagCount));
  WriteText(" ");
  WriteIntArray(intargs, ClampToRtInt(integers));
  WriteText(" ");
  WriteFloatArray(floatargs, ClampToRtInt(floats));
  WriteText(" ");
  WriteStringArray(stringargs, ClampToRtInt(strings));
  WriteGeometryParamList(counts, n, tokens, values);
}

// The standard functions are recognised by address and written by name; no
// function is ever called. Any other subdivide or bound function is
// reported and nothing is written.
RtVoid RibWriter::Procedural2V(RtProc2SubdivFunc subdivfunc, RtProc2BoundFunc boundfunc, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  const char* subdivide = Procedural2SubdivName(subdivfunc);
  const char* bounding = Procedural2BoundName(boundfunc);
  if (subdivide == nullptr || bounding == nullptr) {
    ReportWriterError("procedural type\n");
    return;
  }
  WriteFormatted("Procedural2 \"%s\" \"%s\"", subdivide, bounding);
  WriteParamList(nullptr, 0, n, tokens, values);
}

// ---- Texture making ---------------------------------------------------------------

RtVoid RibWriter::MakeBrickMapV(RtInt nptc, RtString ptcnames[], RtString bkmname, RtInt n,
                                RtToken tokens[], RtPointer values[]) {
  WriteText("MakeBrickMap ");
  WriteStringArray(ptcnames, nptc > 0 ? nptc : 0);
  WriteFormatted(" \"%s\"", bkmname);
  WriteParamList(nullptr, 0, n, tokens, values);
}

}  // namespace quastor
