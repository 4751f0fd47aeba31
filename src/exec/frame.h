// The frame of one running block, shared by runBlock and the keyword statements: its outer
// and local bindings, return value and ended flag, and the helpers every statement uses to
// find, bind and evaluate names by the language's binding rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compile/code.h"
#include "eval/evaluate.h"
#include "eval/scope_view.h"
#include "exec/run_block.h"
#include "values/stack_guard.h"
#include "values/value.h"
#include "values/value_room.h"

namespace exec {

struct Frame {
    Frame() = default;
    // A frame whose outer bindings make() makes in place.
    template <class MakeScope>
    Frame(std::in_place_t, MakeScope&& make) : outer(make()) {}

    values::Scope outer;
    values::Scope local;
    values::ValueRoom returnValue;  // none: "integer" 0
    bool ended = false;
    Place place;
    const compile::CompiledStatement* running = nullptr;  // the statement running now
    // values::abnormalWrites() when this frame last normalized its view: while the count is the
    // same, every Value it sees is normal.
    std::uint64_t seenWrites = 0;

    // The lookup view: outer bindings first, local bindings second.
    eval::ScopeView view() const { return {&outer, &local}; }
    bool isEnded() const { return ended; }
    // The line of the statement running now.
    int line() const { return place.firstLine + (running ? running->lineOffset : 0); }
    // Whether every Value the frame sees is normal (nothing to do before a statement).
    bool isNormalized() const { return seenWrites == values::abnormalWrites(); }
};

// Runs one block again and again with one Scope: each run is runBlock(code, &scope, &scope,
// place) in the roles Both (a loop's body), runBlock(code, &scope, nullptr, place) in the roles
// Outer (an `each` body: fresh local bindings each run). While the runs bind no name the frame
// is kept from one run to the next instead of being built again.
class RepeatedBlock {
  public:
    enum class Roles { Both, Outer };

    RepeatedBlock(values::Scope& scope, Place place, Roles roles = Roles::Both);
    ~RepeatedBlock();
    RepeatedBlock(const RepeatedBlock&) = delete;
    RepeatedBlock& operator=(const RepeatedBlock&) = delete;

    // Binds the name in the scope before the next run.
    void bind(values::Symbol name, values::ValueRef ref);
    // Runs the code once more; a run ended by `end` passes its value on to `caller` and ends
    // the caller too. Inline: every round of a loop passes through it.
    void run(const compile::Code& code, Frame& caller);

  private:
    // Makes the frame of the runs from the scope.
    void keep();
    // Passes the value a run ended with on to `caller`, and ends it.
    void passEnded(Frame& caller);
    // Gives the scope back as the last run left it (release: when the frame keeps it); the
    // next run builds its frame again.
    void release();
    void giveBack();

    values::Scope& scope_;
    Frame frame_;
    Roles roles_;
    bool kept_ = false;  // frame_ holds the scope as the next run starts with it
};

// Runs the code in a frame made already (a loop's kept frame), the running one meanwhile.
void runKeptFrame(Frame& f, const compile::Code& code);

inline void RepeatedBlock::run(const compile::Code& code, Frame& caller) {
    values::checkStack();
    if (!kept_) keep();
    frame_.outer.forgetChanges();
    frame_.local.forgetChanges();
    runKeptFrame(frame_, code);
    if (frame_.ended) passEnded(caller);
    // A run that changed a binding leaves the frame to be built again from the scope it left.
    if (frame_.outer.bindingsChanged() || frame_.local.bindingsChanged()) giveBack();
}

// A statement with its empty tokens removed; the operands are the tokens after the keyword.
struct Statement {
    const compile::CompiledStatement* compiled = nullptr;  // what links its compiled parts
    const std::string* const* tokens = nullptr;
    std::size_t size = 0;
    std::size_t first = 0;  // index of the first token after the keyword

