// The Ri functions: context management, the "rib" options, and forwarding of
// every call to the current context. Calls with a parameter list collect
// their pairs into two arrays in their own frame and reach the V operation.
#include <new>  // nothrow

#include "ri/context.h"
#include "binding/forwarding.h"
#include "ri/ri.h"
#include "common/vararg_lists.h"  // QUASTOR_COLLECT_PAIRS, MotionTimes
#include "rib/diagnostics.h"  // ReportWriterError: RiBegin without memory
#include "rib/rib_writer.h"   // RiBegin's context, the "rib" options

namespace quastor {

RenderContext* currentContext = nullptr;

namespace {

// Encoding for contexts begun from now on: nonzero selects binary floats.
RtInt binaryOutput = 0;

// The "rib" options set the encoding of later contexts, read as the
// writer reads its own options; later pairs win.
void SetRibOptions(RtInt n, const RtToken tokens[], const RtPointer values[]) {
  ApplyEncodingOptions(n, tokens, values, &binaryOutput);
}

}  // namespace
}  // namespace quastor

using quastor::CurrentWithoutDetail;
using quastor::RenderContext;

extern "C" {

// ---- Contexts -------------------------------------------------------------

// A context that cannot be made whole for want of memory is reported and
// not begun: the current context stays as it was. Its destination may have
// been opened by then; it is closed again.
RtVoid RiBegin(RtToken name) {
  quastor::RibWriter* writer =
      new (std::nothrow) quastor::RibWriter(name, "binary", &quastor::binaryOutput, RI_NULL);
  if (writer == nullptr || !writer->HasStandardDeclarations()) {
    delete writer;
    quastor::ReportWriterError("out of memory: RiBegin begins no context\n");
    return;
  }
  quastor::currentContext = writer;
}

RtVoid RiEnd(void) {
  if (quastor::currentContext == nullptr) {
    RiErrorPrint(RIE_NESTING, RIE_SEVERE, "RiEnd called at inappropriate level");
  }
  delete quastor::currentContext;
  quastor::currentContext = nullptr;
}

RtVoid RiContext(RtContextHandle handle) {
  quastor::currentContext = static_cast<RenderContext*>(handle);
}

RtContextHandle RiGetContext(void) { return quastor::currentContext; }

// ---- Frames and world -------------------------------------------------------

RtVoid RiFrameBegin(RtInt frame) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->FrameBegin(frame);
}
RtVoid RiFrameEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->FrameEnd();
}
RtVoid RiWorldBegin(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->WorldBegin();
}
RtVoid RiWorldEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->WorldEnd();
}

// ---- Options ----------------------------------------------------------------

RtVoid RiFormat(RtInt xres, RtInt yres, RtFloat aspect) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Format(xres, yres, aspect);
}
RtVoid RiFrameAspectRatio(RtFloat aspect) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->FrameAspectRatio(aspect);
}
RtVoid RiScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->ScreenWindow(left, right, bottom, top);
}
RtVoid RiCropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->CropWindow(xmin, xmax, ymin, ymax);
}
RtVoid RiProjection(RtToken name, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(name);
  context->ProjectionV(name, n, tokens, values);
}
RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->ProjectionV(name, n, tokens, values);
}
RtVoid RiClipping(RtFloat hither, RtFloat yon) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Clipping(hither, yon);
}
RtVoid RiDepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->DepthOfField(fstop, focallength, focaldistance);
}
RtVoid RiShutter(RtFloat opentime, RtFloat closetime) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Shutter(opentime, closetime);
}
RtVoid RiPixelVariance(RtFloat variance) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->PixelVariance(variance);
}
RtVoid RiPixelSamples(RtFloat xsamples, RtFloat ysamples) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->PixelSamples(xsamples, ysamples);
}
RtVoid RiPixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->PixelFilter(filter, xwidth, ywidth);
}
RtVoid RiExposure(RtFloat gain, RtFloat gamma) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Exposure(gain, gamma);
}
RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->Quantize(type, one, min, max, dither);
}
RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(mode);
  context->DisplayV(name, type, mode, n, tokens, values);
}
RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->DisplayV(name, type, mode, n, tokens, values);
}
RtVoid RiHider(RtToken type, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(type);
  context->HiderV(type, n, tokens, values);
}
RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->HiderV(type, n, tokens, values);
}
RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ColorSamples(n, nRGB, RGBn);
}
RtVoid RiRelativeDetail(RtFloat relativedetail) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->RelativeDetail(relativedetail);
}
// Collects before testing the name: the "rib" options need no context.
RtVoid RiOption(RtToken name, ...) {
  QUASTOR_COLLECT_PAIRS(name);
  if (quastor::IsRibOptionName(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) {
    context->OptionV(name, n, tokens, values);
  }
}
RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (quastor::IsRibOptionName(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) {
    context->OptionV(name, n, tokens, values);
  }
}

// ---- Attributes ---------------------------------------------------------------

RtVoid RiAttributeBegin(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->AttributeBegin();
}
RtVoid RiAttributeEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->AttributeEnd();
}
RtVoid RiColor(RtColor color) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Color(color);
}
RtVoid RiOpacity(RtColor color) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Opacity(color);
}
RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                            RtFloat s4, RtFloat t4) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
}
RtVoid RiShadingRate(RtFloat size) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ShadingRate(size);
}
RtVoid RiShadingInterpolation(RtToken type) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ShadingInterpolation(type);
}
RtVoid RiMatte(RtBoolean onoff) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Matte(onoff);
}
RtVoid RiBound(RtBound bound) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Bound(bound);
}
RtVoid RiDetail(RtBound bound) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Detail(bound);
}
RtVoid RiDetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->DetailRange(minvisible, lowertransition, uppertransition, maxvisible);
}
RtVoid RiGeometricApproximation(RtToken type, RtFloat value) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->GeometricApproximation(type, value);
}
RtVoid RiGeometricRepresentation(RtToken type) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->GeometricRepresentation(type);
}
RtVoid RiSides(RtInt sides) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Sides(sides);
}
RtVoid RiOrientation(RtToken orientation) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Orientation(orientation);
}
RtVoid RiReverseOrientation(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ReverseOrientation();
}
RtVoid RiAttribute(RtToken name, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(name);
  context->AttributeV(name, n, tokens, values);
}
RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->AttributeV(name, n, tokens, values);
}

