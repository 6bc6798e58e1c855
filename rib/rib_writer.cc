// RibWriter's life: destinations, the header, and closing.
#include "rib/rib_writer.h"

#include <cstdio>   // fopen, popen, fclose, pclose, fputs, stderr
#include <cstdlib>  // exit
#include <cstring>  // strcmp

#include "symtab/tokens.h"

namespace quastor {

namespace {

bool IsRendererName(const char* name) {
  return std::strcmp(name, "korvel") == 0 || std::strcmp(name, "zel") == 0 ||
         std::strcmp(name, "prman") == 0;
}

}  // namespace

RibWriter::RibWriter(RtToken destinationName, ...) {
  RtToken tokens[maxParamPairs];
  RtPointer values[maxParamPairs];
  va_list args;
  va_start(args, destinationName);
  RtInt n = CollectParamList(args, tokens, values);
  va_end(args);
  Open(destinationName, n, tokens, values);
}

RibWriter::RibWriter(RtToken destinationName, RtInt n, RtToken tokens[], RtPointer values[]) {
  Open(destinationName, n, tokens, values);
}

void RibWriter::Open(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  for (RtInt i = 0; i < n; ++i) {
    if (tokens[i] == nullptr || values[i] == nullptr) continue;
    if (std::strcmp(tokens[i], "binary") == 0) {
      binaryEncoding = *static_cast<const RtInt*>(values[i]);
    } else if (std::strcmp(tokens[i], "format") == 0) {
      RtString format = *static_cast<const RtString*>(values[i]);
      binaryEncoding = format != nullptr && std::strcmp(format, "binary") == 0;
    }
  }
  echoDeclarations = 1;
  if (name != nullptr) destination = InternToken(name);

  // Text and binary streams are the same here, so renderer pipes and
  // "|command" pipes open alike.
  if (destination == nullptr) {
    stream = stdout;
  } else if (IsRendererName(destination) || destination[0] == '|') {
    if (destination[0] == '|') ++destination;
    stream = popen(destination, "w");
    if (stream == nullptr) {
      std::fprintf(stderr, "Error opening pipe to %s\n", destination);
      std::exit(1);
    }
    isPipe = 1;
  } else {
    stream = std::fopen(destination, "wb");
    if (stream == nullptr) {
      std::fputs("Error making RIB file: bad filename\n", stderr);
      std::exit(1);
    }
  }

  WriteText("##RenderMan RIB-Structure 1.0\nversion 3.03\n");
  StandardDeclarations(this);
}

RibWriter::~RibWriter() {
  if (stream == nullptr) return;
  std::fputc('\n', stream);
  if (stream != stdout) {
    if (isPipe) {
      pclose(stream);
    } else {
      std::fclose(stream);
    }
  }
  stream = nullptr;
}

}  // namespace quastor
