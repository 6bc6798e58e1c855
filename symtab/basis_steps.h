// The steps of the current basis, by which bicubic patch meshes and cubic
// curves count their values.
//
// The steps are attributes: Basis sets them, and each block that saves the
// attributes saves them too, to be restored by its end. Those blocks are
// FrameBegin, WorldBegin and AttributeBegin. TransformBegin saves only the
// transform; SolidBegin and ObjectBegin group primitives into a solid or an
// object and save no attributes, so a Basis inside them holds past their
// end. Both steps are 3 until a Basis changes them.
//
// The writer, the parser and the checker each keep one BasisSteps and call
// it as each request is made, so that all three count a primitive's values
// alike, whatever the stream's blocks: an end closes the innermost open
// block of its kind and every block still open inside it, and an end
// without an open block of its kind changes nothing.
//
// A block costs one byte while it is open, and a block holding a Basis
// sixteen more. Each call takes constant time, but for an end closing
// blocks left open, which takes time in proportion to those blocks, each
// closed once: any nesting costs time in proportion to its requests.
#ifndef QUASTOR_SYMTAB_BASIS_STEPS_H
#define QUASTOR_SYMTAB_BASIS_STEPS_H

#include <cstddef>  // size_t

#include "ri/ri.h"  // RtInt

namespace quastor {

class BasisSteps {
 public:
  static constexpr RtInt defaultStep = 3;

  BasisSteps() = default;
  ~BasisSteps();
  BasisSteps(const BasisSteps&) = delete;
  BasisSteps& operator=(const BasisSteps&) = delete;

  RtInt U() const { return u_; }
  RtInt V() const { return v_; }

  // Basis: the steps as given, whatever their values (the primitives that
  // divide by a step refuse one below 1). False when memory ran out for
  // keeping the steps they replace: they are set all the same, and the
  // enclosing block's end does not restore them.
  bool Set(RtInt u, RtInt v);

  // The blocks that save and restore the steps. A begin returns false when
  // memory ran out for the block: it is then counted but saves nothing, and
  // so are the blocks begun inside it; the next end of any of the three
  // kinds closes it and restores nothing.
  bool FrameBegin() { return Begin(Block::frame); }
  void FrameEnd() { End(Block::frame); }
  bool WorldBegin() { return Begin(Block::world); }
  void WorldEnd() { End(Block::world); }
  bool AttributeBegin() { return Begin(Block::attribute); }
  void AttributeEnd() { End(Block::attribute); }

  // The same for a caller that sees requests by name: the block request
  // named request ("AttributeBegin", ...) as above; any other name changes
  // nothing. False only when a begin ran out of memory.
  bool FollowRequest(const char* request);

  // Blocks open that save the steps (unrecorded ones included).
  size_t OpenBlocks() const { return depth_ + unrecorded_; }

 private:
  enum class Block : unsigned char { frame, world, attribute };
  static constexpr int blockKinds = 3;
  // The steps as they were when the block at depth - 1 of the open blocks
  // began; kept from the first Basis inside it, so a block without one
  // keeps nothing.
  struct Saved {
    size_t depth;
    RtInt u;
    RtInt v;
  };

  // The usual cases inline: a begin with room, and the end of the
  // innermost block; the others, and restoring, out of line.
  bool Begin(Block block) {
    if (unrecorded_ > 0 || depth_ == capacity_) return BeginGrowing(block);
    blocks_[depth_++] = block;
    ++open_[static_cast<int>(block)];
    return true;
  }
  void End(Block block) {
    if (unrecorded_ > 0 || depth_ == 0 || blocks_[depth_ - 1] != block) {
      EndOther(block);
      return;
    }
    --depth_;
    --open_[static_cast<int>(block)];
    if (savedCount_ > 0 && saved_[savedCount_ - 1].depth > depth_) Restore();
  }
  bool BeginGrowing(Block block);
  void EndOther(Block block);
  // Goes back to the steps kept by the blocks just closed.
  void Restore();

  RtInt u_ = defaultStep;
  RtInt v_ = defaultStep;
  // The kind of each open block, outermost first: depth_ of capacity_.
  Block* blocks_ = nullptr;
  size_t depth_ = 0;
  size_t capacity_ = 0;
  // How many of the open blocks are of each kind, so that an end finds
  // whether its kind is open without a scan.
  size_t open_[blockKinds] = {0, 0, 0};
  // Innermost last; depths rise strictly.
  Saved* saved_ = nullptr;
  size_t savedCount_ = 0;
  size_t savedCapacity_ = 0;
  // Blocks begun once memory ran out, innermost of all.
  size_t unrecorded_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_SYMTAB_BASIS_STEPS_H
