// The pool the interpreter's many small records come from (values, scope entries, reference
// counts): a freed block is kept on a list for its size and handed out again, blocks are cut
// from large chunks, so neither costs a trip through the general allocator. Used by the one
// interpreter thread only, like the records themselves. Under the address sanitizer every block
// is a plain allocation of its own, so that its checks see each one.
#pragma once

#include <cstddef>
#include <new>

// Whether the address sanitizer is on, as GCC and as clang tell it.
#if defined(__SANITIZE_ADDRESS__)
#define ZORV_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORV_POOL_PLAIN 1
#endif
#endif

namespace values {
namespace pool {

// Blocks up to this size come from the pool; sizes are rounded up to a multiple of kGrain.
inline constexpr std::size_t kLargestBlock = 512;
inline constexpr std::size_t kGrain = 8;

struct FreeBlock {
    FreeBlock* next;
};

// The lists of free blocks, by size class. Process-wide, as the memory they hand out is: blocks
// pass freely between the interpreters of one process.
inline FreeBlock* freeLists[kLargestBlock / kGrain + 1] = {};

// A block of the class taken from a new chunk; throws std::bad_alloc when memory runs out.
void* refill(std::size_t sizeClass);

// Blocks this large or larger (the arrays of long lists) are mapped on their own, and unmapped
// when released.
inline constexpr std::size_t kMappedBytes = 1024 * 1024;
void* allocateMapped(std::size_t bytes);
void releaseMapped(void* p, std::size_t bytes) noexcept;

inline std::size_t sizeClassOf(std::size_t bytes) {
    return bytes == 0 ? 1 : (bytes + kGrain - 1) / kGrain;
}

inline void* allocate(std::size_t bytes) {
#if defined(ZORV_POOL_PLAIN)
    return ::operator new(bytes);
#else
    if (bytes > kLargestBlock)
        return bytes >= kMappedBytes ? allocateMapped(bytes) : ::operator new(bytes);
    const std::size_t sizeClass = sizeClassOf(bytes);
    FreeBlock* block = freeLists[sizeClass];
    if (!block) return refill(sizeClass);
    freeLists[sizeClass] = block->next;
    return block;
#endif
}

inline void release(void* p, std::size_t bytes) noexcept {
#if defined(ZORV_POOL_PLAIN)
    (void)bytes;
    ::operator delete(p);
#else
    if (bytes > kLargestBlock) {
        if (bytes >= kMappedBytes)
            releaseMapped(p, bytes);
        else
            ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    const std::size_t sizeClass = sizeClassOf(bytes);
    block->next = freeLists[sizeClass];
    freeLists[sizeClass] = block;
#endif
}

}  // namespace pool

// The standard allocator interface over the pool. Blocks of a size that is a multiple of 16 are
// 16-aligned (chunks are), which is all that a type of that alignment needs.
template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= 16);

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }

    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace values
