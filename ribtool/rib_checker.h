// RibChecker: the context behind "quastor-rib check". It writes nothing; it
// reports what a renderer would refuse or misread: blocks that are not
// balanced, requests where the RenderMan Interface does not allow them,
// primitives without positions, parameters of a primitive whose values are
// more or fewer than its class counts take, and requests it has no
// operation for. What the parser itself finds (undeclared parameters, too
// few values by its reading) the parser reports.
#ifndef QUASTOR_RIBTOOL_RIB_CHECKER_H
#define QUASTOR_RIBTOOL_RIB_CHECKER_H

#include <cstdio>  // FILE: where reports go
#include <functional>
#include <string>
#include <vector>

#include "parser/rib_parser.h"  // RibLocation, RawRequest
#include "ribtool/observing_context.h"
#include "ribtool/request_shapes.h"
#include "symtab/basis_steps.h"
#include "symtab/declarations.h"  // ClassCounts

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
  // The value counts of the input being parsed, read beside the parser from
  // the same bytes; null checks no value counts. Not owned.
  void SetShapes(RequestShapes* shapes) { shapes_ = shapes; }

  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override;
  RtVoid SolidBegin(RtToken operation) override;
  RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;

  // The primitives: each one's parameters are counted against the class
  // counts the writer works out for the same call (symtab/class_counts.h).
  RtVoid ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override;
  RtVoid CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                   RtToken tokens[], RtPointer values[]) override;
  RtVoid DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n, RtToken tokens[],
               RtPointer values[]) override;
  RtVoid HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n, RtToken tokens[],
                      RtPointer values[]) override;
  RtVoid ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                     RtToken tokens[], RtPointer values[]) override;
  RtVoid SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax, RtInt n,
                 RtToken tokens[], RtPointer values[]) override;
  RtVoid TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin, RtFloat phimax,
                RtFloat thetamax, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                         RtPointer values[]) override;
  RtVoid PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                         RtToken tokens[], RtPointer values[]) override;
  RtVoid PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[], RtInt vertices[],
                                RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap, RtInt n,
                    RtToken tokens[], RtPointer values[]) override;
  RtVoid NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax, RtInt nv,
                  RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax, RtInt n,
                  RtToken tokens[], RtPointer values[]) override;
  RtVoid CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                 RtToken tokens[], RtPointer values[]) override;
  RtVoid PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[], RtInt vertices[],
                          RtInt ntags, RtToken tags[], RtInt nargs[], RtInt intargs[],
                          RtFloat floatargs[], RtInt n, RtToken tokens[],
                          RtPointer values[]) override;
  RtVoid BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[], RtInt nstr,
                 RtToken str[], RtInt n, RtToken tokens[], RtPointer values[]) override;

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
  // Compares the values the stream gave each parameter of the request with
  // what counts take; the parameter list begins at the first string
  // argument from fixed on.
  void CheckCounts(const char* request, const ClassCounts& counts, size_t fixed);
  void Begin(Block block);
  void End(Block block, const char* request);
  bool Inside(Block block) const;

  std::function<RibLocation()> where_;
  FILE* messages_;
  std::vector<OpenBlock> open_;
  int findings_ = 0;
  RtInt pendingMotionTimes_ = 0;
  RequestShapes* shapes_ = nullptr;
  BasisSteps basisSteps_;  // as the parser and the writer keep them
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RIB_CHECKER_H
