// RibChecker: the context behind "quastor-rib check". It writes nothing; it
// reports what a renderer would refuse or misread: blocks that are not
// balanced, requests where the RenderMan Interface does not allow them,
// primitives without positions, parameters whose values are more or fewer
// than their class counts take (a primitive's own, one value set
// elsewhere), references to nodes no Pattern, Bxdf or Shader gave before,
// and requests it has no operation for. What the parser itself
// finds (undeclared parameters, too few values by its reading) the parser
// reports. Each request costs the same whatever the depth of the blocks
// open around it. Each finding is an error (a renderer will refuse the
// stream or render it wrongly) or a warning (legal, but seldom meant).
#ifndef QUASTOR_RIBTOOL_RIB_CHECKER_H
#define QUASTOR_RIBTOOL_RIB_CHECKER_H

#include <cstdio>  // FILE: where reports go
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "parser/rib_parser.h"  // RibLocation, RawRequest
#include "ribtool/observing_context.h"
#include "ribtool/rib_references.h"
#include "symtab/basis_steps.h"
#include "symtab/declarations.h"  // ClassCounts

namespace quastor {

class RibChecker final : public ObservingContext {
 public:
  enum class Severity { error, warning };

  // Each report is one line on messages (null: none are printed, all are
  // counted): "source:line: error: request: message", or "source: byte N:
  // warning: request: message" for a binary request.
  explicit RibChecker(FILE* messages);

  // With notes on, a line "source:line: note: ..." says where an input
  // began to be checked as an archive.
  void SetNotes(bool notes) { notes_ = notes; }
  // Whether every input is checked as an archive of world-level content
  // (an object's geometry and attributes, read by ReadArchive in a world
  // block). Otherwise an input becomes one at its first primitive when that
  // comes before any WorldBegin, FrameBegin or option request.
  void SetArchives(bool always) { archivesAlways_ = always; }
  // Where the files the stream names are looked up; null (the default):
  // they are not.
  void SetReferences(RibReferences* references) { references_ = references; }

  // The parser that calls this checker, not owned: where each request
  // stands, the parameter lists as the stream gave them and the
  // declarations that type them. Set before parsing.
  void SetParser(const RibParser* parser) { parser_ = parser; }

  // Call before each input: an input named on the command line, or an
  // archive it names (worldLevel: named in a world or object block).
  void BeginInput();
  void BeginArchive(bool worldLevel);
  // For the parser's message hook: its diagnostics, each an error.
  void ParserMessage(const std::string& where, const std::string& text);

  // For the parser's unknown-request hook: reports every request but
  // "version".
  void UnknownRequest(const RawRequest& request);
  // Reports each block still open, innermost first, and forgets them; call
  // at the end of each input.
  void FinishInput();
  // Reports made so far, of each severity and in all.
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  int Findings() const { return errors_ + warnings_; }

  // The stream's Declare statements are the parser's to keep: the checker
  // types tokens by the parser's declarations alone.
  RtToken Declare(const char* name, const char* declaration) override;

  RtVoid MotionBeginV(RtInt n, RtFloat times[]) override;
  RtVoid SolidBegin(RtToken operation) override;
  RtVoid Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;
  RtObjectHandle ObjectBegin() override;
  RtObjectHandle ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) override;

