#include <vector>

#include "eval/evaluate.h"
#include "exec/exec_state.h"
#include "exec/frame.h"
#include "exec/statement_shortcuts.h"

namespace exec {
namespace {

// The Value a body that is only "end NAME" or "end LITERAL" gives in the scope, read without a
// frame: such a body can neither fail nor bind. nullptr for any other body (or one whose
// operand has not been compiled yet, at its first run).
const values::Value* endValueOnly(const compile::Code& body, const values::Scope& scope) {
    if (body.statements.size() != 1) return nullptr;
    const compile::CompiledStatement& only = body.statements[0];
    if (only.keyword != compile::Keyword::End || only.tokens.size() != 2) return nullptr;
    const values::Shared<const compile::CompiledChain>& chain = only.chains[1];
    return chain ? eval::readSingleInPlace(*chain, eval::ScopeView{&scope}) : nullptr;
}

// Ends the frame with the Value the body gives when it is only "end NAME" or "end LITERAL";
// false when it is not, having done nothing.
bool endedByValueOnly(Frame& f, const compile::Code& body, const values::Scope& scope) {
    const values::Value* given = endValueOnly(body, scope);
    if (!given) return false;
    f.returnValue.emplaceFrom([&] { return values::Value(*given); });
    f.ended = true;
    return true;
}

// Runs the body of a compare whose condition held.
void runCompareBody(Frame& f, const compile::Code& body, bool outerAsIs) {
    values::Scope scope = outerAsIs ? f.outer : bodyScope(f);
    if (f.isNormalized() && !outerAsIs) {
        scope.overlayBuiltins();
        if (endedByValueOnly(f, body, scope)) return;
    }
    passEnded(f, runBlock(body, &scope, nullptr, bodyPlace(f)));
}

}  // namespace

void runCompare(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    if (!condition(f, s, 0)) return;
    values::Shared<const compile::Code> made;
    const compile::Code& body = bodyCode(s, 1, made);
    // The body's frame would normalize first when Values wait for it; else "end NAME" only
    // reads the name, with the built-ins over the scope as they are in that frame: the outer
    // bindings themselves when nothing is written over them and they show the built-ins.
    const bool outerAsIs = f.local.empty() && f.outer.builtinsOnTop();
    if (outerAsIs && f.isNormalized() && endedByValueOnly(f, body, f.outer)) return;
    runCompareBody(f, body, outerAsIs);
}

void runEach(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::Value collection = evaluate(f, s, 0);
    values::Scope scope = bodyScope(f);
    // The elements as they are now: the collection's list shares its array with the variable's
    // until either changes, and a change the body makes copies the variable's away.
    values::ElementList items;
    if (collection.kind() == values::kinds::String) {
        items.mutate().reserve(collection.text().size());
        for (char c : collection.text())
            items.push_back(values::makeRef(values::makeString(std::string(1, c))));
    } else {
        items = collection.elements();
    }
    RepeatedBlock rounds(scope, bodyPlace(f), RepeatedBlock::Roles::Outer);
    values::Symbol& elementName = state().elementName;
    if (!elementName) elementName = values::intern("element");
    values::Shared<const compile::Code> made;
    const compile::Code* body = nullptr;  // compiled at the first run
    for (const values::ValueRef& item : items) {
        rounds.bind(elementName, item);
        if (!body) body = &bodyCode(s, 1, made);
        passEnded(f, rounds.run(*body));
        if (f.isEnded()) return;
    }
}

void runUntil(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::Scope loop = bodyScope(f);
    RepeatedBlock rounds(loop, bodyPlace(f));
    // The body is compiled at its first use and linked for the next rounds.
    values::Shared<const compile::Code> made;
    const compile::Code* body = nullptr;
    while (condition(f, s, 0)) {
        if (!body) body = &bodyCode(s, 1, made);
        passEnded(f, rounds.run(*body));
        if (f.isEnded()) return;
    }
}

void runEnd(Frame& f, const Statement& s) {
    if (s.count() >= 1) {
        // Made in the frame's room, or copied there from where it lies.
        const values::Value& given = evaluateInPlace(f, s, 0, f.returnValue);
        if (!f.returnValue || &given != &*f.returnValue) f.returnValue = values::Value(given);
    }
    f.ended = true;
}

}  // namespace exec
