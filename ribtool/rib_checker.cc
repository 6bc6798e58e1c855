/*
 * Checks a RIB stream while it is parsed, reporting and counting problems without stopping at
 * them. BeforeRequest does the checks that depend on a request's name and its place among the open
 * blocks, while the overrides of single requests call the base class and then check the values,
 * handles and file names they were given. The stack open_ holds the blocks not yet ended, and sets
 * of handles and names gather what the stream has defined so far, so the order of requests
 * matters. For one input the calls are BeginInput, then BeginArchive if the caller knows the
 * input's level, then the requests, then FinishInput.
 */
#include "ribtool/rib_checker.h"

#include <cstring>  // strcmp
#include <string_view>
#include <unordered_map>
#include <utility>  // move

#include "symtab/class_counts.h"  // the writer's class counts of each primitive
#include "symtab/declarations.h"  // ValueCount
#include "symtab/tokens.h"        // InternToken

namespace quastor {
namespace {

// What a request is, for where it may stand.
enum class Role {
  // Also the answer for a name that is not in the table, such as the block requests; CheckPlace
  // tells FrameBegin, WorldBegin, SolidBegin and ObjectBegin apart by name.
  other,
  option,          // before WorldBegin only
  primitive,       // in a world or object block; may move in a motion block
  fixedPrimitive,  // in a world or object block; not in a motion block
  moving,          // transforms and attributes a motion block may hold
  plugin,          // shading and light plugins: where primitives may stand
};

// Built on the first call and kept. The keys are views of string literals, so they stay valid for
// the life of the program.
const std::unordered_map<std::string_view, Role>& Roles() {
  static const std::unordered_map<std::string_view, Role> roles = {
      {"Format", Role::option},
      {"FrameAspectRatio", Role::option},
      {"ScreenWindow", Role::option},
      {"CropWindow", Role::option},
      {"Projection", Role::option},
      {"Clipping", Role::option},
      {"DepthOfField", Role::option},
      {"Shutter", Role::option},
      {"PixelVariance", Role::option},
      {"PixelSamples", Role::option},
      {"PixelFilter", Role::option},
      {"Exposure", Role::option},
      {"Quantize", Role::option},
      {"Display", Role::option},
      {"Hider", Role::option},
      {"ColorSamples", Role::option},
      {"RelativeDetail", Role::option},
      {"Option", Role::option},
      {"Imager", Role::option},
      {"Integrator", Role::option},
      {"DisplayFilter", Role::option},
      {"SampleFilter", Role::option},
      {"DisplayChannel", Role::option},
      {"Camera", Role::option},
      {"PixelSampleImager", Role::option},
      {"VolumePixelSamples", Role::option},
      {"Bxdf", Role::plugin},
      {"Pattern", Role::plugin},
      {"Light", Role::plugin},
      {"Displace", Role::plugin},
      {"Shader", Role::plugin},
      {"Polygon", Role::primitive},
      {"GeneralPolygon", Role::primitive},
      {"PointsPolygons", Role::primitive},
      {"PointsGeneralPolygons", Role::primitive},
      {"Patch", Role::primitive},
      {"PatchMesh", Role::primitive},
      {"NuPatch", Role::primitive},
      {"Sphere", Role::primitive},
      {"Cone", Role::primitive},
      {"Cylinder", Role::primitive},
      {"Hyperboloid", Role::primitive},
      {"Paraboloid", Role::primitive},
      {"Disk", Role::primitive},
      {"Torus", Role::primitive},
      {"Points", Role::primitive},
      {"Curves", Role::primitive},
      {"SubdivisionMesh", Role::primitive},
      {"Blobby", Role::primitive},
      {"Volume", Role::primitive},
      {"HierarchicalSubdivisionMesh", Role::primitive},
      {"Procedural", Role::fixedPrimitive},
      {"Procedural2", Role::fixedPrimitive},
      {"Geometry", Role::fixedPrimitive},
      {"ObjectInstance", Role::fixedPrimitive},
      {"Translate", Role::moving},
      {"Rotate", Role::moving},
      {"Scale", Role::moving},
      {"Skew", Role::moving},
      {"Perspective", Role::moving},
      {"ConcatTransform", Role::moving},
      {"Transform", Role::moving},
      {"Color", Role::moving},
      {"Opacity", Role::moving},
      {"Surface", Role::moving},
      {"Displacement", Role::moving},
      {"Atmosphere", Role::moving},
      {"Interior", Role::moving},
      {"Exterior", Role::moving},
      {"LightSource", Role::moving},
      {"AreaLightSource", Role::moving},
      {"Bound", Role::moving},
      {"Detail", Role::moving},
  };
  return roles;
}

// The request must not be null, as it is turned into a string_view for the lookup. A name the
// table lacks is not an error here: it has no rule about its place.
Role RoleOf(const char* request) {
  auto found = Roles().find(request);
  return found == Roles().end() ? Role::other : found->second;
}

// Primitives whose shape is their "P" (or "Pw", "Pz") values.
bool NeedsPositions(const char* request) {
  // Quadrics, Blobby and Volume are primitives too but are not listed, so a missing "P" is not
  // reported for them.
  static const char* const names[] = {"Polygon",
                                      "GeneralPolygon",
                                      "PointsPolygons",
                                      "PointsGeneralPolygons",
                                      "Patch",
                                      "PatchMesh",
                                      "NuPatch",
                                      "Curves",
                                      "Points",
                                      "SubdivisionMesh",
                                      "HierarchicalSubdivisionMesh"};
  for (const char* name : names) {
    if (std::strcmp(request, name) == 0) return true;
  }
  return false;
}

// The begin and end names serve twice: BeforeRequest matches requests against them, and the
// messages print them.
struct BlockNames {
  const char* begin;
  const char* end;
  const char* phrase;  // as in "not allowed in a world block"
};

// Indexed by RibChecker::Block, in its order.
const BlockNames& NamesOf(int block) {
  // A new kind of block needs its row here at the same position as in the enumeration.
  // BeforeRequest indexes this table for every value below blockKinds, and no bound is checked.
  static const BlockNames names[] = {
      {"FrameBegin", "FrameEnd", "a frame block"},
      {"WorldBegin", "WorldEnd", "a world block"},
      {"AttributeBegin", "AttributeEnd", "an attribute block"},
      {"TransformBegin", "TransformEnd", "a transform block"},
      {"SolidBegin", "SolidEnd", "a solid block"},
      {"ObjectBegin", "ObjectEnd", "an object block"},
      {"MotionBegin", "MotionEnd", "a motion block"},
      {"ArchiveBegin", "ArchiveEnd", "an archive block"},
      {"IfBegin", "IfEnd", "an IfBegin block"},
      {"ResourceBegin", "ResourceEnd", "a resource block"},
      {"EditBegin", "EditEnd", "an edit block"},
      {"EditWorldBegin", "EditWorldEnd", "an edit world block"},
      {"EditAttributeBegin", "EditAttributeEnd", "an edit attribute block"},
  };
  return names[block];
}

// Whether text holds word, bounded by spaces, "[" or its ends.
bool HasWord(std::string_view text, std::string_view word) {
  // A match inside a longer word does not end the search. In "nonreference reference" the match at
  // 3 follows an "n" and is passed over, and the one at 13 is accepted.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t after = at + word.size();
    if ((at == 0 || text[at - 1] == ' ') &&
        (after == text.size() || text[after] == ' ' || text[after] == '[')) {
      return true;
    }
  }
  return false;
}

// Whether the inline declaration of token ("reference color baseColor")
// makes it a reference: the word before its name, after its class.
bool InlineReference(std::string_view token) {
  // Cutting at the last space leaves the parameter's own name out, so "color reference", a color
  // named reference, is not taken for a reference. A token without a space has no inline
  // declaration, and the answer is false.
  const size_t name = token.find_last_of(' ');
  return name != std::string_view::npos && HasWord(token.substr(0, name), "reference");
}

// "line 12", or "byte 345" for a binary request.
std::string Place(const RibLocation& where) {
  // A line of 0 marks a location known only by its byte offset. The source is left out because
  // this text stands inside a message that already begins with one.
  return where.line > 0 ? "line " + std::to_string(where.line)
                        : "byte " + std::to_string(where.offset);
}

}  // namespace

