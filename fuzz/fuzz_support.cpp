#include "fuzz/fuzz_support.h"

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "builtins/registry.h"
#include "fuzz/confined_builtins.h"
#include "startup/interpreter.h"
#include "values/output.h"
#include "values/stack_guard.h"

// Memory and time: every operator new is counted. During an input the live bytes may grow by at
// most kInputBytes beyond what was live when it began (leaked cycles of earlier inputs do not
// count against a later one), all its allocations together may not pass kInputVolume, and
// after kInputTime allocations fail too; past any of these, std::bad_alloc, which the
// interpreter reports as "out of memory". So a slow input ends like a large one, while a loop
// that neither allocates nor passes the stack guard still shows as a hang.
namespace {

constexpr std::size_t kInputBytes = std::size_t{64} << 20;
constexpr std::size_t kInputVolume = std::size_t{2} << 30;
// Room granted once the bound is hit, so that unwinding can still allocate.
constexpr std::size_t kUnwindBytes = std::size_t{64} << 20;
constexpr std::size_t kNoCeiling = std::numeric_limits<std::size_t>::max();
constexpr std::chrono::milliseconds kInputTime{500};

using Clock = std::chrono::steady_clock;
Clock::time_point deadline = Clock::time_point::max();
unsigned allocations = 0;

bool pastDeadline() {
    return (++allocations & 1023) == 0 && deadline != Clock::time_point::max() &&
           Clock::now() > deadline;
}

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> ceiling{kNoCeiling};
std::atomic<std::size_t> volumeLeft{kNoCeiling};

void* allocate(std::size_t size, bool nothrow) {
    bool overVolume = volumeLeft.load(std::memory_order_relaxed) < size;
    volumeLeft.fetch_sub(overVolume ? 0 : size, std::memory_order_relaxed);
    if (overVolume || pastDeadline() ||
        liveBytes.load(std::memory_order_relaxed) + size >
            ceiling.load(std::memory_order_relaxed)) {
        ceiling.fetch_add(kUnwindBytes, std::memory_order_relaxed);
        volumeLeft.store(kUnwindBytes, std::memory_order_relaxed);
        deadline = Clock::time_point::max();
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    if (!p) return;
    liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size, false);
}
void* operator new[](std::size_t size) {
    return allocate(size, false);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, true);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

// Checks of the stack guard per input: enough for any short program, small enough that an
// endless loop ends in well under a second.
constexpr std::uint64_t kInputChecks = 100000;

// The stack the interpreter may use below the fuzzer's own frames.
std::size_t stackBytes() {
    constexpr std::size_t kFallback = std::size_t{8} << 20;
    constexpr std::size_t kFuzzerFrames = std::size_t{1} << 20;
    rlimit limit{};
    std::size_t total = kFallback;
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        total = std::min<std::size_t>(limit.rlim_cur, std::size_t{64} << 20);
    return total - kFuzzerFrames;
}

// The sandbox: a fresh folder below $TMPDIR (fuzz/run.sh points it at a folder of its own and
// removes that afterwards: libFuzzer ends the process without running exit handlers).
const fs::path& sandbox() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "zorv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::canonical(pattern);
    }();
    return root;
}

void emptySandbox() {
    std::error_code ec;
    fs::current_path(sandbox(), ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox(), ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

// The fuzzer's own folder: its corpus and finding paths may be relative to it.
const fs::path& fuzzerFolder() {
    static const fs::path folder = fs::current_path();
    return folder;
}

}  // namespace

void useInterpreter() {
    static startup::Interpreter interpreter;
    static const startup::Interpreter::Current current(interpreter);
    static const bool discarding = (values::consoleDiscard(true), true);
    (void)discarding;
}

void beginInput() {
    static const bool ready = [] {
        useInterpreter();
        fuzzerFolder();
        confineFilesTo(sandbox());
        return true;
    }();
    (void)ready;
    emptySandbox();
    resetConfinedInput();
    builtins::restoreBuiltins(confinedBuiltins());
    values::setStackLimit(stackBytes());
    values::setCheckBudget(kInputChecks);
    ceiling.store(liveBytes.load() + kInputBytes);
    volumeLeft.store(kInputVolume);
    deadline = Clock::now() + kInputTime;
}

void endInput() {
    ceiling.store(kNoCeiling);
    volumeLeft.store(kNoCeiling);
    deadline = Clock::time_point::max();
    values::setCheckBudget(0);
    std::error_code ec;
    fs::current_path(fuzzerFolder(), ec);
}

}  // namespace fuzzing
