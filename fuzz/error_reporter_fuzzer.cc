// The three standard error handlers with arbitrary codes and details, the
// printed text checked against a model of the message format and of the
// repeat counting. Severities stay below 3 (RiErrorPrint ends the process
// there) and RiErrorAbort's below 2 (it ends the process from 2 on).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/stderr_capture.h"
#include "ri/ri.h"

namespace {

// Returns null for code 0 as well as for an unlisted code. Print tells the two apart: 0 adds
// nothing after the severity, while 99 gives "code 99".
const char* CodeText(int code) {
  switch (code) {
    case 1:
      return "Memory allocation error";
    case 2:
      return "System error";
    case 3:
      return "File not found";
    case 4:
      return "Bad file";
    case 11:
      return "Optional RI feature not implemented";
    case 12:
      return "Unimplemented feature";
    case 13:
      return "Program limit";
    case 14:
      return "Probable bug in renderer";
    case 23:
      return "RiBegin not called";
    case 24:
      return "Nesting error";
    case 25:
      return "Invalid state for declaring options";
    case 26:
      return "Invalid state for declaring attributes";
    case 27:
      return "Invalid state for declaring primitives";
    case 28:
      return "Invalid state";
    case 29:
      return "Bad Motion block";
    case 30:
      return "Bad Solid block";
    case 41:
      return "Invalid token";
    case 42:
      return "Parameter out of range";
    case 43:
      return "Parameters inconsistent";
    case 44:
      return "Bad handle";
    case 45:
      return "Cannot load requested shader";
    case 46:
      return "Required parameters not provided";
    case 47:
      return "Syntax error";
    case 61:
      return "Math error";
    default:
      return nullptr;
  }
}

// What the handlers remember, from the start of the process on: this target
// is their only caller, so the model follows them across runs.
struct ReporterModel {
  bool printedBefore = false;
  // Empty after a message without a detail, and also after one whose detail was too long to keep.
  std::string remembered;
  int repeats = 0;
  int lastError = 0;

  std::string Print(int code, int severity, const char* detail) {
    std::string detailText = detail != nullptr ? detail : "";
    // A repeat needs the same nonzero code and an equal detail; severity is not compared, so a
    // WARNING can be counted as a repeat of an INFO. A null detail equals an empty one. Code 41
    // with a detail is printed each time.
    if (printedBefore && code == lastError && code != 0 && !(code == 41 && detail != nullptr) &&
        detailText == remembered) {
      ++repeats;
      return "";
    }
    std::string out;
    // The count waits for the next message that does print: three equal calls give one message,
    // and "repeated 2 times" comes ahead of the next different one, which may fall in a later run.
    if (repeats > 0) out += "    (last message repeated " + std::to_string(repeats) + " times)\n";
    repeats = 0;
    // Indexed by severity, so Print must be given 0, 1 or 2.
    static const char* const names[] = {"INFO", "WARNING", "ERROR"};
    out += std::string(names[severity]) + ": ";
    if (const char* text = CodeText(code)) {
      out += text;
    } else if (code != 0) {
      out += "code " + std::to_string(code);
    }
    remembered.clear();
    if (detail != nullptr) {
      out += "\n    --> " + detailText;
      // A detail of 1022 characters is remembered and its repeat counted; one of 1023 leaves the
      // memory empty, so the same message prints again.
      if (detailText.size() < 1023) remembered = detailText;
    }
    out += "\n";
    lastError = code;
    printedBefore = true;
    return out;
  }
};

ReporterModel model;

int Code(FuzzedDataProvider& input) {
  static const int known[] = {0,  1,  2,  3,  4,  11, 12, 13, 14, 23, 24, 25, 26, 27,
                              28, 29, 30, 41, 42, 43, 44, 45, 46, 47, 61, 99, -1};
  // Half the choices favour listed codes, which a raw integer would seldom hit; 99 and -1 reach
  // the unlisted case.
  if (input.ConsumeBool()) return input.PickValueInArray(known);
  return input.ConsumeIntegral<int>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  quastor::fuzz::StandardErrorCapture capture;
  std::string expected;
  while (input.remaining_bytes() > 0) {
    int handler = input.ConsumeIntegralInRange<int>(0, 2);
    int code = Code(input);
    int severity = input.ConsumeIntegralInRange<int>(0, handler == 2 ? 1 : 2);
    std::string detail;
    bool hasDetail = input.ConsumeBool();
    if (hasDetail) {
      detail = input.ConsumeRandomLengthString(64);
      // Now and then a detail around the length that is still remembered.
      if (input.ConsumeBool()) detail.resize(input.ConsumeIntegralInRange<int>(1020, 1026), 'x');
    }
    // A NUL inside the detail ends it here for handler and model alike, since both get this same
    // pointer.
    const char* detailText = hasDetail ? detail.c_str() : nullptr;
    switch (handler) {
      case 0:
        RiErrorIgnore(code, severity, detailText);
        // Nothing is expected in print, but the code still counts: ignoring 25 between two equal
        // messages with code 24 makes the second print in full.
        model.lastError = code;
        break;
      case 1:
        RiErrorPrint(code, severity, detailText);
        expected += model.Print(code, severity, detailText);
        break;
      default:
        RiErrorAbort(code, severity, detailText);
        expected += model.Print(code, severity, detailText);
        break;
    }
    if (RiLastError != model.lastError) std::abort();
  }
  if (capture.Take() != expected) std::abort();
  return 0;
}
