// The three standard error handlers and the memory of the last message.
#include <cstdio>   // fprintf, fflush, stderr: every report goes there
#include <cstdlib>  // exit
#include <cstring>  // strcmp, strlen, memcpy

#include "ri/ri.h"

namespace {

// Details shorter than this are remembered for the repeat test.
constexpr size_t rememberedDetailSize = 1023;

bool printedBefore = false;
char rememberedDetail[rememberedDetailSize] = "";
int repeatCount = 0;

const char* const severityNames[] = {"INFO", "WARNING", "ERROR", "SEVERE ERROR"};

const char* ErrorText(RtInt code) {
  switch (code) {
    case RIE_NOMEM:
      return "Memory allocation error";
    case RIE_SYSTEM:
      return "System error";
    case RIE_NOFILE:
      return "File not found";
    case RIE_BADFILE:
      return "Bad file";
    case RIE_INCAPABLE:
      return "Optional RI feature not implemented";
    case RIE_UNIMPLEMENT:
      return "Unimplemented feature";
    case RIE_LIMIT:
      return "Program limit";
    case RIE_BUG:
      return "Probable bug in renderer";
    case RIE_NOTSTARTED:
      return "RiBegin not called";
    case RIE_NESTING:
      return "Nesting error";
    case RIE_NOTOPTIONS:
      return "Invalid state for declaring options";
    case RIE_NOTATTRIBS:
      return "Invalid state for declaring attributes";
    case RIE_NOTPRIMS:
      return "Invalid state for declaring primitives";
    case RIE_ILLSTATE:
      return "Invalid state";
    case RIE_BADMOTION:
      return "Bad Motion block";
    case RIE_BADSOLID:
      return "Bad Solid block";
    case RIE_BADTOKEN:
      return "Invalid token";
    case RIE_RANGE:
      return "Parameter out of range";
    case RIE_CONSISTENCY:
      return "Parameters inconsistent";
    case RIE_BADHANDLE:
      return "Bad handle";
    case RIE_NOSHADER:
      return "Cannot load requested shader";
    case RIE_MISSINGDATA:
      return "Required parameters not provided";
    case RIE_SYNTAX:
      return "Syntax error";
    case RIE_MATH:
      return "Math error";
    default:
      return nullptr;
  }
}

// A message is only counted, not printed, when one was printed before, its
// code is RiLastError (which RiErrorIgnore sets too) and not 0, and its
// detail equals the remembered one (null reads as ""). An "Invalid token"
// report with a detail always prints.
bool IsRepeat(RtInt code, const char* detail) {
  if (!printedBefore || code != RiLastError || code == 0) return false;
  if (code == RIE_BADTOKEN && detail != nullptr) return false;
  return std::strcmp(detail ? detail : "", rememberedDetail) == 0;
}

}  // namespace

extern "C" {

RtInt RiLastError = 0;

RtVoid RiErrorIgnore(RtInt code, RtInt, const char*) { RiLastError = code; }

RtVoid RiErrorPrint(RtInt code, RtInt severity, const char* detail) {
  if (IsRepeat(code, detail)) {
    ++repeatCount;
    return;
  }
  if (repeatCount > 0) {
    std::fprintf(stderr, "    (last message repeated %d times)\n", repeatCount);
    repeatCount = 0;
  }
  // Severities outside 0 to 3 are a caller's error; print them without a name.
  std::fprintf(stderr,
               "%s: ", severity >= 0 && severity <= RIE_SEVERE ? severityNames[severity] : "");
  if (const char* text = ErrorText(code)) {
    std::fprintf(stderr, "%s", text);
  } else if (code != 0) {
    std::fprintf(stderr, "code %d", code);
  }
  rememberedDetail[0] = '\0';
  if (detail != nullptr) {
    std::fprintf(stderr, "\n    --> %s", detail);
    size_t length = std::strlen(detail);
    if (length < rememberedDetailSize) std::memcpy(rememberedDetail, detail, length + 1);
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  if (severity >= RIE_SEVERE) std::exit(-1);
  RiLastError = code;
  printedBefore = true;
}

RtVoid RiErrorAbort(RtInt code, RtInt severity, const char* detail) {
  RiErrorPrint(code, severity, detail);
  if (severity >= RIE_ERROR) std::exit(-1);
}

}  // extern "C"
