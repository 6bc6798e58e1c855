// Option statements: camera, image and renderer settings.
#include <cstring>  // strcmp: the "rib" option

#include "rib/rib_writer.h"

namespace quastor {

RtVoid RibWriter::Format(RtInt xres, RtInt yres, RtFloat aspect) {}

RtVoid RibWriter::FrameAspectRatio(RtFloat aspect) {}

RtVoid RibWriter::ScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {}

RtVoid RibWriter::CropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {}

RtVoid RibWriter::Projection(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  ProjectionV(name, n, tokens, values);
}

RtVoid RibWriter::ProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  WriteText("Projection");
  WriteParamList(name, 0, n, tokens, values);
}

RtVoid RibWriter::Clipping(RtFloat hither, RtFloat yon) {}

RtVoid RibWriter::DepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {}

RtVoid RibWriter::Shutter(RtFloat opentime, RtFloat closetime) {}

RtVoid RibWriter::PixelVariance(RtFloat variance) {}

RtVoid RibWriter::PixelSamples(RtFloat xsamples, RtFloat ysamples) {}

RtVoid RibWriter::PixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) {}

RtVoid RibWriter::Exposure(RtFloat gain, RtFloat gamma) {}

RtVoid RibWriter::Quantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {}

RtVoid RibWriter::Display(RtToken name, RtToken type, RtToken mode, ...) {
  QUASTOR_COLLECT_PAIRS(mode);
  DisplayV(name, type, mode, n, tokens, values);
}

RtVoid RibWriter::DisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::Hider(RtToken type, ...) {
  QUASTOR_COLLECT_PAIRS(type);
  HiderV(type, n, tokens, values);
}

RtVoid RibWriter::HiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {}

RtVoid RibWriter::ColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {}

RtVoid RibWriter::RelativeDetail(RtFloat relativedetail) {}

RtVoid RibWriter::Option(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  OptionV(name, n, tokens, values);
}

// The "rib" options change the writer instead of writing: "binary" sets the
// encoding from the next value on.
RtVoid RibWriter::OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (name == nullptr || (std::strcmp(name, "rib") != 0 && std::strcmp(name, "RIB") != 0)) {
    WriteText("Option");
    WriteParamList(name, 0, n, tokens, values);
    return;
  }
  for (RtInt i = 0; i < n; ++i) {
    if (tokens[i] != nullptr && values[i] != nullptr && std::strcmp(tokens[i], "binary") == 0) {
      binaryEncoding = *static_cast<const RtInt*>(values[i]);
    }
  }
}

}  // namespace quastor