// messages may be null: Print then writes nothing, while errors and warnings are still counted.
RibChecker::RibChecker(FILE* messages) : ObservingContext(nullptr), messages_(messages) {}

// Without a parser the location is a placeholder that PlaceText prints as "-: byte 0", so the
// checks can report in either case.
RibLocation RibChecker::Where() const {
  return parser_ != nullptr ? parser_->Location() : RibLocation{"-", 0, 0};
}

// Unlike the other overrides, this one does not call the base class's version, so it runs the
// common checks itself, with an empty parameter list.
RtToken RibChecker::Declare(const char* name, const char* declaration) {
  BeforeRequest("Declare", 0, nullptr);
  if (name != nullptr) {
    if (declaration != nullptr && HasWord(declaration, "reference")) {
      referenceNames_.insert(name);
    } else {
      // The latest declaration counts: declaring a name again without the word "reference", or
      // with a null declaration, makes it an ordinary parameter again.
      referenceNames_.erase(name);
    }
  }
  return InternToken(name);
}

namespace {

// "source:line", or "source: byte N" for a binary request.
std::string PlaceText(const RibLocation& where) {
  // A null source is shown as "-", since a std::string must not be built from a null pointer.
  const std::string source = where.source != nullptr ? where.source : "-";
  return where.line > 0 ? source + ":" + std::to_string(where.line)
                        : source + ": byte " + std::to_string(where.offset);
}

}  // namespace

void RibChecker::Print(const std::string& where, const char* severity, const std::string& text) {
  if (messages_ == nullptr) return;
  fprintf(messages_, "%s: %s: %s\n", where.c_str(), severity, text.c_str());
}

void RibChecker::Report(const RibLocation& where, const char* request, const std::string& message,
                        Severity severity) {
  // The conditional picks the counter itself, so the increment lands on errors_ or warnings_.
  // Counting comes before printing, so the totals do not depend on there being a stream for
  // messages.
  ++(severity == Severity::error ? errors_ : warnings_);
  Print(PlaceText(where), severity == Severity::error ? "error" : "warning",
        std::string(request) + ": " + message);
}

// The place comes as finished text, so it goes straight to Print, and whatever the parser says
// through here counts as an error.
void RibChecker::ParserMessage(const std::string& where, const std::string& text) {
  ++errors_;
  Print(where, "error", text);
}

// Clears what one input defined, so that a handle or a declaration does not carry over into the
// next. The totals of errors and warnings are left to add up over several inputs. Open blocks are
// not touched here; FinishInput of the input before has emptied them.
void RibChecker::BeginInput() {
  // With archivesAlways_ set, the input counts as world-level content from its first request, and
  // there is nothing left to guess; otherwise CheckPlace may still decide so at the first
  // primitive or plugin.
  worldLevel_ = archivesAlways_;
  mayBecomeArchive_ = !archivesAlways_;
  lightHandles_.clear();
  objectHandles_.clear();
  nodeHandles_.clear();
  inlineArchives_.clear();
  referenceNames_.clear();
}

// Call this after BeginInput, which would overwrite both fields. The caller states the level, so
// CheckPlace must no longer infer it from the first primitive.
void RibChecker::BeginArchive(bool worldLevel) {
  worldLevel_ = worldLevel;
  mayBecomeArchive_ = false;
}

void RibChecker::UnknownRequest(const RawRequest& request) {
  // The version statement that heads many RIB streams arrives here as well and is not a mistake.
  if (request.name == "version") return;
  Report(Where(), request.name.c_str(), "unknown request");
}

// Closes what the input left open, innermost first, with one error for each block, placed where
// the block began and not at the end of the input.
void RibChecker::FinishInput() {
  while (!open_.empty()) {
    OpenBlock& block = open_.back();
    // The source pointer is aimed at the block's own copy of the name, made in Begin. This waits
    // until the moment of printing because a short string keeps its characters inside itself, so a
    // pointer taken earlier would dangle once open_ grew and moved its elements.
    block.where.source = block.source.c_str();
    Report(block.where, NamesOf(static_cast<int>(block.block)).begin, "not ended");
    // Comes after the report, since block refers to the element that is removed here.
    Pop();
  }
}

RtVoid RibChecker::MotionBeginV(RtInt n, RtFloat times[]) {
  // Stored before the base class is called, the reverse of the order in the other overrides,
  // because Begin copies this number into the motion block it opens.
  pendingMotionTimes_ = n;
  ObservingContext::MotionBeginV(n, times);
}

