#include "values/pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(Pool, BlocksAreDistinctAlignedAndReused) {
    for (std::size_t bytes : {1u, 8u, 24u, 72u, 80u, 288u, 512u, 513u, 4096u}) {
        std::vector<void*> blocks;
        for (int i = 0; i < 3000; ++i) {  // more than one chunk holds
            void* p = values::pool::allocate(bytes);
            std::memset(p, i & 0xff, bytes);
            if (bytes % 16 == 0) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << bytes;
            }
            blocks.push_back(p);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), i & 0xff) << bytes;
        void* last = blocks.back();
        for (void* p : blocks) values::pool::release(p, bytes);
#if !defined(ZORV_POOL_PLAIN)
        if (bytes <= values::pool::kLargestBlock) {
            void* again = values::pool::allocate(bytes);
            EXPECT_EQ(again, last) << bytes;
            values::pool::release(again, bytes);
        }
#else
        (void)last;
#endif
    }
}

// Past the first chunks the pool cuts its chunks from regions of its own, and arrays of a
// megabyte and more are mapped on their own: every byte stays the block's own.
TEST(Pool, RegionsAndMappedBlocksHoldTheirContents) {
    std::vector<void*> blocks;
    for (int i = 0; i < 40000; ++i) {  // ten megabytes, several regions
        void* p = values::pool::allocate(256);
        std::memset(p, i & 0xff, 256);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<unsigned char*>(blocks[i]);
        EXPECT_EQ(bytes[0], i & 0xff);
        EXPECT_EQ(bytes[255], i & 0xff);
    }
    for (void* p : blocks) values::pool::release(p, 256);

    std::vector<std::int64_t, values::PoolAllocator<std::int64_t>> grown;
    for (std::int64_t i = 0; i < 1000000; ++i) grown.push_back(i);  // grows past a megabyte
    std::int64_t sum = 0;
    for (std::int64_t v : grown) sum += v;
    EXPECT_EQ(sum, 999999LL * 1000000 / 2);

    const std::size_t large = 3 * values::pool::kMappedBytes + 5;
    auto* mapped = static_cast<unsigned char*>(values::pool::allocate(large));
    std::memset(mapped, 7, large);
    EXPECT_EQ(mapped[large - 1], 7);
    values::pool::release(mapped, large);
}

}  // namespace
