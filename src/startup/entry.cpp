#include "startup/entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "builtins/registry.h"
#include "exec/run_block.h"
#include "compile/code.h"
#include "startup/interpreter.h"
#include "startup/interpreter_stack.h"
#include "startup/memory_limit.h"
#include "startup/program.h"
#include "startup/prompt.h"
#include "startup/report.h"
#include "values/errors.h"
#include "values/interrupt.h"
#include "values/memory_reserve.h"
#include "values/output.h"
#include "values/warnings.h"

namespace startup {
namespace {

constexpr std::string_view kStartupScript =
#include "startup_script.inc"
    ;

// The start-up script's last statement, the check that writes the REPL into a missing
// main.ZORV, and the line it starts on.
constexpr std::size_t kCheckStart = kStartupScript.rfind("\ncompare (not ") + 1;
static_assert(kCheckStart != 0, "the start-up script ends with the check for main.ZORV");
constexpr int kCheckLine =
    1 + static_cast<int>(
            std::count(kStartupScript.begin(), kStartupScript.begin() + kCheckStart, '\n'));

// The folder the run started in, kept open so that the run can go back to it.
class StartFolder {
  public:
    StartFolder() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~StartFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;
    void enter() const {
        if (fd_ >= 0 && ::fchdir(fd_) != 0) {
            throw values::ZorvError(std::string("cannot return to the start folder: ") +
                                    std::strerror(errno));
        }
    }

  private:
    int fd_;
};

// Runs the start-up script in the top-level scope. The program it runs may assign to or delete
// built-ins and change the current folder; the check for a missing main.ZORV that follows it
// runs with the built-ins restored, in the folder the run started in, so that a program that
// exists is never replaced and no REPL is written elsewhere.
void runStartup() {
    StartFolder start;
    values::Scope topLevel;
    values::Scope locals;
    topLevel.bind("__REPL__", values::makeRef(values::makeString(std::string(kStartupScript))));
    auto run = [&](std::string_view text, int line) {
        const values::Shared<const compile::Code> code = compile::compileCode(text);
        exec::runBlock(*code, &topLevel, &locals, exec::Place{"<start-up>", line});
    };
    run(kStartupScript.substr(0, kCheckStart), 1);
    builtins::restoreBuiltins();
    start.enter();
    run(kStartupScript.substr(kCheckStart), kCheckLine);
}

// The exit status of a program ended by Ctrl-C, as a shell reports a process that SIGINT ended.
constexpr int kInterruptedStatus = 130;

// Runs the job and turns what ends it into the exit status, after the report of an error.
int runGuarded(const std::function<void()>& job) {
    values::holdMemoryReserve();
    try {
        job();
        values::consoleFlush();
        return 0;
    } catch (const values::SplitError& e) {
        values::consoleWrite(e.message());
        reportNeverClosed(e);
        return 51;
    } catch (const values::InterruptError& e) {
        reportError(e);
        builtins::closeOpenWindow();
        return kInterruptedStatus;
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

int runInterpreter(const CommandLine& line) {
    Interpreter interpreter;
    Interpreter::Current current(interpreter);
    switch (line.form) {
        case RunForm::Help:
            values::consoleWrite(usageText());
            values::consoleFlush();
            return 0;
        case RunForm::Version:
            values::consoleWrite(versionText());
            values::consoleFlush();
            return 0;
        case RunForm::Misuse:
            std::fprintf(stderr, "zorv: %s\n", line.problem.c_str());
            std::fwrite(usageText().data(), 1, usageText().size(), stderr);
            return 2;
        default:
            break;
    }
    unsigned long long budget;
    try {
        budget = memoryBudget();
    } catch (const values::ZorvError& e) {
        reportError(e);
        return 1;
    }
    return runOnInterpreterStack(budget, [budget, &line] {
        try {
            limitMemory(budget);
        } catch (const values::ZorvError& e) {
            reportError(e);
            return 1;
        }
        if (line.warnings) values::enableWarnings();
        if (line.form == RunForm::StartupScript) return runGuarded(runStartup);
        values::catchInterrupts();
        if (line.form == RunForm::Prompt) return runGuarded([&line] { runPrompt(line.arguments); });
        return runGuarded([&line] { runProgram(programSource(line), line.arguments); });
    });
}

}  // namespace startup
