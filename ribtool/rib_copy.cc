#include "ribtool/rib_copy.h"

#include <cstring>  // strcmp

#include "common/rib_header.h"  // IsStreamHeader
#include "parser/rib_parser.h"
#include "ribtool/command_line.h"  // ToolRequestSizeLimit
#include "ribtool/observing_context.h"
#include "ribtool/raw_request_writer.h"

namespace quastor {
namespace {

// What the parser replays into: the writer, or the printer in front of it.
// It notes whether anything of the current input has come yet, so that only
// the header line that opens an input is dropped.
class CopyContext final : public ObservingContext {
 public:
  CopyContext(RibWriter& writer, IndentingContext* printer)
      : ObservingContext(printer != nullptr ? static_cast<RenderContext*>(printer) : &writer) {}

  void StartInput() { started_ = false; }
  // Whether nothing of this input has come yet; from now on something has.
  bool TakeStart() {
    const bool first = !started_;
    started_ = true;
    return first;
  }

 protected:
  void BeforeRequest(const char*, RtInt, const RtToken[]) override { started_ = true; }

 private:
  bool started_ = false;
};

}  // namespace

int CopyRib(RibWriter& writer, IndentingContext* printer, const RibInput* inputs, int count,
            FILE* errors) {
  CopyContext context(writer, printer);
  RibParser parser(context);
  parser.SetRequestSizeLimit(ToolRequestSizeLimit());
  parser.SetErrorStream(errors);
  parser.SetSurplusValuesReported(true);
  // The input's "rib" options are kept as they were written, whatever their
  // parameters: the output's encoding is the command line's, and the writer
  // knows no declaration of "format" or "binary".
  parser.SetRawWhen([](const char* request, const char* first) {
    return std::strcmp(request, "Option") == 0 && first != nullptr && IsRibOptionName(first);
  });
  parser.SetUnknownRequestHook([&](const RawRequest& request) {
    context.TakeStart();
    if (request.name == "version") return;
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
    if (inputs[i].file == nullptr && inputs[i].data != nullptr) {
      parser.ParseBuffer(inputs[i].data, inputs[i].size, inputs[i].name);
    } else {
      parser.ParseStream(inputs[i].file, inputs[i].name);
    }
  }
  return parser.ErrorCount();
}

}  // namespace quastor
