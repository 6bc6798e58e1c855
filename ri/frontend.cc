// The Ri functions: context management, the "rib" options, and forwarding of
// every call to the current context. Calls with a parameter list collect
// their pairs into two arrays in their own frame and reach the V operation.
#include <cstring>  // strcmp: option names
#include <new>      // nothrow

#include "ri/context.h"
#include "ri/forwarding.h"
#include "ri/ri.h"
#include "rib/diagnostics.h"  // ReportWriterError: RiBegin without memory
#include "rib/rib_writer.h"   // RiBegin's context

namespace quastor {

// Turns the flat C interface into method calls on one object: each Ri call below looks up the
// current context, and drops out if there is none, before it hands its arguments on. RiBegin,
// RiContext and RiEnd are the functions here that change this pointer. It is one plain global for
// the whole process, without a lock, so threads that make Ri calls must take turns. It stands
// outside the unnamed namespace, so other source files can link to it.
RenderContext* currentContext = nullptr;

namespace {

// Encoding for contexts begun from now on: nonzero selects binary floats.
RtInt binaryOutput = 0;

// The null test must come first, since strcmp may not be given a null pointer. Just the two
// spellings match: "Rib" is not taken for this option and goes to the current context like other
// names.
bool IsRibOption(RtToken name) {
  return name != nullptr && (std::strcmp(name, "rib") == 0 || std::strcmp(name, "RIB") == 0);
}

// The "rib" options set the encoding of later contexts, read as the
// writer reads its own options; later pairs win.
void SetRibOptions(RtInt n, const RtToken tokens[], const RtPointer values[]) {
  // Nothing in RiBegin or RiEnd resets binaryOutput, so a setting made once holds for each context
  // begun afterwards until another "rib" option changes it. No context is needed, which lets a
  // program choose the encoding before its first RiBegin.
  ApplyEncodingOptions(n, tokens, values, &binaryOutput);
}

}  // namespace
}  // namespace quastor

using quastor::Current;
using quastor::RenderContext;

