#include "values/memory_reserve.h"

#include <cstddef>
#include <new>

namespace values {
namespace {

// Enough for the error, its location and the unwinding that follows; below the size that the
// allocator serves with a mapping of its own, so it goes back to the pool small requests use.
constexpr std::size_t kReserveBytes = std::size_t{64} << 10;

// Process-wide: it is the process's memory that runs out, whichever interpreter meets it.
char* reserve = nullptr;

}  // namespace

void holdMemoryReserve() {
    if (reserve == nullptr) reserve = new (std::nothrow) char[kReserveBytes];
}

void releaseMemoryReserve() noexcept {
    delete[] reserve;
    reserve = nullptr;
}

}  // namespace values
