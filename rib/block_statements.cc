// Frame, world and attribute blocks, Declare, archive records, ReadArchive
// and ErrorHandler.
#include <cerrno>   // errno, EPIPE: a failed flush
#include <cstdarg>  // va_list, va_copy: archive records
#include <cstdint>  // uint64_t, uintptr_t: the slots of the found tokens
#include <cstdio>   // vsnprintf
#include <cstdlib>  // malloc, free: a long archive record
#include <cstring>  // strcmp, strchr, memchr, strerror

#include "rib/diagnostics.h"
#include "rib/piecewise_format.h"
#include "rib/plain_text.h"
#include "rib/rib_writer.h"
#include "symtab/declarations.h"
#include "symtab/standard_names.h"  // ErrorHandlerName
#include "symtab/tokens.h"

namespace quastor {
namespace {

// Most records fit here; longer ones are formatted a second time, straight
// into the stream.
constexpr int archiveRecordSize = 10000;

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
    writer.WriteText(line, static_cast<size_t>(newline - line) + 1);
    writer.WriteText(prefix);
    line = newline + 1;
  }
  writer.WriteText("\n");
}

// The pieces of a record formatted piece by piece: the prefix again after
// every newline.
struct PrefixedLines {
  RibWriter& writer;
  const char* prefix;
};

void PutPrefixedLines(void* context, const char* data, size_t size) {
  const PrefixedLines& lines = *static_cast<const PrefixedLines*>(context);
  if (lines.prefix == nullptr) {
    lines.writer.WriteText(data, size);
    return;
  }
  const char* end = data + size;
  for (const char* line = data; line < end;) {
    const void* found = std::memchr(line, '\n', static_cast<size_t>(end - line));
    if (found == nullptr) {
      lines.writer.WriteText(line, static_cast<size_t>(end - line));
      break;
    }
    const char* next = static_cast<const char*>(found) + 1;
    lines.writer.WriteText(line, static_cast<size_t>(next - line));
    lines.writer.WriteText(lines.prefix);
    line = next;
  }
}

// A record too long for the fixed buffer is formatted a second time, into
// storage of its length, or, without memory for it, conversion by
// conversion straight into the output, so that however long, it needs no
// storage of its size. A record that cannot be formatted that way either
// (positional arguments) is reported as not written whole.
void WriteLongRecord(RibWriter& writer, const char* prefix, int length, const char* format,
                     va_list args) __attribute__((format(printf, 4, 0)));
void WriteLongRecord(RibWriter& writer, const char* prefix, int length, const char* format,
                     va_list args) {
  const size_t size = static_cast<size_t>(length) + 1;
  char* whole = static_cast<char*>(std::malloc(size));
  if (whole == nullptr) {
    PrefixedLines lines{writer, prefix};
    if (prefix != nullptr) writer.WriteText(prefix);
    if (FormatInPieces(format, args, PutPrefixedLines, &lines) < 0) {
      ReportWriterError("archive record not written whole: %s\n", std::strerror(errno));
    }
    if (prefix != nullptr) writer.WriteText("\n");
    return;
  }
  if (std::vsnprintf(whole, size, format, args) < 0) {
    ReportWriterError("archive record not written whole: %s\n", std::strerror(errno));
  } else if (prefix == nullptr) {
    writer.WriteText(whole, static_cast<size_t>(length));
  } else {
    WriteRecord(writer, prefix, whole);
  }
  std::free(whole);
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
  if (error != 0) ReportWriteFailure(error);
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
  // A declaration changed in place has other values per element set than
  // those kept with the tokens found for it.
  for (FoundToken& found : foundTokens_) found = FoundToken{};
  if (token == nullptr) {
    ReportWriterError("out of memory: Declare \"%s\" not made\n", name);
    return nullptr;
  }
  WriteFormatted("Declare \"%s\" \"%s\"\n", name, declaration != nullptr ? declaration : "");
  return token;
}

const Declaration* RibWriter::FindDeclaration(RtToken token) {
  return FindParameter(token).declaration;
}

RibWriter::FoundParameter RibWriter::LookUpParameter(RtToken token) {
  if (token == nullptr) return FoundParameter{nullptr, -1, 0};
  // A token with leading spaces is found under the text after them, so it
  // never compares equal in FindParameter and is looked up every time.
  const Declaration* declaration = LookupDeclaration(declarations_, token);
  const size_t run = PlainLength(token);
  const bool plain = token[run] == '\0' && run <= static_cast<size_t>(INT32_MAX);
  const FoundParameter found{declaration, plain ? static_cast<int>(run) : -1,
                             declaration != nullptr ? ValueCount(*declaration, ClassCounts{}) : 0};
  if (declaration != nullptr) {
    foundTokens_[FoundTokenSlot(token)] = FoundToken{token, declaration, plain, found.setValues};
  }
  return found;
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
    WriteLongRecord(*this, prefix, length, format, again);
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
