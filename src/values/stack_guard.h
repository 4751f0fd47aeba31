// Guards the native stack against runaway nesting: every recursive path of the interpreter
// (blocks, calls, chains, text forms) calls checkStack(), which throws "recursion too deep"
// well before the stack is exhausted.
#pragma once

#include <cstddef>

namespace values {

// Records the current stack position as the base of a stack of `size` bytes.
void setStackLimit(std::size_t size);

// Throws ZorvError("recursion too deep") when less than a safety margin of stack is left.
void checkStack();

// Counts one level of nested calls for as long as it lives; throws "recursion too deep" past
// kMaxCallDepth levels, so that runaway recursion ends long before it has used gigabytes.
class CallDepth {
public:
    // Deep enough for 100,000 nested calls of a user function, with room to spare.
    static constexpr int kMaxCallDepth = 150000;

    CallDepth();
    ~CallDepth() { --depth_; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

private:
    static int depth_;
};

}  // namespace values
