// The basis steps and the blocks that save them.
#include "symtab/basis_steps.h"

#include <cstring>  // memcpy, strcmp
#include <new>      // nothrow: storage that fails with null, never throws

namespace quastor {
namespace {

// Makes room for one more entry in *items, doubling its capacity when it is
// full; false, with *items as it was, when memory ran out.
template <typename T>
bool Reserve(T** items, size_t count, size_t* capacity) {
  if (count < *capacity) return true;
  const size_t grown = *capacity == 0 ? 16 : *capacity * 2;
  T* block = new (std::nothrow) T[grown];
  if (block == nullptr) return false;
  if (count > 0) std::memcpy(block, *items, count * sizeof(T));
  delete[] * items;
  *items = block;
  *capacity = grown;
  return true;
}

}  // namespace

BasisSteps::~BasisSteps() {
  delete[] blocks_;
  delete[] saved_;
}

bool BasisSteps::Set(RtInt u, RtInt v) {
  bool kept = true;
  // Outside every block, and inside one that saves nothing, there is nothing
  // to restore; a block that kept its steps already keeps the first ones.
  if (depth_ > 0 && unrecorded_ == 0 && (u != u_ || v != v_) &&
      (savedCount_ == 0 || saved_[savedCount_ - 1].depth != depth_)) {
    kept = Reserve(&saved_, savedCount_, &savedCapacity_);
    if (kept) saved_[savedCount_++] = {depth_, u_, v_};
  }
  u_ = u;
  v_ = v;
  return kept;
}

bool BasisSteps::BeginGrowing(Block block) {
  if (unrecorded_ > 0 || !Reserve(&blocks_, depth_, &capacity_)) {
    ++unrecorded_;
    return false;
  }
  blocks_[depth_++] = block;
  ++open_[static_cast<int>(block)];
  return true;
}

void BasisSteps::EndOther(Block block) {
  if (unrecorded_ > 0) {
    --unrecorded_;
    return;
  }
  if (open_[static_cast<int>(block)] == 0) return;
  // Each block is closed once, so unwinding costs no more than the begins.
  Block closed;
  do {
    closed = blocks_[--depth_];
    --open_[static_cast<int>(closed)];
  } while (closed != block);
  Restore();
}

void BasisSteps::Restore() {
  // The outermost of the closed blocks that kept steps holds the ones to go
  // back to.
  while (savedCount_ > 0 && saved_[savedCount_ - 1].depth > depth_) {
    const Saved& saved = saved_[--savedCount_];
    u_ = saved.u;
    v_ = saved.v;
  }
}

bool BasisSteps::FollowRequest(const char* request) {
  static const struct {
    const char* name;
    Block block;
    bool begins;
  } requests[] = {
      {"FrameBegin", Block::frame, true},         {"FrameEnd", Block::frame, false},
      {"WorldBegin", Block::world, true},         {"WorldEnd", Block::world, false},
      {"AttributeBegin", Block::attribute, true}, {"AttributeEnd", Block::attribute, false},
  };
  // Most requests are none of these; their first letter tells.
  if (request == nullptr || (request[0] != 'A' && request[0] != 'F' && request[0] != 'W')) {
    return true;
  }
  for (const auto& r : requests) {
    if (std::strcmp(request, r.name) != 0) continue;
    if (r.begins) return Begin(r.block);
    End(r.block);
    return true;
  }
  return true;
}

}  // namespace quastor
