#include "values/pool.h"

#include <sys/mman.h>

#include <cstdint>

namespace values {
namespace pool {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// Once the pool holds this much, chunks are cut from regions of the size of a huge page,
// aligned to it, which a system that gives huge pages unasked may back with one. The pool does
// not ask for them (MADV_HUGEPAGE): where memory is fragmented, as after another big program,
// the system then compacts memory at every fault of a region, and a program making millions
// of values spent seconds in it, more than the values' own work. A small program never
// gets a region.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
constexpr std::size_t kBytesBeforeRegions = 4 * 1024 * 1024;

// Process-wide, as the memory is (see freeLists).
std::size_t chunkBytesTaken = 0;
char* regionNext = nullptr;
char* regionEnd = nullptr;

// Fresh zeroed memory of its own; throws std::bad_alloc when memory runs out.
char* mapMemory(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(p);
}

// A new region aligned to its size; throws std::bad_alloc when memory runs out.
char* newRegion() {
    const std::size_t mapped = 2 * kRegionBytes;
    char* start = mapMemory(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    char* aligned = start + ((kRegionBytes - address % kRegionBytes) % kRegionBytes);
    if (aligned != start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + kRegionBytes;
    if (end != start + mapped) ::munmap(end, static_cast<std::size_t>(start + mapped - end));
    return aligned;
}

char* newChunk() {
    if (chunkBytesTaken < kBytesBeforeRegions) {
        chunkBytesTaken += kChunkBytes;
        return static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(16)));
    }
    if (regionNext == regionEnd) {
        regionNext = newRegion();
        regionEnd = regionNext + kRegionBytes;
    }
    char* chunk = regionNext;
    regionNext += kChunkBytes;
    return chunk;
}

}  // namespace

void* allocateMapped(std::size_t bytes) {
    return mapMemory(bytes);
}

void releaseMapped(void* p, std::size_t bytes) noexcept {
    ::munmap(p, bytes);
}

void* refill(std::size_t sizeClass) {
    const std::size_t blockBytes = sizeClass * kGrain;
    const std::size_t count = kChunkBytes / blockBytes;
    char* chunk = newChunk();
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
