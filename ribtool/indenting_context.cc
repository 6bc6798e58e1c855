#include "ribtool/indenting_context.h"

#include <cstdio>   // fputc_unlocked
#include <cstring>  // strlen, strcmp

namespace quastor {
namespace {

bool EndsWith(const char* text, const char* suffix) {
  const size_t length = std::strlen(text), suffixLength = std::strlen(suffix);
  return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

}  // namespace

IndentingContext::IndentingContext(RibWriter& writer, int indent)
    : ObservingContext(&writer), writer_(writer), indent_(indent) {}

void IndentingContext::Indent() {
  const int levels = depth_ < maxIndentLevels ? depth_ : maxIndentLevels;
  for (long spaces = static_cast<long>(indent_) * levels; spaces > 0; --spaces) {
    fputc_unlocked(' ', writer_.stream);
  }
}

// Every block request of the interface ends in "Begin" or "End", and no
// other request does. An End without its Begin stays at the outer margin.
void IndentingContext::BeforeRequest(const char* request, RtInt, const RtToken[]) {
  if (std::strcmp(request, "TransformPoints") == 0) return;  // writes nothing
  if (EndsWith(request, "End") && depth_ > 0) --depth_;
  Indent();
  if (EndsWith(request, "Begin")) ++depth_;
}

}  // namespace quastor
