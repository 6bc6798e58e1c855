#include "ribtool/rib_copy.h"

#include "common/rib_header.h"  // IsStreamHeader
#include "parser/rib_parser.h"
#include "ribtool/raw_request_writer.h"

namespace quastor {

int CopyRib(RibWriter& writer, IndentingContext* printer, const RibInput* inputs, int count,
            FILE* errors) {
  RenderContext& context = printer != nullptr ? static_cast<RenderContext&>(*printer) : writer;
  RibParser parser(context);
  parser.SetErrorStream(errors);
  parser.SetUnknownRequestHook([&](const RawRequest& request) {
    if (request.name == "version") return;
    if (printer != nullptr) printer->Indent();
    WriteRawRequest(writer, request);
  });
  parser.SetCommentHook([&](const char* type, const char* text) {
    const bool structure = type[0] == 's';
    if (IsStreamHeader(structure, text, parser.Location().offset)) return;
    if (printer != nullptr) printer->Indent();
    writer.WriteText(structure ? "##" : "# ");
    writer.WriteText(text);
    writer.WriteText("\n");
  });
  for (int i = 0; i < count; ++i) parser.ParseStream(inputs[i].file, inputs[i].name);
  return parser.ErrorCount();
}

}  // namespace quastor