    std::size_t count() const { return size - first; }
    const std::string& operand(std::size_t i) const { return *tokens[first + i]; }
    // The operand i as a name.
    values::Symbol name(std::size_t i) const {
        if (compiled)
            if (const values::Symbol known = compiled->names[first + i]) return known;
        return values::intern(operand(i));
    }
    std::string text() const;
};

// Throws "incomplete statement: TEXT".
[[noreturn]] void incompleteStatement(const Statement& s);

// Throws "incomplete statement: TEXT" unless the statement has at least n operands.
inline void requireOperands(const Statement& s, std::size_t n) {
    if (s.count() < n) incompleteStatement(s);
}

// The entry bound to the name: in the outer bindings when they hold it, else in the local
// bindings; nullptr when neither does. The entry's reference may be empty.
inline const values::ValueRef* findVariable(const Frame& f, values::Symbol name) {
    if (const values::ValueRef* ref = f.outer.findRef(name)) return ref;
    return f.local.findRef(name);
}

// Throws "no variable named 'NAME'" for the statement's first operand.
[[noreturn]] void noVariable(const Statement& s);

// The Value bound to the name that is the statement's first operand; throws "no variable
// named 'NAME'" when it is bound nowhere. Inline: every list statement passes through it.
inline values::ValueRef requireVariable(Frame& f, const Statement& s) {
    const values::ValueRef* slot = findVariable(f, s.name(0));
    if (!slot || !*slot) noVariable(s);
    return *slot;
}

// Binds in the outer bindings when they already hold the name, else in the local bindings.
void bindName(Frame& f, values::Symbol name, values::ValueRef ref);

// Evaluates the statement's operand i in the lookup view.
values::Value evaluate(const Frame& f, const Statement& s, std::size_t i, bool runBlocks = true);

// Where the chain of the statement's operand i is linked; nullptr when it is not.
values::Shared<const compile::CompiledChain>* linkedChain(const Statement& s, std::size_t i);

// evaluateInPlace for an operand whose chain is not linked to its statement.
const values::Value& evaluateUnlinkedInPlace(const Frame& f, const Statement& s, std::size_t i,
                                             values::ValueRoom& storage);

// evaluate, but an operand that is one variable or literal gives that Value itself, good until
// code runs or the variable is written; any other Value is made in `storage`. Inline: `end`
// passes through it at every call of a function.
inline const values::Value& evaluateInPlace(const Frame& f, const Statement& s, std::size_t i,
                                            values::ValueRoom& storage) {
    const std::size_t index = s.first + i;
    if (!s.compiled || index >= std::size(s.compiled->chains))
        return evaluateUnlinkedInPlace(f, s, i, storage);
    return eval::evaluateChainInPlace(s.operand(i), s.compiled->chains[index], f.view(), true,
                                      storage);
}

// Evaluates the statement's operand i as a condition: true when its integer form is not 0.
// (condition, its inline form, is in statement_shortcuts.h.)
bool conditionInGeneral(const Frame& f, const Statement& s, std::size_t i);

// bodyCode for a body not linked yet: compiles it and links it, or keeps it in `made`.
const compile::Code& linkBodyCode(const Statement& s, std::size_t i,
                                  values::Shared<const compile::Code>& made);

// The code of the statement's operand i, a body token "{...}": linked to the statement when
// it is the statement's body operand (which lives as long as the block's code runs), else in
// `made`. Inline: a compare runs it at every call of the function it stands in.
inline const compile::Code& bodyCode(const Statement& s, std::size_t i,
                                     values::Shared<const compile::Code>& made) {
    if (s.compiled && s.first + i == 2 && s.compiled->body) return *s.compiled->body;
    return linkBodyCode(s, i, made);
}

// The Scope a compare, each or until body works in: outer bindings, local written over them.
values::Scope bodyScope(const Frame& f);

// The place of a body that is a token of the running statement.
Place bodyPlace(const Frame& f);

// When a body run ended with `end`, takes over its value and ends this block too.
void passEnded(Frame& f, BlockResult&& body);

using compile::bodyText;

// Keyword statements, one function each; the statement's tokens start after the keyword.
using KeywordHandler = void (*)(Frame&, const Statement&);
void runCompare(Frame& f, const Statement& s);
void runEach(Frame& f, const Statement& s);
void runUntil(Frame& f, const Statement& s);
void runEnd(Frame& f, const Statement& s);
void runAdd(Frame& f, const Statement& s);
void runRemove(Frame& f, const Statement& s);
void runList(Frame& f, const Statement& s);
void runWhere(Frame& f, const Statement& s);
void runIndex(Frame& f, const Statement& s);
void runExec(Frame& f, const Statement& s);
void runAlso(Frame& f, const Statement& s);
void runClass(Frame& f, const Statement& s);
void runDelete(Frame& f, const Statement& s);

// The assignment statement: plain, compound, bracket and attribute-path targets.
void runAssignment(Frame& f, const Statement& s);
// The assignment to a plain name, "name OP value", run from its compiled form.
void runNameAssignment(Frame& f, const compile::CompiledStatement& statement);

}  // namespace exec