RtVoid RibChecker::SolidBegin(RtToken operation) {
  ObservingContext::SolidBegin(operation);
  static const char* const operations[] = {"primitive", "union", "intersection", "difference"};
  for (const char* known : operations) {
    // A null operation matches nothing and is reported as the empty name "".
    if (operation != nullptr && std::strcmp(operation, known) == 0) return;
  }
  Report(Where(), "SolidBegin",
         std::string("unknown solid operation \"") + (operation ? operation : "") + "\"");
}

// The checks run before the stack changes, so a request is judged by the blocks around it:
// WorldBegin is not found to be inside its own world, and MotionBegin does not count as a request
// of its own motion block.
void RibChecker::BeforeRequest(const char* request, RtInt n, const RtToken tokens[]) {
  // Looks at the innermost block alone, so requests inside a block nested in the motion block are
  // not counted among its requests. MotionEnd is exempt because it closes the block and is not one
  // of its samples.
  if (!open_.empty() && open_.back().block == Block::motion &&
      std::strcmp(request, "MotionEnd") != 0) {
    CheckMotion(request);
  }
  CheckPlace(request);
  CheckParameters(request, n, tokens);
  // Each primitive's operation below counts its list by the primitive's own
  // class counts; the list of any other request holds one value set.
  if (RoleOf(request) != Role::primitive) CheckCounts(request, ClassCounts());

  // The begin and end names are all different, so a request opens or closes at most one block
  // here.
  for (int block = 0; block < blockKinds; ++block) {
    if (std::strcmp(request, NamesOf(block).begin) == 0) Begin(static_cast<Block>(block));
    if (std::strcmp(request, NamesOf(block).end) == 0) End(static_cast<Block>(block), request);
  }
  // ElseIf and Else are absent from the table of block names because they neither open nor close
  // the conditional; they only end what the branch before them left open.
  if (std::strcmp(request, "ElseIf") == 0) Branch(request, false);
  if (std::strcmp(request, "Else") == 0) Branch(request, true);
  // basisSteps_ hears of requests by name here, gets its steps from Basis, and is read by
  // PatchMeshV and CurvesV.
  basisSteps_.FollowRequest(request);
}

// A motion block holds one request per time, all the same request, each a
// transform, a primitive or an attribute that can change over time. A request
// that may not move still counts as one of the block's requests.
void RibChecker::CheckMotion(const char* request) {
  // The caller has made sure that a motion block is innermost, so back() exists and is that block.
  OpenBlock& motion = open_.back();
  const Role role = RoleOf(request);
  ++motion.motionRequests;
  if (role != Role::moving && role != Role::primitive) {
    Report(Where(), request, "not allowed in a motion block");
    return;
  }
  // The first request that may move sets the name the rest must repeat; a refused one has returned
  // above and does not set it. With two times and the requests Translate and Rotate, Rotate is
  // reported as different, but the count is still 2, so MotionEnd adds no second error.
  if (motion.motionRequest.empty()) {
    motion.motionRequest = request;
  } else if (motion.motionRequest != request) {
    Report(Where(), request, "differs from the motion block's " + motion.motionRequest);
  }
}

// Works in two stages: it first settles whether the input is an archive of world-level content,
// then goes through one chain of tests that reports at most one problem per request. The stages
// cannot be swapped, as the chain reads the worldLevel_ the first stage may have just set.
void RibChecker::CheckPlace(const char* request) {
  const Role role = RoleOf(request);
  const bool frameOrWorld =
      std::strcmp(request, "FrameBegin") == 0 || std::strcmp(request, "WorldBegin") == 0;
  // What only a whole scene holds settles that an input is not an archive.
  if (role == Role::option || frameOrWorld) mayBecomeArchive_ = false;
  // SolidBegin has no role in the table, yet it may stand just where a primitive may, so it is
  // treated as one here. CheckMotion goes by the role and refuses it.
  const bool primitive = role == Role::primitive || role == Role::fixedPrimitive ||
                         std::strcmp(request, "SolidBegin") == 0;
  const bool plugin = role == Role::plugin;
  // A primitive or plugin outside any world or object, with nothing before it that marks a whole
  // scene, is taken as a sign that the input is an archive. Setting worldLevel_ now lets the chain
  // below judge this very request by the archive rules.
  if ((primitive || plugin) && !AtWorldLevel() && !Inside(Block::object) && mayBecomeArchive_) {
    worldLevel_ = true;
    // A note is printed directly and not through Report, so it adds to neither total.
    if (notes_ && messages_ != nullptr) {
      Print(PlaceText(Where()), "note",
            std::string(request) + ": checked as an archive from here on: " +
                (plugin ? "a shading or light plugin" : "a primitive") +
                " before any WorldBegin, FrameBegin or option");
    }
  }
  // A primitive of an object block or of an inline archive settles
  // nothing: an archive may define objects before it instances them.
  if ((primitive || plugin) && !Inside(Block::object) && !Inside(Block::archive)) {
    // Once this is false the guess is closed for the rest of the input. After ObjectBegin, Sphere,
    // ObjectEnd it is still open, so a Sphere that follows can make the input an archive.
    mayBecomeArchive_ = false;
  }
  // The three tests for options run from the nearest cause to the widest, so an option in a world
  // block is blamed on that block even when the input as a whole is world-level content.
  if (role == Role::option && Inside(Block::world)) {
    Report(Where(), request, "an option, not allowed in a world block");
  } else if (role == Role::option && Inside(Block::archive)) {
    Report(Where(), request, "an option, not allowed in an archive block");
  } else if (role == Role::option && worldLevel_) {
    Report(Where(), request, "an option, not allowed in an archive of world-level content");
  } else if (primitive && !AtWorldLevel() && !Inside(Block::object)) {
    Report(Where(), request, "a primitive, not allowed outside a world block");
  } else if (plugin && !AtWorldLevel() && !Inside(Block::object)) {
    Report(Where(), request, "a shading or light plugin, not allowed outside a world block");
  } else if (frameOrWorld && worldLevel_ && open_.empty()) {
    // Applies at the outermost level; within an open block the tests below can name the block that
    // forbids it.
    Report(Where(), request, "not allowed in an archive of world-level content");
  } else if (std::strcmp(request, "FrameBegin") == 0 && !open_.empty() &&
             open_.back().innermostBlockOrFrame >= 0) {
    // The stored number is an index into open_, with -1 for none. FrameBegin asks for the nearest
    // block or frame, since frames do not nest.
    const Block inner = open_[static_cast<size_t>(open_.back().innermostBlockOrFrame)].block;
    Report(Where(), request,
           std::string("not allowed in ") + NamesOf(static_cast<int>(inner)).phrase);
  } else if (std::strcmp(request, "WorldBegin") == 0 && !open_.empty() &&
             open_.back().innermostBlock >= 0) {
    // WorldBegin uses the index that passes over frames, because a world may stand in a frame.
    const Block inner = open_[static_cast<size_t>(open_.back().innermostBlock)].block;
    Report(Where(), request,
           std::string("not allowed in ") + NamesOf(static_cast<int>(inner)).phrase);
  } else if (std::strcmp(request, "ObjectBegin") == 0 && Inside(Block::object)) {
    Report(Where(), request, "not allowed in an object block");
  }
}

