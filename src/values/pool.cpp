#include "values/pool.h"

namespace values {
namespace pool {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

void* refill(std::size_t sizeClass) {
    const std::size_t blockBytes = sizeClass * kGrain;
    const std::size_t count = kChunkBytes / blockBytes;
    auto* chunk = static_cast<char*>(::operator new(count * blockBytes, std::align_val_t(16)));
    // The first block is handed out; the others go on the list in address order.
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        block->next = head;
        head = block;
    }
    freeLists[sizeClass] = head;
    return chunk;
}

}  // namespace pool
}  // namespace values
