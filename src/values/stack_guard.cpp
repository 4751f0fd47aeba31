#include "values/stack_guard.h"

#include <cstdint>

#include "values/errors.h"

namespace values {
namespace {

// Room kept free below the limit for the frames that unwind and report the error.
constexpr std::size_t kStackMargin = 256 * 1024;

std::uintptr_t stackFloor = 0;
std::uint64_t checkBudget = 0;

std::uintptr_t currentPosition() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

void setStackLimit(std::size_t size) {
    std::uintptr_t here = currentPosition();
    stackFloor = size > here ? 0 : here - size + kStackMargin;
}

NestingLevel::NestingLevel(int& depth, int limit) : depth_(depth) {
    if (depth_ >= limit) throw ZorvError("recursion too deep");
    ++depth_;
}

void setCheckBudget(std::uint64_t checks) {
    checkBudget = checks;
}

void checkStack() {
    if (stackFloor != 0 && currentPosition() < stackFloor) throw ZorvError("recursion too deep");
    if (checkBudget != 0 && --checkBudget == 0) throw ZorvError("step budget exhausted");
}

}  // namespace values