// The parser leaves undeclared parameters out (and says so); what reaches
// here is declared.
void RibChecker::CheckParameters(const char* request, RtInt n, const RtToken tokens[]) {
  // One position parameter is enough, so the loop returns at the first it finds and the report is
  // reached when none was given.
  if (!NeedsPositions(request)) return;
  for (RtInt i = 0; i < n; ++i) {
    const Declaration* declaration =
        tokens[i] != nullptr && parser_ != nullptr ? parser_->Lookup(tokens[i]) : nullptr;
    if (declaration == nullptr) continue;
    // The name comes from the declaration and not from the token, since a token may carry an
    // inline declaration, as "vertex point P" does.
    const char* name = declaration->token;
    if (std::strcmp(name, "P") == 0 || std::strcmp(name, "Pw") == 0 ||
        std::strcmp(name, "Pz") == 0) {
      return;
    }
  }
  Report(Where(), request, "no \"P\" or \"Pw\" parameter: the primitive has no positions");
}

// A conditional is not a block for what may stand in it: either branch
// may open a frame or a world, as the stream would without it.
void RibChecker::Begin(Block block) {
  RibLocation where = Where();
  // The index the new block will have once it is pushed.
  const long here = static_cast<long>(open_.size());
  const long outside = open_.empty() ? -1 : open_.back().innermostBlock;
  const long outsideOrFrame = open_.empty() ? -1 : open_.back().innermostBlockOrFrame;
  const bool transparent = block == Block::condition;
  // Each block carries the answers CheckPlace needs, so no search of the stack is made there.
  // After FrameBegin and IfBegin the conditional holds -1 as its innermost block and 0, the frame,
  // as its innermost block or frame: a WorldBegin there is accepted and a FrameBegin is refused.
  const long innermost = block == Block::frame || transparent ? outside : here;
  const long innermostOrFrame = transparent ? outsideOrFrame : here;
  // The source name is copied because the block may be reported long after this request, when
  // FinishInput finds it still open.
  OpenBlock open{block,
                 where,
                 where.source ? where.source : "-",
                 0,
                 0,
                 std::string(),
                 innermost,
                 innermostOrFrame,
                 std::string()};
  // Other kinds of block keep 0 here, which End does not look at.
  if (block == Block::motion) open.motionTimes = pendingMotionTimes_;
  open_.push_back(std::move(open));
  // Kept in step with open_: each push here adds one for its kind, and Pop takes one away.
  ++openOf_[static_cast<int>(block)];
}

// The stack must not be empty. The kind is read before the element goes, as the count to lower
// depends on it.
void RibChecker::Pop() {
  --openOf_[static_cast<int>(open_.back().block)];
  open_.pop_back();
}

// Every block passed over on the way to the one ended is closed with it, so
// the search costs no more than the blocks it closes.
void RibChecker::End(Block block, const char* request) {
  // An end without its beginning is reported and leaves the stack as it was. The test also guards
  // CloseInside, whose loop stops at a block of this kind and would run past the bottom of the
  // stack if there were none.
  if (!Inside(block)) {
    Report(Where(), request,
           std::string("no ") + NamesOf(static_cast<int>(block)).begin + " to end");
    return;
  }
  CloseInside(block, request);
  const OpenBlock& ended = open_.back();
  // CloseInside has left the wanted block on top, so ended is the block this request closes. Three
  // requests for two times are reported, and so are too few.
  if (block == Block::motion && ended.motionRequests != ended.motionTimes) {
    Report(Where(), request,
           "the motion block holds " + std::to_string(ended.motionRequests) + " requests for " +
               std::to_string(ended.motionTimes) + " times");
  }
  // The reports above read the block through a reference, so it is removed last.
  Pop();
}

// Leaves the wanted block itself open and on top, for End to remove or Branch to go on with. For
// WorldBegin, AttributeBegin, WorldEnd it reports the AttributeBegin as not ended and pops it. A
// block of the wanted kind must be open.
void RibChecker::CloseInside(Block block, const char* request) {
  while (open_.back().block != block) {
    const OpenBlock& inner = open_.back();
    // The report is placed at the request that forced the closing; Place adds where the inner
    // block began and reads only its line or offset, so the stored source name is not needed.
    Report(Where(), request,
           std::string(NamesOf(static_cast<int>(inner.block)).begin) + " of " + Place(inner.where) +
               " not ended");
    Pop();
  }
}

// A branch ends what the one before it opened; an Else comes once, last.
void RibChecker::Branch(const char* request, bool isElse) {
  if (!Inside(Block::condition)) {
    Report(Where(), request, "not allowed outside an IfBegin block");
    return;
  }
  // Without this, a block opened in one branch would seem to enclose the next branch.
  CloseInside(Block::condition, request);
  OpenBlock& condition = open_.back();
  // elseAt is both flag and text: Place does not return an empty string, so a non-empty value
  // means that an Else has been seen. A second Else and an ElseIf after the Else get messages of
  // their own, and the place of the first Else is kept.
  if (!condition.elseAt.empty()) {
    Report(Where(), request,
           isElse ? "the IfBegin block of " + Place(condition.where) + " has its Else at " +
                        condition.elseAt + " already"
                  : "after the Else of " + condition.elseAt + ", in the IfBegin block of " +
                        Place(condition.where));
  } else if (isElse) {
    condition.elseAt = Place(Where());
  }
}

RtVoid RibChecker::Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) {
  ObservingContext::Basis(ubasis, ustep, vbasis, vstep);
  // The steps decide how many values cubic patch meshes and curves need, so a change here alters
  // the counts expected of the PatchMesh and Curves requests that follow.
  basisSteps_.Set(ustep, vstep);
}

