// Ctrl-C. The SIGINT handler only sets a flag; the interpreter looks at it wherever the stack
// guard is passed (every loop turn and every call) and while it waits for input, and raises
// the error "interrupted" there.
#pragma once

#include <atomic>

#include "values/errors.h"

namespace values {

// The error a Ctrl-C raises in the running code.
class InterruptError : public ZorvError {
  public:
    InterruptError() : ZorvError("interrupted") {}
};

namespace detail {
// Process-wide, as the signal that sets it is.
inline std::atomic<bool> interruptRequested{false};
[[noreturn]] void interrupted();
}  // namespace detail

// Installs the SIGINT handler, without restarting interrupted reads, so that a wait for input
// ends at once. Until this is called Ctrl-C keeps its default effect; a process that started
// with Ctrl-C ignored (a background job) keeps ignoring it.
void catchInterrupts();

// Whether catchInterrupts() was called.
bool interruptsCaught();

// Whether Ctrl-C was pressed since the last check.
inline bool interruptPending() {
    return detail::interruptRequested.load(std::memory_order_relaxed);
}

// Forgets a Ctrl-C not yet acted on.
void clearInterrupt();

// Waits until the file descriptor has input (or its end) to read: true; false when Ctrl-C is
// pressed first, or was pressed before and not yet acted on.
bool waitForInput(int fd);

// Throws InterruptError, and forgets the Ctrl-C, when one is pending.
inline void checkInterrupt() {
    if (interruptPending()) detail::interrupted();
}

}  // namespace values
