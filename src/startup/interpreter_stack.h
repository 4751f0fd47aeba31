// The stack the interpreter runs on: taken from the memory budget, so that runaway recursion of
// any shape meets "recursion too deep" within the same ceiling as data, and as large as the
// budget and the system allow. The stack guard always knows the size of the stack in use.
#pragma once

#include <cstddef>
#include <functional>

namespace startup {

// The largest stack a run asks for, and the smallest it tries before it falls back to the
// stack of the calling thread.
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer cannot clean up after an exception on a stack above 64 MiB.
inline constexpr std::size_t kLargestStack = std::size_t{60} << 20;
#else
inline constexpr std::size_t kLargestStack = std::size_t{1} << 30;
#endif
inline constexpr std::size_t kSmallestStack = std::size_t{1} << 20;

// The stack size a budget allows: a quarter of it, at most kLargestStack.
std::size_t stackBytesFor(unsigned long long budget);

// Runs `job` on a stack of stackBytesFor(budget) bytes, or of the largest smaller size that can
// be mapped, with the stack guard set to that size; when no stack of kSmallestStack can be had,
// on the calling thread with the guard set to that thread's stack limit. Returns job's result.
int runOnInterpreterStack(unsigned long long budget, const std::function<int()>& job);

}  // namespace startup
