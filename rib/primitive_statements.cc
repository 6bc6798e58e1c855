// Curves, points, subdivision meshes, blobbies, procedurals, general geometry, solids and objects.
#include <cstdint>  // intptr_t: object handles
#include <cstdio>   // fprintf, stderr: blobby counts, procedurals, curve steps

#include "rib/diagnostics.h"
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"
#include "symtab/standard_names.h"  // FindProcedural

namespace quastor {
namespace {

RtObjectHandle ToObjectHandle(RtInt handle) {
  return reinterpret_cast<RtObjectHandle>(static_cast<intptr_t>(handle));
}


}  // namespace

// Only "cubic" curves use the basis's v step; with a step below 1 they are
// reported on standard error and nothing is written. Any other type is
// linear. Uniform parameters take one value set per curve.
RtVoid RibWriter::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                          RtToken tokens[], RtPointer values[]) {
  ClassCounts counts;
  const RtInt vStep = basisSteps.V();
  if (CurvesClassCounts(type, ncurves, nvertices, wrap, vStep, &counts) != CountStatus::counted) {
    ReportWriterError("Curves needs a v step above 0, not %d\n", vStep);
    return;
  }
  WriteFormatted("Curves \"%s\"", type);
  WriteIntArray(nvertices, ncurves);
  WriteFormatted(" \"%s\" ", wrap);
  WriteGeometryParamList(counts, n, tokens, values);
}

RtVoid RibWriter::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteGeometryStatement("Points ", nullptr, 0, PointsClassCounts(npoints), n, tokens, values);
}

// The tag arrays are written only when there are tags, and the argument
// arrays only when the tags have arguments of that kind; they follow one
// another without spaces.
RtVoid RibWriter::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                   RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[],
                                   RtInt intargs[], RtFloat floatargs[], RtInt n, RtToken tokens[],
                                   RtPointer values[]) {
  SubdivisionMeshCounted(SubdivisionMeshClassCounts(nfaces, nvertices, vertices), scheme, nfaces,
                         nvertices, vertices, ntags, tags, nargs, intargs, floatargs, n, tokens,
                         values);
}

RtVoid RibWriter::SubdivisionMeshCounted(const ClassCounts& counts, RtToken scheme, RtInt nfaces,
                                         RtInt nvertices[], RtInt vertices[], RtInt ntags,
                                         RtToken tags[], RtInt nargs[], RtInt intargs[],
                                         RtFloat floatargs[], RtInt n, RtToken tokens[],
                                         RtPointer values[]) {
  // One index per face corner.
  WriteFormatted("SubdivisionMesh \"%s\" ", scheme);
  WriteIntArray(nvertices, nfaces);
  WriteText(" ");
  WriteIntArray(vertices, counts.faceVarying);
  WriteText(" ");
  if (ntags > 0) {
    WriteStringArray(tags, ntags);
    RtInt argumentCounts = ClampToRtInt(2LL * ntags);
    WriteIntArray(nargs, argumentCounts);
    long long integers = 0, floats = 0;
    // A negative argument count counts as none.
    for (RtInt i = 0; i + 1 < argumentCounts; i += 2) {
      integers += nargs[i] > 0 ? nargs[i] : 0;
      floats += nargs[i + 1] > 0 ? nargs[i + 1] : 0;
    }
    if (integers > 0) WriteIntArray(intargs, ClampToRtInt(integers));
    if (floats > 0) WriteFloatArray(floatargs, ClampToRtInt(floats));
  }
  WriteGeometryParamList(counts, n, tokens, values);
}

