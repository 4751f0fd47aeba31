// Guards the native stack against runaway nesting: every recursive path of the interpreter
// (blocks, calls, chains, text forms) calls checkStack(), which throws "recursion too deep"
// well before the stack is exhausted. Passing it is also where a Ctrl-C is acted on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/interrupt.h"
#include "values/values_state.h"

namespace values {

// Records the current stack position as the base of a stack of `size` bytes, the current
// interpreter running on it.
void setStackLimit(std::size_t size);

namespace detail {
[[noreturn]] void recursionTooDeep();
#ifdef ZORV_STEP_BUDGET
[[noreturn]] void budgetExhausted();
#endif
}  // namespace detail

// Throws ZorvError("recursion too deep") when less than a safety margin of stack is left, and
// InterruptError when Ctrl-C was pressed.
inline void checkStack() {
    checkInterrupt();
    ValuesState& s = state();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (here < s.stackFloor) detail::recursionTooDeep();
#ifdef ZORV_STEP_BUDGET
    if (s.checkBudget != 0 && --s.checkBudget == 0) detail::budgetExhausted();
#endif
}

#ifdef ZORV_STEP_BUDGET
// Bounds the work of one run, for harnesses that run untrusted programs (the fuzzers): after
// `checks` further calls of checkStack() it throws ZorvError("step budget exhausted"). Every
// loop turn and every call passes checkStack(). 0, the default, sets no bound. Only the fuzzing
// build counts: every call of the interpreter passes here, and the count is of no use elsewhere.
void setCheckBudget(std::uint64_t checks);
#endif

// Counts one level of some nesting (calls, exec texts) in `depth` for as long as it lives;
// throws "recursion too deep" when `depth` has reached `limit`.
class NestingLevel {
public:
    NestingLevel(int& depth, int limit) : depth_(depth) {
        if (depth_ >= limit) detail::recursionTooDeep();
        ++depth_;
    }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

}  // namespace values