  // The references: shaders, archives, textures and search paths.
  RtVoid OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid SurfaceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid DisplacementV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid AtmosphereV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid InteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid ExteriorV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtVoid ImagerV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtLightHandle LightSourceV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) override;
  RtLightHandle AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                 RtPointer values[]) override;
  RtVoid ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                      RtPointer values[]) override;
  RtVoid Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                    RtProcFreeFunc freefunc) override;
  RtVoid MakeTextureV(RtString picturename, RtString texturename, RtToken swrap, RtToken twrap,
                      RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                      RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                 RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                 RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny, RtString pz,
                                  RtString nz, RtString texturename, RtFloat fov,
                                  RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth, RtInt n,
                                  RtToken tokens[], RtPointer values[]) override;
  RtVoid MakeShadowV(RtString picturename, RtString texturename, RtInt n, RtToken tokens[],
                     RtPointer values[]) override;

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
  RtVoid VolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
  RtVoid HierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                      RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[],
                                      RtInt intargs[], RtFloat floatargs[], RtToken stringargs[],
                                      RtInt n, RtToken tokens[], RtPointer values[]) override;

  // The plugins of a path-tracing renderer: their reference parameters
  // name the outputs of nodes (Pattern, Bxdf, Shader) given before them.
  RtVoid BxdfV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
               RtPointer values[]) override;
  RtVoid PatternV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                  RtPointer values[]) override;
  RtVoid ShaderV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
  RtLightHandle LightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]) override;
  RtVoid IntegratorV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                     RtPointer values[]) override;
  RtVoid DisplayFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                        RtPointer values[]) override;
  RtVoid SampleFilterV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                       RtPointer values[]) override;
  RtVoid DisplaceV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                   RtPointer values[]) override;
  // An archive defined inline is read by its name, not looked up as a file.
  RtArchiveHandle ArchiveBeginV(RtToken name, RtInt n, RtToken tokens[],
                                RtPointer values[]) override;

 protected:
  void BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) override;

 private:
  enum class Block {
    frame,
    world,
    attribute,
    transform,
    solid,
    object,
    motion,
    archive,    // ArchiveBegin: an archive defined inline
    condition,  // IfBegin, with its ElseIf and Else branches
    resource,
    edit,
    editWorld,
    editAttribute,
  };
  static constexpr int blockKinds = static_cast<int>(Block::editAttribute) + 1;
  struct OpenBlock {
    Block block;
    RibLocation where;
    std::string source;  // where.source may not outlive its input
    RtInt motionTimes;   // motion blocks: times given, and requests so far
    int motionRequests;
    std::string motionRequest;  // the first request of a motion block
    // The innermost block other than a frame or a conditional at or
    // outside this one, as an index into open_; -1 when all are frames or
    // conditionals. innermostBlockOrFrame the same with frames.
    long innermostBlock;
    long innermostBlockOrFrame;
    std::string elseAt;  // conditionals: where their Else stands, "" before it
  };

  void Report(const RibLocation& where, const char* request, const std::string& message,
              Severity severity = Severity::error);
  void Print(const std::string& where, const char* severity, const std::string& text);
  // Whether the request stands where world-level content may: in a world
  // block, or in an archive of world-level content.
  // An inline archive's content is world-level content wherever it stands;
  // so is what the edit blocks hold.
  bool AtWorldLevel() const {
    return Inside(Block::world) || worldLevel_ || Inside(Block::archive) || Inside(Block::edit) ||
           Inside(Block::editWorld) || Inside(Block::editAttribute);
  }
  // The reference checks, each a no-op without references.
  void CheckShader(const char* request, const char* name, RtInt n, const RtToken tokens[],
                   RtPointer values[]);
  void CheckTexture(const char* request, const char* what, const char* name);
  void CheckArchive(const char* request, const char* name);
  // A handle given again by a later LightSource, AreaLightSource or
  // ObjectBegin: legal (the later one wins), seldom meant.
  void CheckHandle(const char* request, std::map<std::string, std::string>* given);
  void CheckHandle(const char* request, const std::string& handle,
                   std::map<std::string, std::string>* given);
  // Each value of a reference parameter ("handle:output") must name a node
  // given before; then handle, when given (a Pattern's, Bxdf's or
  // Shader's), names a node from here on.
  void CheckReferences(const char* request, RtInt n, const RtToken tokens[], RtPointer values[]);
  void AddNode(const char* handle);
  void CheckPlace(const char* request);
  void CheckMotion(const char* request);
  void CheckParameters(const char* request, RtInt n, const RtToken tokens[]);
  // Compares the values the stream gave each declared parameter of the
  // request (the parser's reading, Parameters()) with what counts take.
  void CheckCounts(const char* request, const ClassCounts& counts);
  void Begin(Block block);
  void End(Block block, const char* request);
  // Reports and closes every block inside the innermost one of kind block.
  void CloseInside(Block block, const char* request);
  void Branch(const char* request, bool isElse);  // ElseIf and Else
  void Pop();
  bool Inside(Block block) const { return openOf_[static_cast<int>(block)] > 0; }
  RibLocation Where() const;

  const RibParser* parser_ = nullptr;
  FILE* messages_;
  std::vector<OpenBlock> open_;
  long openOf_[blockKinds] = {};  // open blocks of each kind
  int errors_ = 0;
  int warnings_ = 0;
  bool notes_ = false;
  bool archivesAlways_ = false;
  RibReferences* references_ = nullptr;
  // The input being checked: whether it holds world-level content, and
  // whether its first primitive may still make it so.
  bool worldLevel_ = false;
  bool mayBecomeArchive_ = false;
  // The stream's light and object handles, each with the place that gave
  // it first, for one input and the archives it names.
  std::map<std::string, std::string> lightHandles_, objectHandles_;
  // For the same input: the handles of the nodes given so far, the names
  // of the archives defined inline, and the names Declare made references.
  std::unordered_set<std::string> nodeHandles_, inlineArchives_, referenceNames_;
  RtInt pendingMotionTimes_ = 0;
  BasisSteps basisSteps_;  // as the parser and the writer keep them
};

}  // namespace quastor

#endif  // QUASTOR_RIBTOOL_RIB_CHECKER_H