// The parser has paired each token with its values (a token of a type
// without values, mpoint, may stand bare) and reported the undeclared ones.
void RibChecker::CheckCounts(const char* request, const ClassCounts& counts) {
  // The number of values the stream gave is known to the parser alone; the pointers an operation
  // receives do not carry it.
  if (parser_ == nullptr) return;
  for (const RibParameter& parameter : parser_->Parameters()) {
    if (parameter.declaration == nullptr) continue;
    const long long needed = ValueCount(*parameter.declaration, counts);
    const long long given = static_cast<long long>(parameter.values);
    // Surplus values are reported as well as missing ones, and each parameter on its own, so one
    // bad count does not hide another.
    if (given != needed) {
      Report(Where(), request,
             "parameter \"" + std::string(parameter.token) + "\" holds " + std::to_string(given) +
                 " value" + (given == 1 ? "" : "s") + " where its class counts take " +
                 std::to_string(needed));
    }
  }
}

// The seven quadrics follow one pattern: pass the request on, then check the list against class
// counts that are the same for all of them, as nothing in their arguments changes how many values
// a class takes.
RtVoid RibChecker::ConeV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n,
                         RtToken tokens[], RtPointer values[]) {
  ObservingContext::ConeV(height, radius, thetamax, n, tokens, values);
  CheckCounts("Cone", QuadricClassCounts());
}

RtVoid RibChecker::CylinderV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                             RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::CylinderV(radius, zmin, zmax, thetamax, n, tokens, values);
  CheckCounts("Cylinder", QuadricClassCounts());
}

RtVoid RibChecker::DiskV(RtFloat height, RtFloat radius, RtFloat thetamax, RtInt n,
                         RtToken tokens[], RtPointer values[]) {
  ObservingContext::DiskV(height, radius, thetamax, n, tokens, values);
  CheckCounts("Disk", QuadricClassCounts());
}

RtVoid RibChecker::HyperboloidV(RtPoint point1, RtPoint point2, RtFloat thetamax, RtInt n,
                                RtToken tokens[], RtPointer values[]) {
  ObservingContext::HyperboloidV(point1, point2, thetamax, n, tokens, values);
  CheckCounts("Hyperboloid", QuadricClassCounts());
}

RtVoid RibChecker::ParaboloidV(RtFloat rmax, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                               RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::ParaboloidV(rmax, zmin, zmax, thetamax, n, tokens, values);
  CheckCounts("Paraboloid", QuadricClassCounts());
}

RtVoid RibChecker::SphereV(RtFloat radius, RtFloat zmin, RtFloat zmax, RtFloat thetamax,
                           RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::SphereV(radius, zmin, zmax, thetamax, n, tokens, values);
  CheckCounts("Sphere", QuadricClassCounts());
}

RtVoid RibChecker::TorusV(RtFloat majorradius, RtFloat minorradius, RtFloat phimin,
                          RtFloat phimax, RtFloat thetamax, RtInt n, RtToken tokens[],
                          RtPointer values[]) {
  ObservingContext::TorusV(majorradius, minorradius, phimin, phimax, thetamax, n, tokens, values);
  CheckCounts("Torus", QuadricClassCounts());
}

// From here on the class counts depend on the primitive's own arguments, so each override computes
// them from what the stream gave.
RtVoid RibChecker::PolygonV(RtInt nvertices, RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::PolygonV(nvertices, n, tokens, values);
  CheckCounts("Polygon", PolygonClassCounts(nvertices));
}

RtVoid RibChecker::GeneralPolygonV(RtInt nloops, RtInt nvertices[], RtInt n, RtToken tokens[],
                                   RtPointer values[]) {
  ObservingContext::GeneralPolygonV(nloops, nvertices, n, tokens, values);
  CheckCounts("GeneralPolygon", GeneralPolygonClassCounts(nloops, nvertices));
}

// The indices are passed along with the face sizes because the highest one decides how many vertex
// values are needed: indices 0 to 7 take 8 of them.
RtVoid RibChecker::PointsPolygonsV(RtInt npolys, RtInt nvertices[], RtInt vertices[], RtInt n,
                                   RtToken tokens[], RtPointer values[]) {
  ObservingContext::PointsPolygonsV(npolys, nvertices, vertices, n, tokens, values);
  CheckCounts("PointsPolygons", PointsPolygonsClassCounts(npolys, nvertices, vertices));
}

RtVoid RibChecker::PointsGeneralPolygonsV(RtInt npolys, RtInt nloops[], RtInt nvertices[],
                                          RtInt vertices[], RtInt n, RtToken tokens[],
                                          RtPointer values[]) {
  ObservingContext::PointsGeneralPolygonsV(npolys, nloops, nvertices, vertices, n, tokens, values);
  CheckCounts("PointsGeneralPolygons",
              PointsGeneralPolygonsClassCounts(npolys, nloops, nvertices, vertices));
}

// The type matters because a bilinear patch has 4 control points and a bicubic one 16.
RtVoid RibChecker::PatchV(RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::PatchV(type, n, tokens, values);
  CheckCounts("Patch", PatchClassCounts(type));
}

RtVoid RibChecker::PatchMeshV(RtToken type, RtInt nu, RtToken uwrap, RtInt nv, RtToken vwrap,
                              RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::PatchMeshV(type, nu, uwrap, nv, vwrap, n, tokens, values);
  ClassCounts counts;
  // Whether the mesh can be divided into patches depends on the type, the sizes, the wrapping and
  // the current basis steps. When no counts come out there is nothing to compare with, so the
  // parameter list is left unchecked.
  if (PatchMeshClassCounts(type, nu, uwrap, nv, vwrap, basisSteps_.U(), basisSteps_.V(), &counts) ==
      CountStatus::counted) {
    CheckCounts("PatchMesh", counts);
  }
}

RtVoid RibChecker::NuPatchV(RtInt nu, RtInt uorder, RtFloat uknot[], RtFloat umin, RtFloat umax,
                            RtInt nv, RtInt vorder, RtFloat vknot[], RtFloat vmin, RtFloat vmax,
                            RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::NuPatchV(nu, uorder, uknot, umin, umax, nv, vorder, vknot, vmin, vmax, n,
                             tokens, values);
  // The knots and the parameter ranges do not affect how many values are needed; the sizes and
  // orders do.
  CheckCounts("NuPatch", NuPatchClassCounts(nu, uorder, nv, vorder));
}