extern "C" {

// ---- Contexts -------------------------------------------------------------

// A context that cannot be made whole for want of memory is reported and
// not begun: the current context stays as it was. Its destination may have
// been opened by then; it is closed again.
RtVoid RiBegin(RtToken name) {
  // The encoding goes in as an ordinary parameter list: a token, a pointer to its value, and
  // RI_NULL to end the list. The nothrow form gives null instead of throwing, so no bad_alloc from
  // this allocation crosses the C interface.
  quastor::RibWriter* writer =
      new (std::nothrow) quastor::RibWriter(name, "binary", &quastor::binaryOutput, RI_NULL);
  // Two failures meet here: no memory for the writer object itself, or a writer that was built but
  // lacks its standard declarations. The null test has to stand first, as the second test calls
  // into the object.
  if (writer == nullptr || !writer->HasStandardDeclarations()) {
    // Deleting null does nothing, so this one line serves both failures.
    delete writer;
    quastor::ReportWriterError("out of memory: RiBegin begins no context\n");
    return;
  }
  // Set last, after each test has passed. The context that was current before is neither ended nor
  // deleted; a caller that wants to go back to it must have taken its handle from RiGetContext
  // before this call.
  quastor::currentContext = writer;
}

// Ends the current context only. Other contexts a program has begun stay alive, and each must be
// made current with RiContext and ended by its own RiEnd.
RtVoid RiEnd(void) {
  // RiErrorPrint is called directly, not through a handler set with RiErrorHandler. At RIE_SEVERE
  // it exits the process, unless it counts the message as a repeat and returns; the lines below
  // then delete null, which is harmless.
  if (quastor::currentContext == nullptr) {
    RiErrorPrint(RIE_NESTING, RIE_SEVERE, "RiEnd called at inappropriate level");
  }
  // The writer is destroyed through its base type, so RenderContext must keep a virtual
  // destructor. The pointer still names the object while that destructor runs.
  delete quastor::currentContext;
  // Without this, the next Ri call would find a pointer to a deleted object instead of null and
  // would not be stopped as a call without a context. No earlier context is restored; the caller
  // selects one with RiContext.
  quastor::currentContext = nullptr;
}

// The handle is cast back without a check, so it must be a value from RiGetContext whose context
// has not been ended since. Null is allowed and leaves no context current. The context switched
// away from stays alive.
RtVoid RiContext(RtContextHandle handle) {
  quastor::currentContext = static_cast<RenderContext*>(handle);
}

// Gives the pointer itself, not a new reference: the handle goes stale once RiEnd deletes that
// context. Null means that none is current, and nothing is reported.
RtContextHandle RiGetContext(void) { return quastor::currentContext; }

// ---- Frames and world -------------------------------------------------------

RtVoid RiFrameBegin(RtInt frame) {
  // The pattern of the plain calls: Current gives the context or null, and on null the call is
  // dropped. The string is the detail for the report, so it must match the name of the function
  // the caller used. Nesting is not tested here.
  if (RenderContext* context = Current("RiFrameBegin")) context->FrameBegin(frame);
}
RtVoid RiFrameEnd(void) {
  if (RenderContext* context = Current("RiFrameEnd")) context->FrameEnd();
}
RtVoid RiWorldBegin(void) {
  if (RenderContext* context = Current("RiWorldBegin")) context->WorldBegin();
}
RtVoid RiWorldEnd(void) {
  if (RenderContext* context = Current("RiWorldEnd")) context->WorldEnd();
}

// ---- Options ----------------------------------------------------------------

RtVoid RiFormat(RtInt xres, RtInt yres, RtFloat aspect) {
  if (RenderContext* context = Current("RiFormat")) context->Format(xres, yres, aspect);
}
RtVoid RiFrameAspectRatio(RtFloat aspect) {
  if (RenderContext* context = Current("RiFrameAspectRatio")) context->FrameAspectRatio(aspect);
}
RtVoid RiScreenWindow(RtFloat left, RtFloat right, RtFloat bottom, RtFloat top) {
  if (RenderContext* context = Current("RiScreenWindow"))
    context->ScreenWindow(left, right, bottom, top);
}
RtVoid RiCropWindow(RtFloat xmin, RtFloat xmax, RtFloat ymin, RtFloat ymax) {
  if (RenderContext* context = Current("RiCropWindow")) context->CropWindow(xmin, xmax, ymin, ymax);
}
RtVoid RiProjection(RtToken name, ...) {
  // The context is tested before the arguments are collected, so without one the variable
  // arguments are never read.
  RenderContext* context = Current("RiProjection");
  if (context == nullptr) return;
  // Declares n, tokens and values in this function for the next line to use. Its argument must be
  // the last named parameter, the one in front of the dots, because that is where reading variable
  // arguments starts.
  QUASTOR_COLLECT_PAIRS(name);
  context->ProjectionV(name, n, tokens, values);
}
RtVoid RiProjectionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  // The variable form does not pass through here but calls the same context operation itself. So
  // the context is looked up once per call, and a report names the form the program really used.
  if (RenderContext* context = Current("RiProjectionV"))
    context->ProjectionV(name, n, tokens, values);
}
RtVoid RiClipping(RtFloat hither, RtFloat yon) {
  if (RenderContext* context = Current("RiClipping")) context->Clipping(hither, yon);
}
RtVoid RiDepthOfField(RtFloat fstop, RtFloat focallength, RtFloat focaldistance) {
  if (RenderContext* context = Current("RiDepthOfField"))
    context->DepthOfField(fstop, focallength, focaldistance);
}
RtVoid RiShutter(RtFloat opentime, RtFloat closetime) {
  if (RenderContext* context = Current("RiShutter")) context->Shutter(opentime, closetime);
}
RtVoid RiPixelVariance(RtFloat variance) {
  if (RenderContext* context = Current("RiPixelVariance")) context->PixelVariance(variance);
}
RtVoid RiPixelSamples(RtFloat xsamples, RtFloat ysamples) {
  if (RenderContext* context = Current("RiPixelSamples")) context->PixelSamples(xsamples, ysamples);
}
RtVoid RiPixelFilter(RtFilterFunc filter, RtFloat xwidth, RtFloat ywidth) {
  // The function pointer must go through unchanged. The standard filters are recognised by
  // address, so a wrapper around one would no longer be known as that filter.
  if (RenderContext* context = Current("RiPixelFilter"))
    context->PixelFilter(filter, xwidth, ywidth);
}
RtVoid RiExposure(RtFloat gain, RtFloat gamma) {
  if (RenderContext* context = Current("RiExposure")) context->Exposure(gain, gamma);
}
RtVoid RiQuantize(RtToken type, RtInt one, RtInt min, RtInt max, RtFloat dither) {
  if (RenderContext* context = Current("RiQuantize"))
    context->Quantize(type, one, min, max, dither);
}
RtVoid RiDisplay(RtToken name, RtToken type, RtToken mode, ...) {
  RenderContext* context = Current("RiDisplay");
  if (context == nullptr) return;
  // Here mode is the last named parameter, so it marks the start of the pairs, not name as in most
  // of these calls.
  QUASTOR_COLLECT_PAIRS(mode);
  context->DisplayV(name, type, mode, n, tokens, values);
}
RtVoid RiDisplayV(RtToken name, RtToken type, RtToken mode, RtInt n, RtToken tokens[],
                  RtPointer values[]) {
  if (RenderContext* context = Current("RiDisplayV"))
    context->DisplayV(name, type, mode, n, tokens, values);
}
RtVoid RiHider(RtToken type, ...) {
  RenderContext* context = Current("RiHider");
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(type);
  context->HiderV(type, n, tokens, values);
}
RtVoid RiHiderV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = Current("RiHiderV")) context->HiderV(type, n, tokens, values);
}
RtVoid RiColorSamples(RtInt n, RtFloat nRGB[], RtFloat RGBn[]) {
  if (RenderContext* context = Current("RiColorSamples")) context->ColorSamples(n, nRGB, RGBn);
}
RtVoid RiRelativeDetail(RtFloat relativedetail) {
  if (RenderContext* context = Current("RiRelativeDetail")) context->RelativeDetail(relativedetail);
}
// Collects before testing the name: the "rib" options need no context.
RtVoid RiOption(RtToken name, ...) {
  // The pairs can be read just once from the arguments, and both branches need them, so they are
  // collected ahead of the choice.
  QUASTOR_COLLECT_PAIRS(name);
  // A "rib" option stops here: it does not reach the current context, even when there is one.
  if (quastor::IsRibOption(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = Current("RiOption")) {
    context->OptionV(name, n, tokens, values);
  }
}
RtVoid RiOptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  // Must make the same choice as RiOption, so that both forms treat "rib" alike. The arrays are
  // the caller's and n is taken as given.
  if (quastor::IsRibOption(name)) {
    quastor::SetRibOptions(n, tokens, values);
  } else if (RenderContext* context = Current("RiOptionV")) {
    context->OptionV(name, n, tokens, values);
  }
}

