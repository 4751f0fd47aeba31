#include "startup/entry.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "builtins/registry.h"
#include "exec/run_block.h"
#include "parse/split.h"
#include "startup/memory_limit.h"
#include "values/errors.h"
#include "values/output.h"
#include "values/stack_guard.h"

namespace startup {
namespace {

constexpr std::string_view kStartupScript =
#include "startup_script.inc"
    ;

// The interpreter runs on a stack this large (reserved, not committed), so that deep recursion
// in scripts ends with "recursion too deep" long after 100,000 nested calls. AddressSanitizer
// cannot clean up after an exception on a stack above 64 MiB, so its builds nest less deeply.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kStackBytes = std::size_t{60} << 20;
#else
constexpr std::size_t kStackBytes = std::size_t{8} << 30;
#endif

void reportError(const values::ZorvError& e) {
    values::consoleFlush();
    std::string report = "error: ";
    report += e.what();
    report += '\n';
    if (e.located) {
        report += "  at " + e.file + ":" + std::to_string(e.line) + ": " + e.statement + "\n";
    }
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
}

int runStartupScript() {
    try {
        builtins::registerBuiltins();
        const parse::SharedLines lines =
            values::makeShared<const parse::LineList>(parse::splitSource(kStartupScript));
        values::Scope topLevel;
        values::Value repl = values::makeString(std::string(kStartupScript));
        topLevel.bind("__REPL__", values::makeRef(std::move(repl)));
        exec::runBlock(lines, &topLevel, nullptr, exec::Place{"<start-up>", 1});
        values::consoleFlush();
        return 0;
    } catch (const values::SplitError& e) {
        values::consoleWrite(e.message());
        values::consoleFlush();
        return 51;
    } catch (const values::ZorvError& e) {
        reportError(e);
        return 1;
    } catch (const values::EndOfRun& end) {
        values::consoleFlush();
        return end.status;
    } catch (const std::bad_alloc&) {
        reportError(values::ZorvError("out of memory"));
        return 1;
    } catch (const std::length_error&) {
        reportError(values::ZorvError("out of memory"));
        return 1;
    }
}

struct ThreadResult {
    int status = 0;
};

void* interpreterThread(void* arg) {
    values::setStackLimit(kStackBytes);
    static_cast<ThreadResult*>(arg)->status = runStartupScript();
    return nullptr;
}

}  // namespace

std::string_view startupScript() {
    return kStartupScript;
}

int runInterpreter() {
    void* stack = ::mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    try {
        limitMemory(stack == MAP_FAILED ? 0 : kStackBytes);
    } catch (const values::ZorvError& e) {
        reportError(e);
        return 1;
    }
    ThreadResult result;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread;
    bool started = stack != MAP_FAILED &&
                   pthread_attr_setstack(&attributes, stack, kStackBytes) == 0 &&
                   pthread_create(&thread, &attributes, interpreterThread, &result) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        // Without a large stack the interpreter still runs; the guard then assumes the
        // default 8 MiB main stack.
        values::setStackLimit(std::size_t{8} << 20);
        return runStartupScript();
    }
    pthread_join(thread, nullptr);
    return result.status;
}

}  // namespace startup
