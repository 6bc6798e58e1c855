// Bases, patches, patch meshes, NURBS and trim curves.
#include <charconv>  // from_chars, to_chars: NuPatch ranges that read back
#include <cmath>     // isfinite
#include <cstdio>    // fprintf, stderr: unknown patch types and steps

#include "rib/diagnostics.h"
#include "rib/float_format.h"  // FormatFloatF
#include "rib/rib_writer.h"
#include "symtab/class_counts.h"
#include "symtab/standard_names.h"  // BasisName

namespace quastor {
namespace {

// A standard basis by its quoted name, any other as its sixteen values.
void WriteBasisMatrix(RibWriter& writer, RtBasis basis) {
  const char* name = BasisName(basis);
  if (name != nullptr) {
    writer.WriteQuoted(name);
  } else {
    writer.WriteFloatArray(&basis[0][0], 16);
  }
}

// A NuPatch parameter range: its "%f" text, six decimals, when that reads
// back as the same float, as it does for any range of a few decimals;
// otherwise the shortest text that reads back as that float ("1e-07" where
// "%f" would give 0.000000), so that no range changes its value. Infinities
// and NaNs keep their "%f" text.
void WriteRange(RibWriter& writer, RtFloat value) {
  char text[maxFloatFText + 1];
  int length = FormatFloatF(value, text);
  if (std::isfinite(value)) {
    float back;
    const std::from_chars_result read = std::from_chars(text, text + length, back);
    if (read.ec != std::errc() || read.ptr != text + length || back != value) {
      length = static_cast<int>(std::to_chars(text, text + sizeof text, value).ptr - text);
    }
  }
  writer.WriteText(text, static_cast<size_t>(length));
}

}  // namespace

// The steps are stored as given, even when no mesh or curve could use them:
// the statements that divide by a step refuse to run with one below 1.
// They last until the end of the innermost block that saves the attributes.
RtVoid RibWriter::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
  WriteText("Basis ");
  WriteBasisMatrix(*this, ubasis);
  WriteFormatted(" %d ", ustep);
  WriteBasisMatrix(*this, vbasis);
  WriteFormatted(" %d\n", vstep);
  if (!basisSteps.Set(ustep, vstep)) {
    ReportWriterError("out of memory: the basis steps before this Basis are not restored\n");
  }
}

// Only "bilinear" has four control points; any other type is taken as
// bicubic.
RtVoid RibWriter::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteFormatted("Patch \"%s\"", type);
  WriteGeometryParamList(PatchClassCounts(type), n, tokens, values);
}

// An unknown type, or a bicubic mesh with a step below 1, is reported on
// standard error and nothing is written, so the stream never holds an
// unfinished line.
RtVoid RibWriter::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                             RtInt n, RtToken tokens[], RtPointer values[]) {
  ClassCounts counts;
  const RtInt uStep = basisSteps.U(), vStep = basisSteps.V();
  switch (PatchMeshClassCounts(type, nu, uwrap, nv, vwrap, uStep, vStep, &counts)) {
    case CountStatus::counted:
      break;
    case CountStatus::unknownType:
      std::fprintf(stderr, "quastor: unknown patch type %s\n", type ? type : "");
      return;
    case CountStatus::stepBelowOne:
      if (uStep <= 0) {
        ReportWriterError("PatchMesh needs a u step above 0, not %d\n", uStep);
      }
      if (vStep <= 0) {
        ReportWriterError("PatchMesh needs a v step above 0, not %d\n", vStep);
      }
      return;
  }
  WriteFormatted("PatchMesh \"%s\" %d \"%s\" %d \"%s\"", type, nu, uwrap, nv, vwrap);
  WriteGeometryParamList(counts, n, tokens, values);
}

// Only the integer arrays' own trailing spaces separate them from what
// follows.
RtVoid RibWriter::TrimCurve(RtInt nloops, RtInt ncurves[], RtInt order[], RtFloat knot[],
                            RtFloat min[], RtFloat max[], RtInt npoints[], RtFloat u[], RtFloat v[],
                            RtFloat w[]) {
  WriteText("TrimCurve ");
  WriteIntArray(ncurves, nloops);
  RtInt curves = SumOfCounts(ncurves, nloops);
  WriteIntArray(order, curves);
  long long knots = 0;
  for (RtInt i = 0; i < curves; ++i) knots += KnotCount(npoints[i], order[i]);
  const RtInt points = SumOfCounts(npoints, curves);
  WriteFloatArray(knot, ClampToRtInt(knots));
  WriteText(" ");
  WriteFloatArray(min, curves);
  WriteText(" ");
  WriteFloatArray(max, curves);
  WriteText(" ");
  WriteIntArray(npoints, curves);
  WriteFloatArray(u, points);
  WriteText(" ");
  WriteFloatArray(v, points);
  WriteText(" ");
  WriteFloatArray(w, points);
  WriteText("\n");
}

// The parameter ranges are text in both encodings, as WriteRange gives them.
RtVoid RibWriter::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax,
                           RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax,
                           RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteFormatted("NuPatch %d %d ", nu, uorder);
  WriteFloatArray(uknot, KnotCount(nu, uorder));
  WriteText(" ");
  WriteRange(*this, umin);
  WriteText(" ");
  WriteRange(*this, umax);
  WriteFormatted(" %d %d ", nv, vorder);
  WriteFloatArray(vknot, KnotCount(nv, vorder));
  WriteText(" ");
  WriteRange(*this, vmin);
  WriteText(" ");
  WriteRange(*this, vmax);
  WriteText(" ");
  WriteGeometryParamList(NuPatchClassCounts(nu, uorder, nv, vorder), n, tokens, values);
}

}  // namespace quastor
