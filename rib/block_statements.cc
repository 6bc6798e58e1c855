// Frame, world and attribute blocks, Declare, archive records, ReadArchive
// and ErrorHandler.
#include <cerrno>   // errno, EPIPE: a failed flush
#include <cstdarg>  // va_list, va_copy: archive records
#include <cstdint>  // uint64_t, uintptr_t: the slots of the found tokens
#include <cstdio>   // vsnprintf, vfprintf, fopencookie, fflush, ferror
#include <cstring>  // strcmp, strchr, memchr, strerror

#include "rib/diagnostics.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"
#include "symtab/standard_names.h"  // ErrorHandlerName
#include "symtab/tokens.h"

namespace quastor {
namespace {

// Most records fit here; longer ones are formatted a second time, straight
// into the stream.
constexpr int archiveRecordSize = 10000;

// A long comment or structure record is formatted straight into this
// stream, which hands each line on to the writer's stream and the record's
// prefix after every newline, so no storage of the record's size is needed.
struct PrefixedLines {
  FILE* stream;
  const char* prefix;
};

ssize_t WritePrefixedLines(void* cookie, const char* data, size_t size) {
  const PrefixedLines& lines = *static_cast<const PrefixedLines*>(cookie);
  const char* end = data + size;
  for (const char* line = data; line < end;) {
    const void* found = std::memchr(line, '\n', static_cast<size_t>(end - line));
    if (found == nullptr) {
      std::fwrite(line, 1, static_cast<size_t>(end - line), lines.stream);
      break;
    }
    const char* next = static_cast<const char*>(found) + 1;
    std::fwrite(line, 1, static_cast<size_t>(next - line), lines.stream);
    std::fputs(lines.prefix, lines.stream);
    line = next;
  }
  return static_cast<ssize_t>(size);
}

// Writes text whole: after prefix ("# " or "##"), the prefix again after
// every newline, and a final newline; with a null prefix, text as it is.
void WriteRecord(RibWriter& writer, const char* prefix, const char* text) {
  if (prefix == nullptr) {
    writer.WriteText(text);
    return;
  }
  writer.WriteText(prefix);
  for (const char* line = text;;) {
    const char* newline = std::strchr(line, '\n');
    if (newline == nullptr) {
      writer.WriteText(line);
      break;
    }
    std::fwrite(line, 1, static_cast<size_t>(newline - line) + 1, writer.stream);
    writer.WriteText(prefix);
    line = newline + 1;
  }
  writer.WriteText("\n");
}

// A record too long for the fixed buffer is formatted a second time, straight
// into the stream (verbatim) or through a PrefixedLines stream that buffers
// in the record's own storage, so that however long, it costs no allocation
// beyond that stream's few hundred bytes. Only if even those cannot be had is
// the record cut to what the buffer holds, and that is reported.
void WriteLongRecord(RibWriter& writer, const char* prefix, char (&record)[archiveRecordSize],
                     const char* format, va_list args) __attribute__((format(printf, 4, 0)));
void WriteLongRecord(RibWriter& writer, const char* prefix, char (&record)[archiveRecordSize],
                     const char* format, va_list args) {
  int written;
  if (prefix == nullptr) {
    written = std::vfprintf(writer.stream, format, args);
  } else {
    PrefixedLines lines{writer.stream, prefix};
    cookie_io_functions_t functions{};
    functions.write = WritePrefixedLines;
    FILE* filter = fopencookie(&lines, "w", functions);
    if (filter == nullptr) {
      ReportWriterError("archive record cut to %d characters: %s\n", archiveRecordSize - 1,
                        std::strerror(errno));
      WriteRecord(writer, prefix, record);
      return;
    }
    setvbuf(filter, record, _IOFBF, sizeof record);
    writer.WriteText(prefix);
    written = std::vfprintf(filter, format, args);
    std::fclose(filter);
    writer.WriteText("\n");
  }
  // A failure of the stream itself is the stream checks' to report.
  if (written < 0 && !std::ferror(writer.stream)) {
    ReportWriterError("archive record not written whole: %s\n", std::strerror(errno));
  }
}

// A block whose steps cannot be saved is still written; its end restores
// nothing (symtab/basis_steps.h).
void ReportUnsavedSteps(bool saved, const char* request) {
  if (!saved) ReportWriterError("out of memory: %s does not save the basis steps\n", request);
}

}  // namespace

RtVoid RibWriter::FrameBegin(RtInt frame) {
  WriteFormatted("FrameBegin %d\n", frame);
  ReportUnsavedSteps(basisSteps.FrameBegin(), "FrameBegin");
}
RtVoid RibWriter::FrameEnd() {
  WriteText("FrameEnd\n");
  basisSteps.FrameEnd();
}
RtVoid RibWriter::WorldBegin() {
  WriteText("WorldBegin\n");
  ReportUnsavedSteps(basisSteps.WorldBegin(), "WorldBegin");
}

// The one statement that flushes: the destination then holds the whole world,
// or the failure to write it is reported and RiLastError holds RIE_SYSTEM. A
// command that no longer reads its pipe (EPIPE) is reported when the context
// ends instead, where its exit status, the likelier cause, is known.
RtVoid RibWriter::WorldEnd() {
  WriteText("WorldEnd\n");
  basisSteps.WorldEnd();
  int error = FlushStream();
  if (isPipe && error == EPIPE) {
    RiLastError = RIE_SYSTEM;
    return;
  }
  if (error != 0 || std::ferror(stream)) ReportWriteFailure(error);
}

RtVoid RibWriter::AttributeBegin() {
  WriteText("AttributeBegin\n");
  ReportUnsavedSteps(basisSteps.AttributeBegin(), "AttributeBegin");
}
RtVoid RibWriter::AttributeEnd() {
  WriteText("AttributeEnd\n");
  basisSteps.AttributeEnd();
}

// A null declaration is written as an empty one and, like it, only interns
// the name. A declaration without a type is refused before anything is
// written, so the stream never holds a declaration the writer did not take:
// the name is only interned, and a declaration it had stays as it was. A
// null name is refused too: there is nothing to declare.
RtToken RibWriter::Declare(const char* name, const char* declaration) {
  if (name == nullptr) {
    ReportWriterError("Declare without a name\n");
    return nullptr;
  }
  const bool declares = declaration != nullptr && declaration[0] != '\0';
  const char* word;
  int length;
  if (declares && FindUnknownDeclarationWord(declaration, &word, &length)) {
    if (length == 0) {
      ReportWriterError("Declare \"%s\" \"%s\": no type\n", name, declaration);
    } else {
      ReportWriterError("Declare \"%s\" \"%s\": unknown word \"%.*s\"\n", name, declaration, length,
                        word);
    }
    return InternToken(name);
  }
  // Declared (or interned) first, so that a declaration memory could not be
  // found for is not written either.
  const RtToken token =
      declares ? ParseDeclaration(declarations_, name, declaration, nullptr, 0) : InternToken(name);
  if (token == nullptr) {
    ReportWriterError("out of memory: Declare \"%s\" not made\n", name);
    return nullptr;
  }
  WriteFormatted("Declare \"%s\" \"%s\"\n", name, declaration != nullptr ? declaration : "");
  return token;
}

namespace {

// Whether a and b hold the same text; stops at the first difference, so
// neither is read past its end.
inline bool SameText(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == '\0') return true;
  }
}

}  // namespace

