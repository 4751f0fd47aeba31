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

}  // namespace