// The counts found in the code are only checked against the arguments; the
// statement is written with the arguments whatever the outcome. With
// parameters it takes two lines and an empty one.
RtVoid RibWriter::BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                          RtInt nstr, RtToken str[], RtInt n, RtToken tokens[],
                          RtPointer values[]) {
  BlobbyCounts counts = CountBlobby(code, ncode);
  if (nleaf != counts.leaves) {
    std::fputc('\n', stderr);
    ReportWriterError("RiBlobby nleaf [%d] !=  leaf count [%i]", nleaf,
                      ClampToRtInt(counts.leaves));
  }
  if (nflt != counts.floats) {
    std::fputc('\n', stderr);
    ReportWriterError("RiBlobby nflt [%d] != float count [%i]", nflt, ClampToRtInt(counts.floats));
  }
  if (nstr != counts.strings) {
    std::fputc('\n', stderr);
    ReportWriterError("RiBlobby nstr [%d] != string count [%i]", nstr,
                      ClampToRtInt(counts.strings));
  }
  WriteFormatted("Blobby %d ", nleaf);
  WriteIntArray(code, ncode);
  WriteText(" ");
  WriteFloatArray(flt, nflt);
  WriteText(" ");
  WriteStringArray(str, nstr);
  if (n != 0) {
    WriteText("\n");
    WriteGeometryParamList(BlobbyClassCounts(nleaf), n, tokens, values);
  }
  WriteText("\n");
}

// The standard procedurals are recognised by address and written by name
// with their one or two data strings; the functions are never called. Any
// other subdivide function is reported and nothing is written. Null data
// gives empty strings, as every null string is written.
RtVoid RibWriter::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                             RtProcFreeFunc /*freefunc: never called*/) {
  static const RtString noStrings[2] = {nullptr, nullptr};
  const RtString* strings = data != nullptr ? static_cast<const RtString*>(data) : noStrings;
  const StandardProcedural* standard = FindProcedural(subdivfunc);
  if (standard == nullptr) {
    ReportWriterError("procedural type\n");
    return;
  }
  if (standard->strings == 1) {
    WriteFormatted("Procedural \"%s\" [\"%s\"] ", standard->name, strings[0]);
  } else {
    WriteFormatted("Procedural \"%s\" [\"%s\" \"%s\"] ", standard->name, strings[0], strings[1]);
  }
  WriteFloatArray(bound, 6);
  WriteText("\n");
}

// Not a primitive of known shape: each parameter gets its declared number of
// values, as in a shader's list.
RtVoid RibWriter::GeometryV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("Geometry", StatementName(type), 0, n, tokens, values);
}

RtVoid RibWriter::SolidBegin(RtToken operation) {
  WriteFormatted("SolidBegin \"%s\"\n", operation);
}

RtVoid RibWriter::SolidEnd() { WriteText("SolidEnd\n"); }

// Handles count from 1 for the life of the writer; the handle written is
// the handle returned. ObjectBeginV's list may give the handle
// ("__handleid", as for light sources): a name is written quoted.
RtObjectHandle RibWriter::ObjectBegin() {
  WriteFormatted("ObjectBegin %d\n", nextObjectHandle);
  return ToObjectHandle(nextObjectHandle++);
}

RtObjectHandle RibWriter::ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) {
  GivenHandle given;
  const int at = FindGivenHandle(n, tokens, values, &given);
  if (at >= 0) {
    return WriteGivenHandleStatement("ObjectBegin", nullptr, n, tokens, values, at, given,
                                     &nextObjectHandle);
  }
  WriteFormatted("ObjectBegin %d", nextObjectHandle);
  WriteParamList(nullptr, 0, n, tokens, values);
  return ToObjectHandle(nextObjectHandle++);
}

RtVoid RibWriter::ObjectEnd() { WriteText("ObjectEnd\n"); }

// A handle this writer gave out as a name is written quoted; any other as
// its number, whether or not this writer issued it.
RtVoid RibWriter::ObjectInstance(RtObjectHandle handle) {
  if (namedHandles_.count(handle) != 0) {
    WriteFormatted("ObjectInstance \"%s\"\n", static_cast<const char*>(handle));
    return;
  }
  WriteFormatted("ObjectInstance %ld\n",
                 static_cast<long>(static_cast<RtInt>(reinterpret_cast<intptr_t>(handle))));
}

}  // namespace quastor
