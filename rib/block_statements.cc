// Frame, world and attribute blocks, Declare, archive records, ReadArchive
// and ErrorHandler.
#include <cerrno>   // errno, EPIPE: a failed flush
#include <cstdarg>  // va_list, va_copy: archive records
#include <cstdio>   // vsnprintf, fflush, ferror
#include <cstring>  // strcmp
#include <memory>   // unique_ptr: records longer than the fixed buffer

#include "rib/rib_writer.h"
#include "symtab/declarations.h"
#include "symtab/tokens.h"

namespace quastor {
namespace {

// Most records fit here; longer ones are formatted again into storage of
// their own size.
constexpr int archiveRecordSize = 10000;

}  // namespace

RtVoid RibWriter::FrameBegin(RtInt frame) { WriteFormatted("FrameBegin %d\n", frame); }
RtVoid RibWriter::FrameEnd() { WriteText("FrameEnd\n"); }
RtVoid RibWriter::WorldBegin() { WriteText("WorldBegin\n"); }

// The one statement that flushes: the destination then holds the whole world,
// or the failure to write it is reported. A command that no longer reads its
// pipe (EPIPE) is reported when the context ends instead, where its exit
// status, the likelier cause, is known.
RtVoid RibWriter::WorldEnd() {
  WriteText("WorldEnd\n");
  int error = std::fflush(stream) != 0 ? errno : 0;
  if (isPipe && error == EPIPE) return;
  if (error != 0 || std::ferror(stream)) ReportWriteFailure(error);
}

RtVoid RibWriter::AttributeBegin() { WriteText("AttributeBegin\n"); }
RtVoid RibWriter::AttributeEnd() { WriteText("AttributeEnd\n"); }

// A null declaration is written as an empty one and, like it, only interns
// the name.
RtToken RibWriter::Declare(const char* name, const char* declaration) {
  if (echoDeclarations) WriteFormatted("Declare \"%s\" \"%s\"\n", name, declaration);
  if (declaration != nullptr && declaration[0] != '\0') {
    return ParseDeclaration(declarations_, name, declaration, nullptr, 0);
  }
  return InternToken(name);
}

const Declaration* RibWriter::FindDeclaration(RtToken token) {
  return token != nullptr ? LookupDeclaration(declarations_, token) : nullptr;
}

RtVoid RibWriter::ArchiveRecord(RtToken type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VArchiveRecord(type, format, args);
  va_end(args);
}

// Comments and structure records repeat their prefix after every newline of
// the text, so the text cannot start a statement; verbatim text is written
// as it is. Unknown types write nothing.
RtVoid RibWriter::VArchiveRecord(RtToken type, const char* format, va_list args) {
  if (type == nullptr || format == nullptr) return;
  const char* prefix;
  if (std::strcmp(type, "comment") == 0) {
    prefix = "# ";
  } else if (std::strcmp(type, "structure") == 0) {
    prefix = "##";
  } else if (std::strcmp(type, "verbatim") == 0) {
    prefix = nullptr;
  } else {
    return;
  }

  char record[archiveRecordSize];
  std::unique_ptr<char[]> longRecord;
  char* text = record;
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(record, sizeof record, format, args);
  if (length >= archiveRecordSize) {
    longRecord.reset(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    if (longRecord != nullptr) {
      std::vsnprintf(longRecord.get(), static_cast<size_t>(length) + 1, format, again);
      text = longRecord.get();
    }
  }
  va_end(again);
  if (length < 0) return;

  if (prefix == nullptr) {
    WriteText(text);
    return;
  }
  WriteText(prefix);
  for (char* line = text;;) {
    char* newline = std::strchr(line, '\n');
    if (newline == nullptr) {
      WriteText(line);
      break;
    }
    std::fwrite(line, 1, static_cast<size_t>(newline - line) + 1, stream);
    WriteText(prefix);
    line = newline + 1;
  }
  WriteText("\n");
}

RtVoid RibWriter::ReadArchive(RtToken name, RtArchiveCallback callback, ...) {
  QUASTOR_COLLECT_PAIRS(callback);
  ReadArchiveV(name, callback, n, tokens, values);
}

RtVoid RibWriter::ReadArchiveV(RtToken name, RtArchiveCallback, RtInt n, RtToken tokens[],
                               RtPointer values[]) {
  WriteText("ReadArchive");
  WriteParamList(name, 0, n, tokens, values);
}

RtVoid RibWriter::ErrorHandler(RtErrorHandler handler) {
  if (handler == RiErrorIgnore) {
    WriteText("ErrorHandler \"ignore\"\n");
  } else if (handler == RiErrorPrint) {
    WriteText("ErrorHandler \"print\"\n");
  } else if (handler == RiErrorAbort) {
    WriteText("ErrorHandler \"abort\"\n");
  }
}

}  // namespace quastor
