#include "values/interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace values {
namespace {

// Process-wide, as signals are: one handler and one wake pipe serve every interpreter.
bool caught = false;
// The handler also writes a byte here, so that a wait for input sees a Ctrl-C that came just
// before the wait began (a flag alone could be set between the check and the wait).
int wakeRead = -1;
int wakeWrite = -1;

void onInterrupt(int) {
    const int saved = errno;
    detail::interruptRequested.store(true, std::memory_order_relaxed);
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

}  // namespace

void catchInterrupts() {
    // A process started with Ctrl-C ignored (a background job) keeps ignoring it.
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns EINTR
    sigaction(SIGINT, &action, nullptr);
    caught = true;
}

bool interruptsCaught() {
    return caught;
}

void clearInterrupt() {
    detail::interruptRequested.store(false, std::memory_order_relaxed);
    char drained[64];
    if (wakeRead >= 0)
        while (::read(wakeRead, drained, sizeof drained) > 0) {
        }
}

bool waitForInput(int fd) {
    if (wakeRead < 0) return true;
    for (;;) {
        if (interruptPending()) return false;
        pollfd watched[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) return true;
        if (interruptPending()) return false;
        if (watched[0].revents != 0) return true;
    }
}

namespace detail {

void interrupted() {
    clearInterrupt();
    throw InterruptError();
}

}  // namespace detail

}  // namespace values