RtVoid RibChecker::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n,
                           RtToken tokens[], RtPointer values[]) {
  ObservingContext::CurvesV(type, ncurves, nvertices, wrap, n, tokens, values);
  ClassCounts counts;
  // Curves run along v, so the v step alone is used. As with PatchMesh, the list is compared only
  // when the counts could be worked out.
  if (CurvesClassCounts(type, ncurves, nvertices, wrap, basisSteps_.V(), &counts) ==
      CountStatus::counted) {
    CheckCounts("Curves", counts);
  }
}

RtVoid RibChecker::PointsV(RtInt npoints, RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::PointsV(npoints, n, tokens, values);
  CheckCounts("Points", PointsClassCounts(npoints));
}

RtVoid RibChecker::SubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                    RtInt vertices[], RtInt ntags, RtToken tags[], RtInt nargs[],
                                    RtInt intargs[], RtFloat floatargs[], RtInt n,
                                    RtToken tokens[], RtPointer values[]) {
  ObservingContext::SubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags, nargs,
                                     intargs, floatargs, n, tokens, values);
  // Tags and their arguments are left out: they refine the surface but do not change how many
  // values a class takes.
  CheckCounts("SubdivisionMesh", SubdivisionMeshClassCounts(nfaces, nvertices, vertices));
}

RtVoid RibChecker::BlobbyV(RtInt nleaf, RtInt ncode, RtInt code[], RtInt nflt, RtFloat flt[],
                           RtInt nstr, RtToken str[], RtInt n, RtToken tokens[],
                           RtPointer values[]) {
  ObservingContext::BlobbyV(nleaf, ncode, code, nflt, flt, nstr, str, n, tokens, values);
  // The number of leaves alone fixes the counts, so the code, float and string arrays are not
  // consulted.
  CheckCounts("Blobby", BlobbyClassCounts(nleaf));
}

RtVoid RibChecker::VolumeV(RtToken type, RtBound bound, RtInt dimensions[3], RtInt n,
                           RtToken tokens[], RtPointer values[]) {
  ObservingContext::VolumeV(type, bound, dimensions, n, tokens, values);
  CheckCounts("Volume", VolumeClassCounts(dimensions));
}

RtVoid RibChecker::HierarchicalSubdivisionMeshV(RtToken scheme, RtInt nfaces, RtInt nvertices[],
                                                RtInt vertices[], RtInt ntags, RtToken tags[],
                                                RtInt nargs[], RtInt intargs[], RtFloat floatargs[],
                                                RtToken stringargs[], RtInt n, RtToken tokens[],
                                                RtPointer values[]) {
  ObservingContext::HierarchicalSubdivisionMeshV(scheme, nfaces, nvertices, vertices, ntags, tags,
                                                 nargs, intargs, floatargs, stringargs, n, tokens,
                                                 values);
  // Uses the same counts as SubdivisionMesh, since the faces and indices have the same meaning;
  // only the tag arguments differ between the two requests.
  CheckCounts("HierarchicalSubdivisionMesh",
              SubdivisionMeshClassCounts(nfaces, nvertices, vertices));
}

// Handles are compared as the stream gives them: a number ("#1") or a name.
void RibChecker::CheckHandle(const char* request, std::map<std::string, std::string>* given) {
  // The handle is taken from the parser as the stream wrote it, not from the value the operation
  // returned, so the message can show what the user typed.
  if (parser_ == nullptr) return;
  CheckHandle(request, parser_->StreamHandle(), given);
}

void RibChecker::CheckHandle(const char* request, const std::string& handle,
                             std::map<std::string, std::string>* given) {
  // An empty handle means that the request gave none, so there is nothing to repeat.
  if (handle.empty()) return;
  const std::string place = PlaceText(Where());
  // emplace does not overwrite, so the map keeps the first place: a third use of a handle is also
  // reported against the first and not the second.
  auto first = given->emplace(handle, place);
  if (first.second) return;
  // Shown as in the stream: "#1" becomes 1, and a name gets its quotes back.
  const std::string shown = handle[0] == '#' ? handle.substr(1) : "\"" + handle + "\"";
  Report(Where(), request,
         "handle " + shown + " given again (first at " + first.first->second +
             "): the later one replaces it",
         Severity::warning);
}

// The parser hands an object's handle on through ObjectBeginV's list; a
// caller of its own may use either form.
RtObjectHandle RibChecker::ObjectBegin() {
  // Both forms of ObjectBegin share one map and one name in messages, so a handle repeated across
  // the two is still noticed.
  RtObjectHandle handle = ObservingContext::ObjectBegin();
  CheckHandle("ObjectBegin", &objectHandles_);
  return handle;
}

RtObjectHandle RibChecker::ObjectBeginV(RtInt n, RtToken tokens[], RtPointer values[]) {
  RtObjectHandle handle = ObservingContext::ObjectBeginV(n, tokens, values);
  CheckHandle("ObjectBegin", &objectHandles_);
  return handle;
}

RtVoid RibChecker::OptionV(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::OptionV(name, n, tokens, values);
  // references_ is null when files are not to be checked, and other options hold nothing to look
  // up.
  if (references_ == nullptr || name == nullptr || std::strcmp(name, "searchpath") != 0) return;
  for (RtInt i = 0; i < n; ++i) {
    const Declaration* declaration =
        tokens[i] != nullptr && parser_ != nullptr ? parser_->Lookup(tokens[i]) : nullptr;
    // The value is read as a string below, so a parameter of another type, or one that holds no
    // element, has to be passed over first.
    if (declaration == nullptr || declaration->type != typeString || declaration->count < 1) {
      continue;
    }
    const RtString value = static_cast<RtString*>(values[i])[0];
    if (value == nullptr) continue;
    // The path is set as the option is met, so lookups made for later requests come after it. The
    // entries returned are those that are not directories; each gets a warning, not an error.
    for (const std::string& stray : references_->SetSearchPath(declaration->token, value)) {
      Report(Where(), "Option",
             std::string("searchpath \"") + declaration->token + "\" names \"" + stray +
                 "\", which is not a directory",
             Severity::warning);
    }
  }
}