const Declaration* RibWriter::FindDeclaration(RtToken token) {
  if (token == nullptr) return nullptr;
  // The slot from the address's high product bits (Fibonacci hashing):
  // tokens next to each other in memory land apart.
  const uint64_t product =
      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(token)) * 0x9E3779B97F4A7C15ULL;
  FoundToken& found = foundTokens_[product >> 60];
  static_assert(foundTokenSlots == 16, "the slot takes the product's four high bits");
  if (found.token == token && SameText(token, found.declaration->name)) return found.declaration;
  // A token with leading spaces is found under the text after them, so it
  // never compares equal above and is looked up every time.
  const Declaration* declaration = LookupDeclaration(declarations_, token);
  if (declaration != nullptr) found = FoundToken{token, declaration};
  return declaration;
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
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(record, sizeof record, format, args);
  if (length < 0) {
    ReportWriterError("archive record not written: %s\n", std::strerror(errno));
  } else if (length < archiveRecordSize) {
    WriteRecord(*this, prefix, record);
  } else {
    WriteLongRecord(*this, prefix, record, format, again);
  }
  va_end(again);
}

RtVoid RibWriter::ReadArchiveV(RtToken name, RtArchiveCallback, RtInt n, RtToken tokens[],
                               RtPointer values[]) {
  WriteListStatement("ReadArchive", StatementName(name), 0, n, tokens, values);
}

RtVoid RibWriter::ErrorHandler(RtErrorHandler handler) {
  if (const char* name = ErrorHandlerName(handler)) WriteFormatted("ErrorHandler \"%s\"\n", name);
}

}  // namespace quastor
