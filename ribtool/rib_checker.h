// RibChecker: the context behind "quastor-rib check". It writes nothing; it
// reports what a renderer would refuse or misread: blocks that are not
// balanced, requests where the RenderMan Interface does not allow them,
// primitives without positions, and requests it has no operation for. What
// the parser itself finds (undeclared parameters, too few values) the parser
// reports.
#ifndef QUASTOR_RIBTOOL_RIB_CHECKER_H
#define QUASTOR_RIBTOOL_RIB_CHECKER_H

#include <cstdio>  // FILE: where reports go
#include <functional>
#include <string>
#include <vector>

#include "parser/rib_parser.h"  // RibLocation, RawRequest
#include "ribtool/observing_context.h"

namespace quastor {

class RibChecker final : public ObservingContext {
 public:
  // where gives the location of the request being handled (the parser's
  // Location()); each report is one line on messages:
  // "source:line: request: message", or "source: byte N: request: message"
  // for a binary request.
  RibChecker(std::function<RibLocation()> where, FILE* messages);

  // For the parser's unknown-request hook: reports every request but
  // "version".
  void UnknownRequest(const RawRequest& request);
  // Reports each block still open, innermost first, and forgets them; call
  // at the end of each input.
  void FinishInput();
  // Reports made so far.
  int Findings() const { return findings_; }

  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override;
  RtVoid SolidBegin(RtToken operation) override;

 protected:
  void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) override;

 private:
  enum class Block { frame, world, attribute, transform, solid, object, motion };
  struct OpenBlock {
    Block block;
    RibLocation where;
    std::string source;  // where.source may not outlive its input
    RtInt motionTimes;   // motion blocks: times given, and requests so far
    int motionRequests;
    std::string motionRequest;  // the first request of a motion block
  };

  void Report(const RibLocation& where, const char* request, const std::string& message);
  void CheckPlace(const char* request);
  void CheckMotion(const char* request);
  void CheckParameters(const char* request, RtInt n, const RtToken tokens[]);
  void Begin(Block block);
  void End(Block block, const char* request);
  bool Inside(Block block) const;

  std::function<RibLocation()> where_;
  FILE* messages_;
  std::vector<OpenBlock> open_;
  int findings_ = 0;
  RtInt pendingMotionTimes_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RIB_CHECKER_H