// Looks up the shader itself, then the textures it is given. A shader that is not found does not
// stop the second part, so both kinds of problem appear in one run.
void RibChecker::CheckShader(const char* request, const char* name, RtInt n, const RtToken tokens[],
                             RtPointer values[]) {
  if (references_ == nullptr || name == nullptr) return;
  // Standard shaders are accepted by name, without a file to find.
  if (!RibReferences::StandardShader(name) &&
      references_->Find(RibReferences::shader, name).empty()) {
    Report(Where(), request, std::string("shader \"") + name + "\" not found");
  }
  // The textures its string parameters name, as many values as the stream
  // gave each (an empty name is a texture not used).
  for (RtInt i = 0; i < n; ++i) {
    const Declaration* declaration =
        tokens[i] != nullptr && parser_ != nullptr ? parser_->Lookup(tokens[i]) : nullptr;
    // Past this test the declaration is not null, which also means that parser_ is not, as the
    // loop below needs. The type test keeps numbers from being read as string pointers.
    if (declaration == nullptr || declaration->type != typeString ||
        !RibReferences::NamesTexture(declaration->token)) {
      continue;
    }
    // Stays 0 if the parser lists no such parameter, and then no name is read.
    size_t count = 0;
    for (const RibParameter& parameter : parser_->Parameters()) {
      if (std::strcmp(parameter.token, tokens[i]) == 0) count = parameter.values;
    }
    const long long taken = ValueCount(*declaration, ClassCounts());
    // Surplus values are left to CheckCounts. A plain string parameter given three names has count
    // 3 and taken 1, so one name is looked up. A negative taken sets no limit.
    if (taken >= 0 && count > static_cast<size_t>(taken)) count = static_cast<size_t>(taken);
    const RtString* names = static_cast<RtString*>(values[i]);
    for (size_t k = 0; k < count; ++k) {
      if (names[k] != nullptr && names[k][0] != '\0') CheckTexture(request, "texture", names[k]);
    }
  }
}

// A null or empty name is accepted quietly here, so the Make requests can pass their picture names
// on untested. The word in what tells a shader's texture from a picture to be converted.
void RibChecker::CheckTexture(const char* request, const char* what, const char* name) {
  if (references_ == nullptr || name == nullptr || name[0] == '\0') return;
  if (references_->Find(RibReferences::texture, name).empty()) {
    Report(Where(), request, std::string(what) + " \"" + name + "\" not found");
  }
}

void RibChecker::CheckArchive(const char* request, const char* name) {
  // An archive defined in the stream by ArchiveBegin is not a file, so its name must not be looked
  // up as one.
  if (references_ == nullptr || name == nullptr || inlineArchives_.count(name) > 0) return;
  const std::string found = references_->Find(RibReferences::archive, name);
  if (found.empty()) {
    Report(Where(), request, std::string("archive \"") + name + "\" not found");
    return;
  }
  // The second argument is true where primitives may stand, the same condition CheckPlace uses. A
  // non-empty result is the chain of archives that leads back to itself, and it goes into the
  // message.
  const std::string cycle = references_->Reference(found, AtWorldLevel() || Inside(Block::object));
  if (!cycle.empty()) {
    Report(Where(), request, std::string("archive \"") + name + "\" reads itself: " + cycle);
  }
}

// One definition for the requests that take a shader name first and return nothing. The argument
// forms both the method's name and the name used in messages, so it has to be spelled as the
// request is.
#define QUASTOR_CHECKED_SHADER(Request)                                                        \
  RtVoid RibChecker::Request##V(RtToken name, RtInt n, RtToken tokens[], RtPointer values[]) { \
    ObservingContext::Request##V(name, n, tokens, values);                                     \
    CheckShader(#Request, name, n, tokens, values);                                            \
  }
QUASTOR_CHECKED_SHADER(Surface)
QUASTOR_CHECKED_SHADER(Displacement)
QUASTOR_CHECKED_SHADER(Atmosphere)
QUASTOR_CHECKED_SHADER(Interior)
QUASTOR_CHECKED_SHADER(Exterior)
QUASTOR_CHECKED_SHADER(Imager)
#undef QUASTOR_CHECKED_SHADER

RtLightHandle RibChecker::LightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                       RtPointer values[]) {
  // Written out because it returns a handle, which the macro above cannot do.
  RtLightHandle handle = ObservingContext::LightSourceV(name, n, tokens, values);
  CheckShader("LightSource", name, n, tokens, values);
  CheckHandle("LightSource", &lightHandles_);
  return handle;
}

RtLightHandle RibChecker::AreaLightSourceV(RtToken name, RtInt n, RtToken tokens[],
                                           RtPointer values[]) {
  RtLightHandle handle = ObservingContext::AreaLightSourceV(name, n, tokens, values);
  CheckShader("AreaLightSource", name, n, tokens, values);
  // LightSource, AreaLightSource and Light share one map of handles, so a handle repeated between
  // two of these requests is reported too.
  CheckHandle("AreaLightSource", &lightHandles_);
  return handle;
}

RtVoid RibChecker::ReadArchiveV(RtToken name, RtArchiveCallback callback, RtInt n, RtToken tokens[],
                                RtPointer values[]) {
  ObservingContext::ReadArchiveV(name, callback, n, tokens, values);
  CheckArchive("ReadArchive", name);
}

RtVoid RibChecker::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc,
                              RtProcFreeFunc freefunc) {
  ObservingContext::Procedural(data, bound, subdivfunc, freefunc);
  // Only for this subdivision function is data known to be an array of strings that begins with an
  // archive's name; for another one it may point to anything.
  if (subdivfunc == RiProcDelayedReadArchive && data != nullptr) {
    CheckArchive("Procedural", static_cast<RtString*>(data)[0]);
  }
}

RtVoid RibChecker::MakeTextureV(RtString picturename, RtString texturename, RtToken swrap,
                                RtToken twrap, RtFilterFunc filterfunc, RtFloat swidth,
                                RtFloat twidth, RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::MakeTextureV(picturename, texturename, swrap, twrap, filterfunc, swidth, twidth,
                                 n, tokens, values);
  // The picture is looked up before the output's name is handed to Made, so the request's own
  // output cannot stand in for its input. The other Make requests keep the same order.
  CheckTexture("MakeTexture", "picture", picturename);
  if (references_ != nullptr) references_->Made(texturename);
}

RtVoid RibChecker::MakeLatLongEnvironmentV(RtString picturename, RtString texturename,
                                           RtFilterFunc filterfunc, RtFloat swidth, RtFloat twidth,
                                           RtInt n, RtToken tokens[], RtPointer values[]) {
  ObservingContext::MakeLatLongEnvironmentV(picturename, texturename, filterfunc, swidth, twidth, n,
                                            tokens, values);
  CheckTexture("MakeLatLongEnvironment", "picture", picturename);
  if (references_ != nullptr) references_->Made(texturename);
}

