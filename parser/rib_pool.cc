// The pools' memory: malloc for small blocks, huge-page-aligned mappings
// that grow by mremap for large ones.
#include "parser/rib_pool.h"

#include <cstdlib>  // realloc, free
#include <cstring>  // memcpy

#if defined(__linux__)
#include <sys/mman.h>  // mmap, mremap, munmap
#endif

namespace quastor {
namespace {

#if defined(__linux__)
constexpr size_t hugePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

// bytes (a multiple of hugePage) of address space starting on a huge-page
// boundary, reserved without access; null when there is none. The pages
// around it that were taken to align it are given back.
char* ReserveAligned(size_t bytes) {
  const size_t reserved = bytes + hugePage;
  void* raw =
      mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(raw);
  char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<size_t>(start), hugePage));
  if (aligned != start) munmap(start, static_cast<size_t>(aligned - start));
  char* after = aligned + bytes;
  size_t tail = static_cast<size_t>(start + reserved - after);
  if (tail > 0) munmap(after, tail);
  return aligned;
}

// A new mapping of bytes, readable and writable, on a huge-page boundary.
void* MapLarge(size_t bytes) {
  char* at = ReserveAligned(bytes);
  if (at == nullptr) return nullptr;
  void* mapped =
      mmap(at, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (mapped == MAP_FAILED) {
    munmap(at, bytes);
    return nullptr;
  }
  // No huge-page advice: on a system that takes huge pages only where asked,
  // each one asked for may first have to be compacted or handed back by the
  // host, which after a pause made parsing ten million quads cost more than
  // twice as much per quad as one million. Small pages cost the same per
  // byte at every size; where the system gives huge pages unasked, the
  // alignment lets it.
  return mapped;
}

// The mapping at block moved, with its pages, to a new aligned place of
// bytes: nothing is copied, and huge pages, where there are any, stay whole.
void* RemapLarge(void* block, size_t oldBytes, size_t bytes) {
  char* at = ReserveAligned(bytes);
  if (at == nullptr) return nullptr;
  void* moved = mremap(block, oldBytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, at);
  if (moved == MAP_FAILED) {
    munmap(at, bytes);
    return nullptr;
  }
  return moved;
}
#endif

}  // namespace

void GrowPoolBlock(PoolBlock& block, size_t keep, size_t bytes) {
#if defined(__linux__)
  if (bytes >= largePoolBytes) {
    const size_t rounded = RoundUp(bytes, hugePage);
    void* grown;
    if (block.mapped) {
      grown = RemapLarge(block.data, block.bytes, rounded);
    } else {
      grown = MapLarge(rounded);
      if (grown != nullptr) {
        if (keep > 0) std::memcpy(grown, block.data, keep);
        std::free(block.data);
      }
    }
    if (grown == nullptr) throw std::bad_alloc();
    block = {grown, rounded, true};
    return;
  }
#endif
  (void)keep;
  void* grown = std::realloc(block.data, bytes);
  if (grown == nullptr) throw std::bad_alloc();
  block = {grown, bytes, false};
}

void FreePoolBlock(PoolBlock& block) {
#if defined(__linux__)
  if (block.mapped) {
    munmap(block.data, block.bytes);
    block = PoolBlock();
    return;
  }
#endif
  std::free(block.data);
  block = PoolBlock();
}

}  // namespace quastor
