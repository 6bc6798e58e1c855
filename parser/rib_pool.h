// RibPool: the growing arrays a request's numbers are read into.
#ifndef QUASTOR_PARSER_RIB_POOL_H
#define QUASTOR_PARSER_RIB_POOL_H

#include <cstddef>  // size_t
#include <limits>
#include <new>  // bad_alloc
#include <type_traits>

namespace quastor {

// The memory behind a pool: a malloc block while it is small; from
// largePoolBytes on, pages of its own, aligned to huge pages but not advised
// for them, that grow by moving their pages rather than copying them: a
// large mesh's arrays double many times on the way, and a copy at each
// doubling would touch every byte again.
struct PoolBlock {
  void* data = nullptr;
  size_t bytes = 0;
  bool mapped = false;  // pages of its own, not malloc's
};
constexpr size_t largePoolBytes = size_t{4} << 20;
// Makes block at least bytes long, keeping its first keep bytes. Throws
// bad_alloc when memory runs out (block is then as it was).
void GrowPoolBlock(PoolBlock& block, size_t keep, size_t bytes);
void FreePoolBlock(PoolBlock& block);

// A growing array of numbers for a request's values: new elements are left
// uninitialised (a pool is filled right after it grows), and it doubles as
// it grows, keeping what it held without a copy once it is large.
template <typename T>
class RibPool {
  static_assert(std::is_trivially_copyable<T>::value, "a pool holds plain numbers");

 public:
  RibPool() = default;
  RibPool(const RibPool&) = delete;
  RibPool& operator=(const RibPool&) = delete;
  ~RibPool() { FreePoolBlock(block_); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  void clear() { size_ = 0; }
  // Empties the pool and gives its memory back.
  void release() {
    FreePoolBlock(block_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  void push_back(T value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  // Elements beyond the old size are left uninitialised.
  void resize(size_t n) {
    if (n > capacity_) Grow(n);
    size_ = n;
  }
  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }

 private:
  void Grow(size_t atLeast) {
    size_t grown = capacity_ < 16 ? 16 : capacity_ * 2;
    if (grown < atLeast) grown = atLeast;
    if (grown > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
    GrowPoolBlock(block_, size_ * sizeof(T), grown * sizeof(T));
    data_ = static_cast<T*>(block_.data);
    capacity_ = block_.bytes / sizeof(T);
  }

  PoolBlock block_;
  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace quastor

#endif  // QUASTOR_PARSER_RIB_POOL_H