// ---- Transforms and motion --------------------------------------------------

RtVoid RiIdentity(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Identity();
}
RtVoid RiConcatTransform(RtMatrix transform) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ConcatTransform(transform);
}
RtVoid RiTransform(RtMatrix transform) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Transform(transform);
}
RtVoid RiPerspective(RtFloat fov) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Perspective(fov);
}
RtVoid RiTranslate(RtFloat dx, RtFloat dy, RtFloat dz) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Translate(dx, dy, dz);
}
RtVoid RiRotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Rotate(angle, dx, dy, dz);
}
RtVoid RiScale(RtFloat sx, RtFloat sy, RtFloat sz) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Scale(sx, sy, sz);
}
RtVoid RiSkew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
              RtFloat dz2) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
}
RtVoid RiCoordinateSystem(RtToken space) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->CoordinateSystem(space);
}
RtVoid RiCoordSysTransform(RtToken space) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->CoordSysTransform(space);
}
RtPoint* RiTransformPoints(RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]) {
  RenderContext* context = CurrentWithoutDetail();
  return context ? context->TransformPoints(fromspace, tospace, n, points) : nullptr;
}
RtVoid RiTransformBegin(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->TransformBegin();
}
RtVoid RiTransformEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->TransformEnd();
}
RtVoid RiMotionBegin(RtInt n, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  va_list args;
  va_start(args, n);
  quastor::MotionTimes times(n, args);
  va_end(args);
  if (times.Times() != nullptr) context->MotionBeginV(n, times.Times());
}
RtVoid RiMotionBeginV(RtInt n, RtFloat times[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->MotionBeginV(n, times);
}
RtVoid RiMotionEnd(void) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->MotionEnd();
}

// ---- Shaders and lights -------------------------------------------------------

#define QUASTOR_SHADER_CALLS(Kind)                                                  \
  RtVoid Ri##Kind(RtToken name, ...) {                                              \
    RenderContext* context = QUASTOR_CURRENT_CONTEXT();                             \
    if (context == nullptr) return;                                                 \
    QUASTOR_COLLECT_PAIRS(name);                                                    \
    context->Kind##V(name, n, tokens, values);                                      \
  }                                                                                 \
  RtVoid Ri##Kind##V(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) { \
    if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())                         \
      context->Kind##V(name, n, tokens, values);                                    \
  }

QUASTOR_SHADER_CALLS(Surface)
QUASTOR_SHADER_CALLS(Displacement)
QUASTOR_SHADER_CALLS(Atmosphere)
QUASTOR_SHADER_CALLS(Interior)
QUASTOR_SHADER_CALLS(Exterior)
QUASTOR_SHADER_CALLS(Imager)
#undef QUASTOR_SHADER_CALLS

// Lights report a missing context without a detail line.
RtLightHandle RiLightSource(RtToken name, ...) {
  RenderContext* context = CurrentWithoutDetail();
  if (context == nullptr) return nullptr;
  QUASTOR_COLLECT_PAIRS(name);
  return context->LightSourceV(name, n, tokens, values);
}
RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  RenderContext* context = CurrentWithoutDetail();
  return context ? context->LightSourceV(name, n, tokens, values) : nullptr;
}
RtLightHandle RiAreaLightSource(RtToken name, ...) {
  RenderContext* context = CurrentWithoutDetail();
  if (context == nullptr) return nullptr;
  QUASTOR_COLLECT_PAIRS(name);
  return context->AreaLightSourceV(name, n, tokens, values);
}
RtLightHandle RiAreaLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  RenderContext* context = CurrentWithoutDetail();
  return context ? context->AreaLightSourceV(name, n, tokens, values) : nullptr;
}
RtVoid RiIlluminate(RtLightHandle light, RtBoolean onoff) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->Illuminate(light, onoff);
}

// ---- Declarations and archives ----------------------------------------------

RtToken RiDeclare(const char* name, const char* declaration) {
  RenderContext* context = CurrentWithoutDetail();
  return context ? context->Declare(name, declaration) : nullptr;
}
RtVoid RiArchiveRecord(RtToken type, const char* format, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  va_list args;
  va_start(args, format);
  context->VArchiveRecord(type, format, args);
  va_end(args);
}
RtVoid RiVArchiveRecord(RtToken type, const char* format, va_list args) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->VArchiveRecord(type, format, args);
}
RtVoid RiReadArchive(RtToken name, RtArchiveCallback callback, ...) {
  RenderContext* context = QUASTOR_CURRENT_CONTEXT();
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(callback);
  context->ReadArchiveV(name, callback, n, tokens, values);
}
RtVoid RiReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT())
    context->ReadArchiveV(name, callback, n, tokens, values);
}

// ---- Errors -----------------------------------------------------------------

RtVoid RiErrorHandler(RtErrorHandler handler) {
  if (RenderContext* context = QUASTOR_CURRENT_CONTEXT()) context->ErrorHandler(handler);
}

}  // extern "C"
