#include "values/stack_guard.h"

#include <cstdint>

#include "values/errors.h"

namespace values {
namespace {

// Room kept free below the limit for the frames that unwind and report the error.
constexpr std::size_t kStackMargin = 256 * 1024;

std::uintptr_t currentPosition() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

void setStackLimit(std::size_t size) {
    std::uintptr_t here = currentPosition();
    state().stackFloor = size > here ? 0 : here - size + kStackMargin;
}

#ifdef ZORV_STEP_BUDGET
void setCheckBudget(std::uint64_t checks) {
    state().checkBudget = checks;
}
#endif

namespace detail {

void recursionTooDeep() {
    throw ZorvError("recursion too deep");
}

#ifdef ZORV_STEP_BUDGET
void budgetExhausted() {
    throw ZorvError("step budget exhausted");
}
#endif

}  // namespace detail

}  // namespace values
