// Option statements: camera, image and renderer settings.
#include <cstdint>  // INT32_MAX: the largest ColorSamples
#include <cstring>  // strcmp: the "rib" options

#include "rib/diagnostics.h"
#include "rib/rib_writer.h"
#include "symtab/standard_names.h"  // FilterName

namespace quastor {

// The match is exact: "rib" and "RIB" qualify, while "Rib" does not and goes out as an ordinary
// Option statement. A null name gives false before strcmp can read it.
bool IsRibOptionName(RtToken name) {
  return name != nullptr && (std::strcmp(name, "rib") == 0 || std::strcmp(name, "RIB") == 0);
}

// The aspect goes through %g, which keeps six significant digits: 1.3333333 is written as 1.33333.
// The resolutions are written as whole decimal integers.
RtVoid RibWriter::Format(RtInt xres, RtInt yres, RtFloat aspect) {
  WriteFormatted("Format %d %d %g\n", xres, yres, static_cast<double>(aspect));
}

RtVoid RibWriter::FrameAspectRatio(RtFloat aspect) {
  WriteFormatted("FrameAspectRatio %g\n", static_cast<double>(aspect));
}

RtVoid RibWriter::ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
  WriteFormatted("ScreenWindow %g %g %g %g\n", static_cast<double>(left),
                 static_cast<double>(right), static_cast<double>(bottom), static_cast<double>(top));
}

// The bounds are written in parameter order, both x limits and then both y limits, not as two
// corner points.
RtVoid RibWriter::CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
  WriteFormatted("CropWindow %g %g %g %g\n", static_cast<double>(xmin), static_cast<double>(xmax),
                 static_cast<double>(ymin), static_cast<double>(ymax));
}

RtVoid RibWriter::ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("Projection", StatementName(name), 0, n, tokens, values);
}

// %g switches to an exponent for very large or small distances, so a yon of 1e38 is written as
// 1e+38.
RtVoid RibWriter::Clipping(RtFloat hither, RtFloat yon) {
  WriteFormatted("Clipping %g %g\n", static_cast<double>(hither), static_cast<double>(yon));
}

RtVoid RibWriter::DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
  WriteFormatted("DepthOfField %g %g %g\n", static_cast<double>(fstop),
                 static_cast<double>(focallength), static_cast<double>(focaldistance));
}

RtVoid RibWriter::Shutter(RtFloat opentime, RtFloat closetime) {
  WriteFormatted("Shutter %g %g\n", static_cast<double>(opentime), static_cast<double>(closetime));
}

RtVoid RibWriter::PixelVariance(RtFloat variance) {
  WriteFormatted("PixelVariance %g\n", static_cast<double>(variance));
}

RtVoid RibWriter::PixelSamples(RtFloat xsamples, RtFloat ysamples) {
  WriteFormatted("PixelSamples %g %g\n", static_cast<double>(xsamples),
                 static_cast<double>(ysamples));
}

// A filter that is none of the standard five is written with an empty name.
RtVoid RibWriter::PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) {
  WriteFormatted("PixelFilter \"%s\" %g %g\n", FilterName(filter), static_cast<double>(xwidth),
                 static_cast<double>(ywidth));
}

RtVoid RibWriter::Exposure(RtFloat gain, RtFloat gamma) {
  WriteFormatted("Exposure %g %g\n", static_cast<double>(gain), static_cast<double>(gamma));
}

// The order is one, min, max, dither: 255, 0, 255 and 0.5 for type "rgba" give Quantize "rgba" 255
// 0 255 0.5.
RtVoid RibWriter::Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
  WriteFormatted("Quantize \"%s\" %d %d %d %g\n", type, one, min, max, static_cast<double>(dither));
}

RtVoid RibWriter::DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                           RtPointer values[]) {
  // No newline ends this head, because the parameter list continues the same statement.
  WriteFormatted("Display \"%s\" \"%s\" \"%s\"", name, type, mode);
  WriteParamList(nullptr, 0, n, tokens, values);
}

RtVoid RibWriter::HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteListStatement("Hider", StatementName(type), 0, n, tokens, values);
}

// The writer keeps colours at three floats and records nothing; the
// statement carries both matrices, 3n floats each, for the renderer. Without
// samples or matrices there is nothing a renderer could read, so nothing is
// written.
RtVoid RibWriter::ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {
  // Every check comes before the first write, so a rejected call leaves no partial statement in
  // the output.
  if (n < 1) {
    ReportWriterError("ColorSamples needs 1 or more samples, not %d: not written\n", n);
    return;
  }
  if (nRGB == nullptr || RGBn == nullptr) {
    ReportWriterError(
        "ColorSamples needs two matrices of 3n floats, not a null one: not written\n");
    return;
  }
  // The product is formed in 64 bits because 3n can exceed an RtInt. The largest n accepted is
  // 715827882, giving 2147483646 values; one more gives 2147483649 and is rejected.
  const long long values = 3LL * n;
  if (values > INT32_MAX) {
    ReportWriterError(
        "ColorSamples of %d samples needs %lld values a matrix, more than an array "
        "holds: not written\n",
        n, values);
    // Assigned after the report, so RIE_LIMIT is the code left standing when the call returns.
    RiLastError = RIE_LIMIT;
    return;
  }
  WriteText("ColorSamples ");
  // The narrowing loses nothing, since values is at most INT32_MAX here. Both matrices are written
  // with the same count.
  WriteFloatArray(nRGB, static_cast<RtInt>(values));
  WriteText(" ");
  WriteFloatArray(RGBn, static_cast<RtInt>(values));
  WriteText("\n");
}

RtVoid RibWriter::RelativeDetail(RtFloat relativedetail) {
  WriteFormatted("RelativeDetail %g\n", static_cast<double>(relativedetail));
}

// The "rib" options change the writer instead of writing: "binary" sets the
// encoding from the next value on.
RtVoid RibWriter::OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  // Any other name becomes a statement and returns here, so the loop below sees the writer's own
  // options and sends nothing to the output.
  if (!IsRibOptionName(name)) {
    WriteListStatement("Option", StatementName(name), 0, n, tokens, values);
    return;
  }
  // Pairs with a null token or value are skipped and unknown names are ignored. If "binary"
  // appears twice the last one wins, and an n of zero or less changes nothing.
  for (RtInt i = 0; i < n; ++i) {
    if (tokens[i] != nullptr && values[i] != nullptr && std::strcmp(tokens[i], "binary") == 0) {
      // The value must point to an RtInt, of which one is read: 0 turns binary encoding off, and
      // any other number, such as 2, turns it on.
      binaryEncoding = *static_cast<const RtInt*>(values[i]) != 0;
    }
  }
}

}  // namespace quastor
