#include "exec/run_block.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "eval/evaluate.h"
#include "exec/exec_state.h"
#include "exec/statement_shortcuts.h"
#include "exec/frame.h"
#include "values/errors.h"
#include "values/memory_reserve.h"
#include "values/stack_guard.h"

namespace exec {
namespace {

// Statement texts in error reports are cut to their first line and this many characters.
constexpr std::size_t kShownStatementLength = 160;

std::string shownStatement(const Statement& s) {
    std::string text = s.text();
    std::size_t cut = text.find('\n');
    bool shortened = false;
    if (cut != std::string::npos) {
        text.resize(cut);
        shortened = true;
    }
    if (text.size() > kShownStatementLength) {
        text.resize(kShownStatementLength);
        shortened = true;
    }
    if (shortened) text += " ...";
    return text;
}

// Normalizes every Value of the lookup view, built-ins included, which is what the language
// does before each statement; it is only needed when a Value was made or left not normal since
// this frame last did it.
[[gnu::noinline]] void normalizeView(Frame& f) {
    auto normalizeEntry = [](const std::string&, const values::ValueRef& ref) {
        if (ref && !values::isNormal(*ref)) values::normalize(*ref);
    };
    f.outer.forEachOwnUnordered(normalizeEntry);
    f.local.forEachOwnUnordered(normalizeEntry);
    if (f.outer.hasBuiltins()) values::builtinTable().forEachOwnUnordered(normalizeEntry);
    f.seenWrites = values::abnormalWrites();
}

// The handlers of the statement keywords, by compile::Keyword.
constexpr KeywordHandler kHandlers[] = {
    nullptr,   runCompare, runEach,  runUntil, runEnd,  runAdd,   runRemove,
    runList,   runWhere,   runIndex, runExec,  runAlso, runClass, runDelete,
};
static_assert(std::size(kHandlers) == static_cast<std::size_t>(compile::Keyword::Delete) + 1);

// The compiled statement with its operands from the first token.
Statement wholeStatement(const compile::CompiledStatement& compiled) {
    Statement s;
    s.compiled = &compiled;
    s.tokens = compiled.tokens.data();
    s.size = compiled.tokens.size();
    return s;
}

// Runs one statement by its form. Inline in both copies of the statement loop below (a called
// function's and the shared one): out of line, it made a loop's round a fifth slower.
[[gnu::always_inline]] inline void runStatement(Frame& f,
                                                const compile::CompiledStatement& compiled) {
    using compile::StatementForm;
    if (compiled.form == StatementForm::Keyword) {
        Statement s = wholeStatement(compiled);
        s.first = 1;
        kHandlers[static_cast<std::size_t>(compiled.keyword)](f, s);
    } else if (compiled.form == StatementForm::NameCompound) {
        if (!compoundInPlace(f, compiled)) runNameAssignment(f, compiled);
    } else if (compiled.form == StatementForm::NameAssignment) {
        runNameAssignment(f, compiled);
    } else if (compiled.form == StatementForm::Call) {
        eval::callValueKept(*compiled.tokens[0], compiled.call, f.view());
    } else {
        runAssignment(f, wholeStatement(compiled));
    }
}

std::string placeText(const Frame& f) {
    return std::string(f.place.file) + ":" + std::to_string(f.line());
}

// Gives the error the place and text of the frame's running statement.
void locate(values::ZorvError& e, const Frame& f) {
    e.located = true;
    e.file = std::string(f.place.file);
    e.line = f.line();
    e.statement = shownStatement(wholeStatement(*f.running));
    e.callDepth = eval::currentCallDepth();
}

// An error located inside a call passing the statement that made the call: the statement's
// place is added to the calls that led to the error.
void noteCaller(values::ZorvError& e, const Frame& f) {
    const int depth = eval::currentCallDepth();
    if (depth >= e.callDepth) return;
    e.callDepth = depth;
    if (e.calledFrom.size() == values::ZorvError::kCallsShown) {
        e.moreCalls = true;
        return;
    }
    try {
        e.calledFrom.push_back(placeText(f));
    } catch (const std::bad_alloc&) {
        e.moreCalls = true;  // the shortage is the report to make, not the trace
    }
}

// Makes a frame the running one for the time of one run. The frame starts as normalized as
// its caller is: when the caller has Values to normalize, so does its first statement.
class ActiveFrame {
  public:
    explicit ActiveFrame(Frame& f)
        : state_(state()), caller_(std::exchange(state_.runningFrame, &f)) {
        const std::uint64_t writes = values::abnormalWrites();
        f.seenWrites = caller_ && caller_->seenWrites != writes ? writes - 1 : writes;
    }
    ActiveFrame(const ActiveFrame&) = delete;
    ActiveFrame& operator=(const ActiveFrame&) = delete;
    ~ActiveFrame() { state_.runningFrame = caller_; }

