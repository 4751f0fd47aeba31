// A little memory held back from the start of a run and given back when memory runs out, so that
// the report of the shortage (its message, where it happened) can still be made.
#pragma once

namespace values {

// Holds the reserve (again, after a release); does nothing when it is held or cannot be had.
void holdMemoryReserve();

// Gives the reserve back to the allocator; does nothing when it is not held.
void releaseMemoryReserve() noexcept;

}  // namespace values
