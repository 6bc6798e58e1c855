// The pools keep what they hold as they grow, from malloc's small blocks
// into pages of their own and on through several moves of those pages.
#include "parser/rib_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quastor {
namespace {

// Filled one push at a time to 3.5 times the size at which a pool takes
// pages of its own (so it grows into them and then moves them twice), every
// element keeps its value, and the block stays aligned for the elements.
TEST(RibPool, KeepsEveryValueAcrossGrowth) {
  RibPool<uint32_t> pool;
  const size_t total = largePoolBytes / sizeof(uint32_t) * 7 / 2;
  size_t capacities = 0, lastCapacity = 0;
  for (size_t i = 0; i < total; ++i) {
    pool.push_back(static_cast<uint32_t>(i * 2654435761u));
    if (pool.capacity() != lastCapacity) {
      ++capacities;
      lastCapacity = pool.capacity();
      ASSERT_EQ(reinterpret_cast<uintptr_t>(pool.data()) % alignof(uint32_t), 0u);
    }
  }
  EXPECT_GE(capacities, 4u);
  ASSERT_EQ(pool.size(), total);
  for (size_t i = 0; i < total; ++i) {
    ASSERT_EQ(pool[i], static_cast<uint32_t>(i * 2654435761u)) << i;
  }
}

// resize and reserve give room without touching what is kept; clear keeps
// the room; a pool holding pages of its own can be cleared and filled again.
TEST(RibPool, ResizeReserveAndClearKeepTheRoom) {
  RibPool<float> pool;
  pool.push_back(1.5f);
  pool.push_back(-2.0f);
  pool.reserve(largePoolBytes);  // floats: four times the large size in bytes
  EXPECT_GE(pool.capacity(), largePoolBytes);
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[0], 1.5f);
  EXPECT_EQ(pool[1], -2.0f);
  pool.resize(largePoolBytes + 3);
  pool[largePoolBytes + 2] = 7.0f;
  EXPECT_EQ(pool[0], 1.5f);
  EXPECT_EQ(pool[largePoolBytes + 2], 7.0f);
  const size_t room = pool.capacity();
  pool.clear();
  EXPECT_TRUE(pool.empty());
  EXPECT_EQ(pool.capacity(), room);
  for (int i = 0; i < 100; ++i) pool.push_back(static_cast<float>(i));
  EXPECT_EQ(pool.capacity(), room);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pool[static_cast<size_t>(i)], static_cast<float>(i));
}

}  // namespace
}  // namespace quastor