// ---- Attributes ---------------------------------------------------------------

RtVoid RiAttributeBegin(void) {
  if (RenderContext* context = Current("RiAttributeBegin")) context->AttributeBegin();
}
RtVoid RiAttributeEnd(void) {
  if (RenderContext* context = Current("RiAttributeEnd")) context->AttributeEnd();
}
RtVoid RiColor(RtColor color) {
  if (RenderContext* context = Current("RiColor")) context->Color(color);
}
RtVoid RiOpacity(RtColor color) {
  if (RenderContext* context = Current("RiOpacity")) context->Opacity(color);
}
RtVoid RiTextureCoordinates(RtFloat s1, RtFloat t1, RtFloat s2, RtFloat t2, RtFloat s3, RtFloat t3,
                            RtFloat s4, RtFloat t4) {
  if (RenderContext* context = Current("RiTextureCoordinates"))
    context->TextureCoordinates(s1, t1, s2, t2, s3, t3, s4, t4);
}
RtVoid RiShadingRate(RtFloat size) {
  if (RenderContext* context = Current("RiShadingRate")) context->ShadingRate(size);
}
RtVoid RiShadingInterpolation(RtToken type) {
  if (RenderContext* context = Current("RiShadingInterpolation"))
    context->ShadingInterpolation(type);
}
RtVoid RiMatte(RtBoolean onoff) {
  if (RenderContext* context = Current("RiMatte")) context->Matte(onoff);
}
RtVoid RiBound(RtBound bound) {
  if (RenderContext* context = Current("RiBound")) context->Bound(bound);
}
RtVoid RiDetail(RtBound bound) {
  if (RenderContext* context = Current("RiDetail")) context->Detail(bound);
}
RtVoid RiDetailRange(RtFloat minvisible, RtFloat lowertransition, RtFloat uppertransition,
                     RtFloat maxvisible) {
  if (RenderContext* context = Current("RiDetailRange"))
    context->DetailRange(minvisible, lowertransition, uppertransition, maxvisible);
}
RtVoid RiGeometricApproximation(RtToken type, RtFloat value) {
  if (RenderContext* context = Current("RiGeometricApproximation"))
    context->GeometricApproximation(type, value);
}
RtVoid RiGeometricRepresentation(RtToken type) {
  if (RenderContext* context = Current("RiGeometricRepresentation"))
    context->GeometricRepresentation(type);
}
RtVoid RiSides(RtInt sides) {
  if (RenderContext* context = Current("RiSides")) context->Sides(sides);
}
RtVoid RiOrientation(RtToken orientation) {
  if (RenderContext* context = Current("RiOrientation")) context->Orientation(orientation);
}
RtVoid RiReverseOrientation(void) {
  if (RenderContext* context = Current("RiReverseOrientation")) context->ReverseOrientation();
}
RtVoid RiAttribute(RtToken name, ...) {
  RenderContext* context = Current("RiAttribute");
  // Returning here also spares the collection work for a call that has nowhere to go.
  if (context == nullptr) return;
  QUASTOR_COLLECT_PAIRS(name);
  context->AttributeV(name, n, tokens, values);
}
RtVoid RiAttributeV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  if (RenderContext* context = Current("RiAttributeV"))
    context->AttributeV(name, n, tokens, values);
}

