#include "startup/entry.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "builtins/registry.h"
#include "exec/run_block.h"
#include "parse/split.h"
#include "startup/interpreter_stack.h"
#include "startup/memory_limit.h"
#include "values/errors.h"
#include "values/memory_reserve.h"
#include "values/output.h"

namespace startup {
namespace {

constexpr std::string_view kStartupScript =
#include "startup_script.inc"
    ;

// The report of an error, written piece by piece: the memory may have run out.
void reportError(const values::ZorvError& e) {
    values::consoleFlush();
    std::fputs("error: ", stderr);
    std::fputs(e.what(), stderr);
    std::fputc('\n', stderr);
    if (e.located) {
        std::fprintf(stderr, "  at %s:%d: %s\n", e.file.c_str(), e.line, e.statement.c_str());
    }
    std::fflush(stderr);
}

void reportOutOfMemory() {
    values::consoleFlush();
    std::fputs("error: out of memory\n", stderr);
    std::fflush(stderr);
}

// Runs the start-up script in the top-level scope.
void runStartup() {
    builtins::registerBuiltins();
    const parse::SharedLines lines =
        values::makeShared<const parse::LineList>(parse::splitSource(kStartupScript));
    values::Scope topLevel;
    topLevel.bind("__REPL__", values::makeRef(values::makeString(std::string(kStartupScript))));
    exec::runBlock(lines, &topLevel, nullptr, exec::Place{"<start-up>", 1});
}

int runStartupScript() {
    values::holdMemoryReserve();
    try {
        runStartup();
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
        reportOutOfMemory();
        return 1;
    } catch (const std::length_error&) {
        reportOutOfMemory();
        return 1;
    }
}

}  // namespace

std::string_view startupScript() {
    return kStartupScript;
}

int runInterpreter() {
    unsigned long long budget;
    try {
        budget = memoryBudget();
    } catch (const values::ZorvError& e) {
        reportError(e);
        return 1;
    }
    return runOnInterpreterStack(budget, [budget] {
        try {
            limitMemory(budget);
        } catch (const values::ZorvError& e) {
            reportError(e);
            return 1;
        }
        return runStartupScript();
    });
}

}  // namespace startup