RtVoid RibChecker::MakeCubeFaceEnvironmentV(RtString px, RtString nx, RtString py, RtString ny,
                                            RtString pz, RtString nz, RtString texturename,
                                            RtFloat fov, RtFilterFunc filterfunc, RtFloat swidth,
                                            RtFloat twidth, RtInt n, RtToken tokens[],
                                            RtPointer values[]) {
  ObservingContext::MakeCubeFaceEnvironmentV(px, nx, py, ny, pz, nz, texturename, fov, filterfunc,
                                             swidth, twidth, n, tokens, values);
  // The faces are looked up one by one, so each missing picture gets its own error.
  for (RtString face : {px, nx, py, ny, pz, nz}) {
    CheckTexture("MakeCubeFaceEnvironment", "picture", face);
  }
  if (references_ != nullptr) references_->Made(texturename);
}

RtVoid RibChecker::MakeShadowV(RtString picturename, RtString texturename, RtInt n,
                               RtToken tokens[], RtPointer values[]) {
  ObservingContext::MakeShadowV(picturename, texturename, n, tokens, values);
  CheckTexture("MakeShadow", "picture", picturename);
  if (references_ != nullptr) references_->Made(texturename);
}

// The values the stream gave each reference parameter, as many as its
// declaration takes (the parser has refused too few); a value names a node
// by the handle before its ':' (the whole value without one). An empty
// value is a connection not made.
void RibChecker::CheckReferences(const char* request, RtInt n, const RtToken tokens[],
                                 RtPointer values[]) {
  if (parser_ == nullptr) return;
  for (RtInt i = 0; i < n; ++i) {
    // A parameter is a reference either by the inline declaration in its token or by an earlier
    // Declare of its name. Null tokens are passed over before their text is read.
    if (tokens[i] == nullptr ||
        (!InlineReference(tokens[i]) && referenceNames_.count(tokens[i]) == 0)) {
      continue;
    }
    const Declaration* declaration = parser_->Lookup(tokens[i]);
    // The values are read as strings below, so a reference of any other type is left alone.
    if (declaration == nullptr || declaration->type != typeString) continue;
    size_t count = 0;
    for (const RibParameter& parameter : parser_->Parameters()) {
      if (std::strcmp(parameter.token, tokens[i]) == 0) count = parameter.values;
    }
    const long long taken = ValueCount(*declaration, ClassCounts());
    // Reading stops at what the declaration takes, even when the stream gave more. CheckCounts
    // reports the surplus.
    if (taken >= 0 && count > static_cast<size_t>(taken)) count = static_cast<size_t>(taken);
    const RtString* names = static_cast<RtString*>(values[i]);
    for (size_t k = 0; k < count; ++k) {
      if (names[k] == nullptr || names[k][0] == '\0') continue;
      const std::string_view value(names[k]);
      // "wood:resultRGB" gives the handle "wood". Without a colon, find returns npos and substr
      // keeps the whole value, so "wood" gives "wood" as well.
      const std::string handle(value.substr(0, value.find(':')));
      if (nodeHandles_.count(handle) == 0) {
        Report(Where(), request,
               "parameter \"" + std::string(tokens[i]) + "\" refers to \"" + std::string(value) +
                   "\", but no Pattern, Bxdf or Shader before it has the handle \"" + handle +
                   "\"");
      }
    }
  }
}

// Empty handles are kept out, so a value such as ":out", with nothing before its colon, cannot
// match. Using a node's handle again is not reported: the set simply holds it once.
void RibChecker::AddNode(const char* handle) {
  if (handle != nullptr && handle[0] != '\0') nodeHandles_.insert(handle);
}

// A node's own references come before its handle: none may name itself.
#define QUASTOR_CHECKED_NODE(Request)                                                    \
  RtVoid RibChecker::Request##V(RtToken name, RtToken handle, RtInt n, RtToken tokens[], \
                                RtPointer values[]) {                                    \
    ObservingContext::Request##V(name, handle, n, tokens, values);                       \
    CheckReferences(#Request, n, tokens, values);                                        \
    AddNode(handle);                                                                     \
  }
// These three kinds of node can be referred to. The requests of the next macro may hold references
// but do not add their own handles, so a value that names one of them is reported.
QUASTOR_CHECKED_NODE(Bxdf)
QUASTOR_CHECKED_NODE(Pattern)
QUASTOR_CHECKED_NODE(Shader)
#undef QUASTOR_CHECKED_NODE

#define QUASTOR_CHECKED_PLUGIN(Request)                                                  \
  RtVoid RibChecker::Request##V(RtToken name, RtToken handle, RtInt n, RtToken tokens[], \
                                RtPointer values[]) {                                    \
    ObservingContext::Request##V(name, handle, n, tokens, values);                       \
    CheckReferences(#Request, n, tokens, values);                                        \
  }
QUASTOR_CHECKED_PLUGIN(Integrator)
QUASTOR_CHECKED_PLUGIN(DisplayFilter)
QUASTOR_CHECKED_PLUGIN(SampleFilter)
QUASTOR_CHECKED_PLUGIN(Displace)
#undef QUASTOR_CHECKED_PLUGIN

// A light plugin's handle is a light's, as LightSource's is, for Illuminate.
RtLightHandle RibChecker::LightV(RtToken name, RtToken handle, RtInt n, RtToken tokens[],
                                 RtPointer values[]) {
  RtLightHandle light = ObservingContext::LightV(name, handle, n, tokens, values);
  CheckReferences("Light", n, tokens, values);
  // The handle is an argument here, so it is passed directly and not asked of the parser. The null
  // test is needed because the parameter is a std::string. The handle is not added to the nodes,
  // so a reference cannot name a light.
  if (handle != nullptr) CheckHandle("Light", handle, &lightHandles_);
  return light;
}

RtArchiveHandle RibChecker::ArchiveBeginV(RtToken name, RtInt n, RtToken tokens[],
                                          RtPointer values[]) {
  RtArchiveHandle archive = ObservingContext::ArchiveBeginV(name, n, tokens, values);
  // From here on CheckArchive accepts the name without looking for a file, until BeginInput clears
  // the set.
  if (name != nullptr) inlineArchives_.insert(name);
  return archive;
}

}  // namespace quastor