// ---- Transforms and motion --------------------------------------------------

RtVoid RiIdentity(void) {
  if (RenderContext* context = Current("RiIdentity")) context->Identity();
}
RtVoid RiConcatTransform(RtMatrix transform) {
  if (RenderContext* context = Current("RiConcatTransform")) context->ConcatTransform(transform);
}
RtVoid RiTransform(RtMatrix transform) {
  if (RenderContext* context = Current("RiTransform")) context->Transform(transform);
}
RtVoid RiPerspective(RtFloat fov) {
  if (RenderContext* context = Current("RiPerspective")) context->Perspective(fov);
}
RtVoid RiTranslate(RtFloat dx, RtFloat dy, RtFloat dz) {
  if (RenderContext* context = Current("RiTranslate")) context->Translate(dx, dy, dz);
}
RtVoid RiRotate(RtFloat angle, RtFloat dx, RtFloat dy, RtFloat dz) {
  if (RenderContext* context = Current("RiRotate")) context->Rotate(angle, dx, dy, dz);
}
RtVoid RiScale(RtFloat sx, RtFloat sy, RtFloat sz) {
  if (RenderContext* context = Current("RiScale")) context->Scale(sx, sy, sz);
}
RtVoid RiSkew(RtFloat angle, RtFloat dx1, RtFloat dy1, RtFloat dz1, RtFloat dx2, RtFloat dy2,
              RtFloat dz2) {
  if (RenderContext* context = Current("RiSkew"))
    context->Skew(angle, dx1, dy1, dz1, dx2, dy2, dz2);
}
RtVoid RiCoordinateSystem(RtToken space) {
  if (RenderContext* context = Current("RiCoordinateSystem")) context->CoordinateSystem(space);
}
RtVoid RiCoordSysTransform(RtToken space) {
  if (RenderContext* context = Current("RiCoordSysTransform")) context->CoordSysTransform(space);
}
RtPoint* RiTransformPoints(RtToken fromspace, RtToken tospace, RtInt n, RtPoint points[]) {
  // Null in place of a name means the report carries no detail line. The caller must be ready for
  // a null result, which is what a missing context gives.
  RenderContext* context = Current(nullptr);
  return context ? context->TransformPoints(fromspace, tospace, n, points) : nullptr;
}
RtVoid RiTransformBegin(void) {
  if (RenderContext* context = Current("RiTransformBegin")) context->TransformBegin();
}
RtVoid RiTransformEnd(void) {
  if (RenderContext* context = Current("RiTransformEnd")) context->TransformEnd();
}
RtVoid RiMotionBegin(RtInt n, ...) {
  RenderContext* context = Current("RiMotionBegin");
  if (context == nullptr) return;
  va_list args;
  va_start(args, n);
  // Reads the n times out of the argument list. A float passed through the dots arrives as a
  // double, so the list cannot simply be handed on as an RtFloat array.
  quastor::MotionTimes times(n, args);
  // The list may not be read after this, so times must have taken what it needs by now. It stays
  // in scope until the function returns and so outlives the call below.
  va_end(args);
  // A null array means the times could not be provided; the motion block is then not begun in the
  // context.
  if (times.Times() != nullptr) context->MotionBeginV(n, times.Times());
}
RtVoid RiMotionBeginV(RtInt n, RtFloat times[]) {
  if (RenderContext* context = Current("RiMotionBeginV")) context->MotionBeginV(n, times);
}
RtVoid RiMotionEnd(void) {
  if (RenderContext* context = Current("RiMotionEnd")) context->MotionEnd();
}

// ---- Shaders and lights -------------------------------------------------------

