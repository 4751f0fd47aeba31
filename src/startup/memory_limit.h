// The ceiling on the memory of a run: a limit on the process's data size, set at start-up, so
// that a program that grows without end meets a failed allocation, reported as "out of memory",
// before the system's out-of-memory killer ends the process with a signal. The interpreter's
// stack is taken out of the same budget, so deep recursion is bounded by it too.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace startup {

// The environment variable that sets the budget in place of the default.
inline constexpr const char* kMemoryLimitVariable = "ZORV_MEMORY_LIMIT";

// A budget that sets no limit.
inline constexpr unsigned long long kNoMemoryLimit = ~0ULL;

// The smallest budget a run accepts: below it the start-up itself could not be had, and the
// report of running out of memory would have no room left.
inline constexpr unsigned long long kMinimumMemoryBudget = 16ULL << 20;

// Reads a budget: decimal digits with an optional unit K, M, G or T (powers of 1024, either
// case), or "off" for kNoMemoryLimit. Anything else, and a size beyond 64 bits, is nullopt.
std::optional<unsigned long long> parseMemoryBudget(std::string_view text);

// Three quarters of the machine's physical memory; kNoMemoryLimit when it cannot be learnt.
unsigned long long defaultMemoryBudget();

// The budget of this run: ZORV_MEMORY_LIMIT when it is set and not empty, the default
// otherwise, and never more than a data-size or address-space limit already in force
// (kNoMemoryLimit when there is none of these). Throws values::ZorvError when ZORV_MEMORY_LIMIT is
// not a budget or is below kMinimumMemoryBudget.
unsigned long long memoryBudget();

// Limits the data size of the process to `budget` bytes, which include every mapping made
// already (the interpreter's stack among them). Never raises a limit already in force. Builds
// with AddressSanitizer, whose shadow memory is far larger than any budget, set no limit.
void limitMemory(unsigned long long budget);

}  // namespace startup