  private:
    ExecState& state_;
    Frame* caller_;
};

// Runs the statements of the code in the frame until one ends the block. Inline in a called
// function's frame: a script's call then nests one native call less, which deep recursion
// feels.
[[gnu::always_inline]] inline void runStatementsInPlace(Frame& f, const compile::Code& code) {
    // Found once: the interpreter running the code stays the current one until it ends.
    const std::uint64_t& writes = values::state().abnormalWrites;
    for (const compile::CompiledStatement& compiled : code.statements) {
        if (f.isEnded()) break;
        if (f.seenWrites != writes) normalizeView(f);
        f.running = &compiled;
        try {
            runStatement(f, compiled);
        } catch (values::ZorvError& e) {
            if (!e.located)
                locate(e, f);
            else
                noteCaller(e, f);
            throw;
        } catch (values::SplitError& e) {
            // A token of the statement (a body, a group) whose text starts on its line.
            e.locate(f.place.file, f.line());
            throw;
        } catch (const std::bad_alloc&) {
            // Thrown where the memory ran out; by now that statement's partial work is freed,
            // and the reserve makes room for the report whatever is still held.
            values::releaseMemoryReserve();
            values::ZorvError e("out of memory");
            locate(e, f);
            throw e;
        } catch (const std::length_error&) {
            values::releaseMemoryReserve();
            values::ZorvError e("out of memory");
            locate(e, f);
            throw e;
        }
    }
}

// runStatementsInPlace out of line: the one copy that blocks and the rounds of loops share.
[[gnu::noinline]] void runStatements(Frame& f, const compile::Code& code) {
    runStatementsInPlace(f, code);
}

// Runs the statements of the code in the frame, the running one meanwhile. Inline: every
// block and every round of a loop passes through it.
[[gnu::always_inline]] inline void runFrame(Frame& f, const compile::Code& code) {
    ActiveFrame active(f);
    runStatements(f, code);
}

}  // namespace

Place currentPlace() {
    const Frame* runningFrame = state().runningFrame;
    if (!runningFrame) return state().outermostPlace;
    return Place{runningFrame->place.file, runningFrame->line()};
}

void setOutermostPlace(Place place) {
    state().outermostPlace = place;
}

values::WarningPlace currentWarningPlace() {
    const Place place = currentPlace();
    values::WarningPlace found{std::string(place.file), place.firstLine, {}};
    const Frame* runningFrame = state().runningFrame;
    if (runningFrame && runningFrame->running)
        found.statement = shownStatement(wholeStatement(*runningFrame->running));
    return found;
}

BlockResult runBlock(const compile::Code& code, values::Scope* outerScope,
                     values::Scope* localScope, const Place& place) {
    values::checkStack();
    Frame f;
    // The caller's bindings move in and are moved back at exit: nothing reads them meanwhile,
    // and an error ends the run. One Scope passed in both roles is copied for the outer role.
    if (outerScope) f.outer = outerScope == localScope ? *outerScope : std::move(*outerScope);
    f.outer.overlayBuiltins();
    if (localScope) f.local = std::move(*localScope);
    f.place = place;
    runFrame(f, code);
    BlockResult result{std::move(f.returnValue), f.ended};
    if (outerScope) *outerScope = std::move(f.outer);
    if (localScope) *localScope = std::move(f.local);
    return result;
}

BlockResult runBlockOnce(const compile::Code& code, values::Scope&& outerScope,
                         values::Scope* localScope, const Place& place) {
    values::checkStack();
    Frame f(std::in_place, [&] { return std::move(outerScope); });
    f.outer.overlayBuiltins();
    if (localScope && !localScope->empty()) f.local = std::move(*localScope);
    f.place = place;
    runFrame(f, code);
    if (localScope) *localScope = std::move(f.local);
    return BlockResult{std::move(f.returnValue), f.ended};
}

values::Value runFunction(const compile::Code& body, ScopeMaker calleeScope, const Place& place) {
    // The stack was checked by the call.
    Frame f(std::in_place, [&] { return calleeScope.make(calleeScope.context); });
    f.outer.overlayBuiltins();
    f.place = place;
    ActiveFrame active(f);
    runStatementsInPlace(f, body);
    return f.returnValue ? std::move(*f.returnValue) : values::makeInteger(0);
}

RepeatedBlock::RepeatedBlock(values::Scope& scope, Place place, Roles roles)
    : scope_(scope), roles_(roles) {
    frame_.place = place;
}

RepeatedBlock::~RepeatedBlock() {
    release();
}

void RepeatedBlock::release() {
    if (kept_) giveBack();
}

void RepeatedBlock::giveBack() {
    // The scope is what a block's bindings of its role are at its exit.
    scope_ = std::move(roles_ == Roles::Both ? frame_.local : frame_.outer);
    frame_.outer.clear();
    frame_.local.clear();
    kept_ = false;
}

void RepeatedBlock::bind(values::Symbol name, values::ValueRef ref) {
    // The kept frame's outer bindings are the scope itself only in the roles Outer.
    if (!kept_ || roles_ != Roles::Outer) {
        release();
        scope_.bind(name, std::move(ref));
        return;
    }
    frame_.outer.bind(name, std::move(ref));
}

void RepeatedBlock::keep() {
    if (roles_ == Roles::Both) {
        // Both roles share one map until one of them changes.
        scope_.keepOwnEntriesShared();
        frame_.outer = scope_;
        frame_.outer.overlayBuiltins();
        frame_.local = std::move(scope_);
    } else {
        frame_.outer = std::move(scope_);
        frame_.outer.overlayBuiltins();
    }
    kept_ = true;
}

void RepeatedBlock::passEnded(Frame& caller) {
    caller.returnValue = std::move(frame_.returnValue);
    caller.ended = true;
    frame_.returnValue.reset();
    frame_.ended = false;
}

void runKeptFrame(Frame& f, const compile::Code& code) {
    runFrame(f, code);
}

}  // namespace exec