#define SHADER_CALLS(Kind)                                                          \
  RtVoid Ri##Kind(RtToken name, ...) {                                              \
    RenderContext* context = Current("Ri" #Kind);                                   \
    if (context == nullptr) return;                                                 \
    QUASTOR_COLLECT_PAIRS(name);                                                    \
    context->Kind##V(name, n, tokens, values);                                      \
  }                                                                                 \
  RtVoid Ri##Kind##V(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) { \
    if (RenderContext* context = Current("Ri" #Kind "V"))                           \
      context->Kind##V(name, n, tokens, values);                                    \
  }

// Each line defines two functions. SHADER_CALLS(Surface) gives RiSurface and RiSurfaceV, which
// both end in context->SurfaceV and report as "RiSurface" and "RiSurfaceV". A new kind therefore
// needs a matching V operation in RenderContext and both declarations in the header.
SHADER_CALLS(Surface)
SHADER_CALLS(Displacement)
SHADER_CALLS(Atmosphere)
SHADER_CALLS(Interior)
SHADER_CALLS(Exterior)
SHADER_CALLS(Imager)
#undef SHADER_CALLS

// Lights report a missing context without a detail line.
RtLightHandle RiLightSource(RtToken name, ...) {
  RenderContext* context = Current(nullptr);
  // A null handle is the only sign the caller gets, apart from the report, that no light was made.
  if (context == nullptr) return nullptr;
  QUASTOR_COLLECT_PAIRS(name);
  return context->LightSourceV(name, n, tokens, values);
}
RtLightHandle RiLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  RenderContext* context = Current(nullptr);
  return context ? context->LightSourceV(name, n, tokens, values) : nullptr;
}
RtLightHandle RiAreaLightSource(RtToken name, ...) {
  RenderContext* context = Current(nullptr);
  if (context == nullptr) return nullptr;
  QUASTOR_COLLECT_PAIRS(name);
  return context->AreaLightSourceV(name, n, tokens, values);
}
RtLightHandle RiAreaLightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  RenderContext* context = Current(nullptr);
  return context ? context->AreaLightSourceV(name, n, tokens, values) : nullptr;
}
RtVoid RiIlluminate(RtLightHandle light, RtBoolean onoff) {
  // The handle goes to whichever context is current now, which need not be the one that returned
  // it. After a switch with RiContext, the caller has to keep lights and contexts matched.
  if (RenderContext* context = Current("RiIlluminate")) context->Illuminate(light, onoff);
}

// ---- Declarations and archives ----------------------------------------------

RtToken RiDeclare(const char* name, const char* declaration) {
  RenderContext* context = Current(nullptr);
  // The token returned is the context's own answer; without a context it is null, and the
  // declaration is not kept for a later RiBegin.
  return context ? context->Declare(name, declaration) : nullptr;
}
RtVoid RiArchiveRecord(RtToken type, const char* format, ...) {
  RenderContext* context = Current("RiArchiveRecord");
  if (context == nullptr) return;
  va_list args;
  va_start(args, format);
  // These arguments are printf-style values, not token and value pairs, so the list itself is
  // passed on. Once the context has read from it, its position is unspecified, and va_end is all
  // that may follow.
  context->VArchiveRecord(type, format, args);
  va_end(args);
}
// The list belongs to the caller, who started it and must call va_end on it afterwards; it should
// not be read again in between.
RtVoid RiVArchiveRecord(RtToken type, const char* format, va_list args) {
  if (RenderContext* context = Current("RiVArchiveRecord"))
    context->VArchiveRecord(type, format, args);
}
RtVoid RiReadArchive(RtToken name, RtArchiveCallback callback, ...) {
  RenderContext* context = Current("RiReadArchive");
  if (context == nullptr) return;
  // Pairs start after callback, the last named parameter, so a caller without a callback must
  // still pass a null there or its first token would be taken for one.
  QUASTOR_COLLECT_PAIRS(callback);
  context->ReadArchiveV(name, callback, n, tokens, values);
}
RtVoid RiReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) {
  if (RenderContext* context = Current("RiReadArchiveV"))
    context->ReadArchiveV(name, callback, n, tokens, values);
}

// ---- Errors -----------------------------------------------------------------

RtVoid RiErrorHandler(RtErrorHandler handler) {
  // The handler is given to the current context and not stored here, so it has to be set after
  // RiBegin; a call made before that is dropped.
  if (RenderContext* context = Current("RiErrorHandler")) context->ErrorHandler(handler);
}

}  // extern "C"
