#include <cstdint>
#include <iterator>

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
    passEnded(f, runBlockOnce(body, std::move(scope), nullptr, bodyPlace(f)));
}

// The condition of an until loop, taken again before every round. While the loop runs, the
// frame's bindings stay as they are (the body binds in a scope of its own), so a condition of
// two names or literals finds where its names lie once and reads them there after.
class LoopCondition {
  public:
    LoopCondition(const Frame& f, const Statement& s) : f_(f), s_(s) {}

    bool holds() {
        if (found_) {
            const values::Value* left = left_.value();
            const values::Value* right = right_.value();
            std::int64_t result;
            if (left->kind() == values::kinds::Integer &&
                right->kind() == values::kinds::Integer &&
                eval::integerStep(left->intValue, right->intValue, op_, result))
                return result != 0;
        }
        const bool held = condition(f_, s_, 0);
        // The first evaluation compiled and linked the condition's chain.
        if (!tried_) {
            tried_ = true;
            found_ = findOperands();
        }
        return held;
    }

  private:
    // A literal, or the entry of a bound name.
    struct Operand {
        const values::Value* literal = nullptr;
        const values::ValueRef* entry = nullptr;
        const values::Value* value() const { return literal ? literal : entry->get(); }
    };

    bool findOperand(const compile::ChainOperand& from, Operand& operand) const {
        if (from.literal) {
            operand.literal = from.literal;
            return true;
        }
        if (!from.readsName) return false;
        operand.entry = f_.view().findRef(from.name);
        return operand.entry && *operand.entry;
    }

    // Whether the condition is two names or literals with an operator between; true once
    // where they lie is found.
    bool findOperands() {
        const std::size_t index = s_.first;
        if (!s_.compiled || index >= std::size(s_.compiled->chains)) return false;
        const compile::CompiledChain* chain = s_.compiled->chains[index].get();
        if (!chain) return false;
        if (chain->shape != compile::CompiledChain::Shape::Pair) return false;
        op_ = chain->op;
        return findOperand(chain->left, left_) && findOperand(chain->right, right_);
    }

    const Frame& f_;
    const Statement& s_;
    bool tried_ = false;
    bool found_ = false;
    Operand left_;
    Operand right_;
    eval::Operator op_ = eval::Operator::None;
};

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
        rounds.run(*body, f);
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
    LoopCondition held(f, s);
    while (held.holds()) {
        if (!body) body = &bodyCode(s, 1, made);
        rounds.run(*body, f);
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
