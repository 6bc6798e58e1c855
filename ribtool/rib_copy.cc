#include "ribtool/rib_copy.h"

#include <string>

#include "common/rib_header.h"  // IsStreamHeader
#include "parser/rib_parser.h"
#include "ribtool/observing_context.h"
#include "ribtool/raw_request_writer.h"

namespace quastor {
namespace {

// What the parser replays into: the writer, or the printer in front of it.
// It notes whether anything of the current input has come yet, so that only
// the header line that opens an input is dropped, and it keeps the "rib"
// options of the input as requests: the output's encoding is the command
// line's, never the input's.
class CopyContext final : public ObservingContext {
 public:
  CopyContext(RibWriter& writer, IndentingContext* printer)
      : ObservingContext(printer != nullptr ? static_cast<RenderContext*>(printer) : &writer),
        writer_(writer),
        printer_(printer) {}

  void StartInput() { started_ = false; }
  // Whether nothing of this input has come yet; from now on something has.
  bool TakeStart() {
    const bool first = !started_;
    started_ = true;
    return first;
  }

  RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override {
    if (!IsRibOptionName(name)) {
      ObservingContext::OptionV(name, n, tokens, values);
      return;
    }
    started_ = true;
    if (printer_ != nullptr) printer_->Indent();
    writer_.WriteListStatement("Option", StatementName(name), 0, n, tokens, values);
  }

 protected:
  void BeforeRequest(const char*, RtInt, const RtToken[]) override { started_ = true; }

 private:
  RibWriter& writer_;
  IndentingContext* printer_;
  bool started_ = false;
};

// Whether name, written as a request, reads back as that one request: a
// letter or underscore, then printable bytes other than quotes, brackets and
// '#', and not a word that reads as a number. Names from the text of a
// stream are always so; a binary definition may name a request anything, and
// such a name written out would read back as other requests, or not at all.
bool IsWritableRequestName(const std::string& name) {
  if (name.empty() || name == "inf" || name == "nan") return false;
  const char first = name[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_')) {
    return false;
  }
  for (const char c : name) {
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '[' || c == ']' || c == '#') return false;
  }
  return true;
}

// name as a message shows it: in quotes, with every byte that is not
// printable, and the quote and backslash, as an octal escape, so that the
// input cannot break a message's line or forge another.
std::string Shown(const std::string& name) {
  std::string shown = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte >= 0x7F || c == '"' || c == '\\') {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)), '\0'};
      shown += octal;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

}  // namespace

int CopyRib(RibWriter& writer, IndentingContext* printer, const RibInput* inputs, int count,
            FILE* errors) {
  CopyContext context(writer, printer);
  RibParser parser(context);
  parser.SetErrorStream(errors);
  parser.SetSurplusValuesReported(true);
  int refused = 0;
  parser.SetUnknownRequestHook([&](const RawRequest& request) {
    context.TakeStart();
    if (request.name == "version") return;
    if (!IsWritableRequestName(request.name)) {
      ++refused;
      if (errors == nullptr) return;
      const RibLocation where = parser.Location();
      if (where.line > 0) {
        std::fprintf(errors, "%s:%ld: ", where.source, where.line);
      } else {
        std::fprintf(errors, "%s: byte %lld: ", where.source, where.offset);
      }
      std::fprintf(errors, "request name %s is not a name: request left out\n",
                   Shown(request.name).c_str());
      return;
    }
    if (printer != nullptr) printer->Indent();
    WriteRawRequest(writer, request);
  });
  parser.SetCommentHook([&](const char* type, const char* text) {
    const bool structure = type[0] == 's';
    // The writer wrote this header line itself; any other is kept.
    if (IsStreamHeader(structure, text, context.TakeStart())) return;
    if (printer != nullptr) printer->Indent();
    writer.WriteText(structure ? "##" : "# ");
    writer.WriteText(text);
    writer.WriteText("\n");
  });
  for (int i = 0; i < count; ++i) {
    context.StartInput();
    parser.ParseStream(inputs[i].file, inputs[i].name);
  }
  return parser.ErrorCount() + refused;
}

}  // namespace quastor
