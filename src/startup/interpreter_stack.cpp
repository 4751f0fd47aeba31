#include "startup/interpreter_stack.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include "startup/memory_limit.h"
#include "values/stack_guard.h"

namespace startup {
namespace {

// The stack the system gives the calling thread, as its limit says; 8 MiB when it sets none.
std::size_t callingThreadStack() {
    rlimit limit;
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::size_t{8} << 20;
    return limit.rlim_cur < kLargestStack ? static_cast<std::size_t>(limit.rlim_cur)
                                          : kLargestStack;
}

struct StackJob {
    const std::function<int()>* job;
    std::size_t bytes;
    int status;
};

void* runJob(void* arg) {
    auto* work = static_cast<StackJob*>(arg);
    values::setStackLimit(work->bytes);
    work->status = (*work->job)();
    return nullptr;
}

// Waits for the thread to end. Meanwhile Ctrl-C is delivered to that thread only, so that it
// ends a wait for input there.
void joinWithInterruptsThere(pthread_t thread) {
    sigset_t interrupt;
    sigset_t previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    pthread_join(thread, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Runs the job on a thread whose stack is `stack`, `bytes` long; false when no thread starts.
bool runOnStack(void* stack, StackJob& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    bool started = pthread_attr_setstack(&attributes, stack, work.bytes) == 0 &&
                   pthread_create(&thread, &attributes, runJob, &work) == 0;
    pthread_attr_destroy(&attributes);
    if (started) joinWithInterruptsThere(thread);
    return started;
}

}  // namespace

std::size_t stackBytesFor(unsigned long long budget) {
    if (budget == kNoMemoryLimit || budget / 4 >= kLargestStack) return kLargestStack;
    return static_cast<std::size_t>(budget / 4);
}

int runOnInterpreterStack(unsigned long long budget, const std::function<int()>& job) {
    for (std::size_t bytes = stackBytesFor(budget); bytes >= kSmallestStack; bytes /= 2) {
        void* stack = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED) continue;
        StackJob work{&job, bytes, 0};
        bool ran = runOnStack(stack, work);
        ::munmap(stack, bytes);
        if (ran) return work.status;
    }
    values::setStackLimit(callingThreadStack());
    return job();
}

}  // namespace startup
