#include "startup/prompt.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "builtins/console.h"
#include "builtins/line_editor.h"
#include "eval/evaluate.h"
#include "compile/code.h"
#include "exec/run_block.h"
#include "startup/program.h"
#include "startup/report.h"
#include "values/convert.h"
#include "values/interrupt.h"
#include "values/memory_reserve.h"
#include "values/output.h"

namespace startup {
namespace {

constexpr std::string_view kWelcome =
    "ZORV 3 prompt: each line runs as you enter it; Ctrl-C stops it, Ctrl-D leaves.\n";
constexpr std::string_view kFirstPrompt = "> ";
constexpr std::string_view kContinuationPrompt = "... ";
// The name errors at the prompt are reported under; lines are counted from the first typed.
constexpr std::string_view kPromptFile = "<prompt>";

// The scopes every line runs in, as a block's outer and local bindings.
struct PromptScopes {
    values::Scope outer;
    values::Scope local;
};

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The one non-empty token of lines made of a single operand; nullptr for anything else (a
// keyword statement, a call with more, an assignment, several lines).
const std::string* singleOperand(const parse::LineList& lines) {
    const std::string* only = nullptr;
    for (const parse::TokenLine& line : lines)
        for (const std::string& token : line) {
            if (token.empty()) continue;
            if (only) return nullptr;
            only = &token;
        }
    if (!only || compile::keywordOf(*only) != compile::Keyword::None) return nullptr;
    return only;
}

// Shows the operand's value in its text form, unless it is "unspecified".
void echoValue(const std::string& operand, PromptScopes& scopes, int line) {
    exec::setOutermostPlace(exec::Place{kPromptFile, line});
    values::Scope outer = scopes.outer;
    outer.overlayBuiltins();
    values::Value value;
    try {
        value = eval::evaluateChain(operand, eval::ScopeView{&outer, &scopes.local}, true);
    } catch (values::ZorvError& e) {
        if (!e.located) {
            e.located = true;
            e.file = kPromptFile;
            e.line = line;
            e.statement = operand;
        }
        throw;
    }
    if (value.kind() == values::kinds::Unspecified) return;
    values::consoleWrite(values::toText(value));
    values::consoleWrite("\n");
}

// Runs the lines as `exec` runs a text: in the prompt's scopes, which take the bindings the
// lines leave. After an error the scopes stay as they were before the lines.
void runLines(const compile::Code& code, PromptScopes& scopes, int line) {
    if (const std::string* operand = singleOperand(*code.lines)) {
        echoValue(*operand, scopes, line);
        return;
    }
    values::Scope outer = scopes.outer;
    values::Scope local = scopes.local;
    exec::runBlock(code, &outer, &local, exec::Place{kPromptFile, line});
    scopes.outer = std::move(outer);
    scopes.local = std::move(local);
}

// Runs the text and reports what goes wrong; the prompt goes on after any error.
void runReported(const compile::Code& code, PromptScopes& scopes, int line) {
    try {
        runLines(code, scopes, line);
    } catch (const values::ZorvError& e) {
        reportError(e);
    } catch (const values::SplitError& e) {
        reportNeverClosed(e);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    } catch (const std::length_error&) {
        reportOutOfMemory();
    }
    values::holdMemoryReserve();
    values::consoleFlush();
}

// The names Tab completes: keywords, built-ins and the names the prompt's scopes hold.
std::vector<std::string> visibleNames(const PromptScopes& scopes) {
    std::vector<std::string> names;
    for (std::string_view keyword : compile::keywordNames()) names.emplace_back(keyword);
    auto add = [&](const std::string& name, const values::ValueRef&) { names.push_back(name); };
    values::builtinTable().forEach(add);
    scopes.outer.forEachOwn(add);
    scopes.local.forEachOwn(add);
    return names;
}

}  // namespace

std::string historyPath() {
    if (const char* chosen = std::getenv("ZORV_HISTORY")) return chosen;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.zorv_history";
}

void runPrompt(const std::vector<std::string>& arguments) {
    PromptScopes scopes;
    scopes.outer.bind("__ARGS__", values::makeRef(argumentList(arguments)));
    if (builtins::lineEditingAvailable()) {
        if (std::string path = historyPath(); !path.empty()) builtins::keepHistoryFile(path);
        builtins::completeNamesFrom([&scopes] { return visibleNames(scopes); });
    }
    values::consoleWrite(kWelcome);
    std::string pending;  // the text typed so far while a marker is open
    int linesRead = 0;
    int firstLine = 0;
    for (;;) {
        values::clearInterrupt();
        values::consoleWrite(pending.empty() ? kFirstPrompt : kContinuationPrompt);
        std::optional<std::string> typed;
        try {
            typed = builtins::readConsoleLine();
        } catch (const values::InterruptError&) {
            values::consoleWrite("\n");
            pending.clear();
            continue;
        }
        if (!typed) break;
        ++linesRead;
        if (!pending.empty() && isBlank(*typed)) {
            pending.clear();
            continue;
        }
        if (pending.empty()) {
            firstLine = linesRead;
            pending = std::move(*typed);
        } else {
            pending += '\n';
            pending += *typed;
        }
        values::Shared<const compile::Code> code;
        try {
            code = compile::compileCode(pending);
        } catch (const values::SplitError&) {
            continue;  // a marker is open: the text goes on on the next line
        } catch (const values::ZorvError& e) {
            reportError(e);
            pending.clear();
            continue;
        }
        pending.clear();
        runReported(*code, scopes, firstLine);
    }
    values::consoleWrite("\n");
    values::consoleFlush();
}

}  // namespace startup
