// IndentingContext: the context behind "quastor-rib print". It hands every
// operation on to a RibWriter, first writing spaces for the depth of the
// blocks (frame, world, attribute, transform, solid, object, motion) open
// around it, so each nested block stands indented under its Begin. Blocks
// deeper than maxIndentLevels indent no further, so the output stays within
// a fixed number of bytes a request more than the input.
#ifndef QUASTOR_RIBTOOL_INDENTING_CONTEXT_H
#define QUASTOR_RIBTOOL_INDENTING_CONTEXT_H

#include "rib/rib_writer.h"
#include "ribtool/observing_context.h"

namespace quastor {

class IndentingContext final : public ObservingContext {
 public:
  static constexpr int maxIndentLevels = 32;

  // indent: spaces per level, 0 or more.
  IndentingContext(RibWriter& writer, int indent);

  // Writes the spaces of the current depth: for what reaches the writer
  // other than through this context (comments, raw requests).
  void Indent();

 protected:
  void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) override;

 private:
  RibWriter& writer_;
  int indent_;
  int depth_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_INDENTING_CONTEXT_H
