#include <cstdint>
#include <string>

#include "compile/code_cache.h"
#include "eval/evaluate.h"
#include "eval/operators.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/stack_guard.h"
#include "values/value_room.h"

namespace eval {

using values::Value;

namespace {

// The Value of an operand that is neither a name read in place, a literal nor a call, made in
// storage.
[[gnu::noinline]] const Value& madeOperand(const ChainToken& token, const ScopeView& scope,
                                           bool runBlocks, values::ValueRoom& storage) {
    switch (token.lead) {
        case '(': {
            std::int64_t combined;
            if (token.group && integerChain(*token.group, scope, combined))
                return storage.emplace(values::makeInteger(combined));
            return storage.emplaceFrom(
                [&] { return evaluateChainKept(*token.text, token.group, scope, true); });
        }
        default:
            return storage.emplaceFrom(
                [&] { return evaluateOperand(token, scope, runBlocks); });
    }
}

// The operand's Value: the variable itself when the token only reads one and `keep` is false
// (nothing that runs before the Value is used can change it), the literal when the token is
// one, else a Value made in storage.
inline const Value& operand(const ChainToken& token, const ScopeView& scope, bool runBlocks,
                            bool keep, values::ValueRoom& storage) {
    if (!keep && token.plainName) {
        const values::ValueRef* ref = scope.findRef(token.name);
        return ref && *ref ? **ref : unboundName(*token.text, scope);
    }
    if (token.hasLiteral) return token.literal;
    // A call is made here rather than in madeOperand: a script's call then nests one native
    // call less, which deep recursion feels.
    if (token.lead == '$')
        return storage.emplaceFrom([&] { return callValueKept(*token.text, token.call, scope); });
    return madeOperand(token, scope, runBlocks, storage);
}

// applyOperator on the operands of two tokens: an attribute named by a string literal is found
// by the name's Symbol, which the compiled token holds, without its text looked up.
inline Value applyStep(const Value& left, const Value& right, Operator op,
                       const ChainToken& rightToken) {
    if (op == Operator::Attribute && rightToken.hasLiteral && rightToken.name) {
        const Value* member = left.attributes().find(rightToken.name);
        return member ? *member : Value();
    }
    return applyOperator(left, right, op);
}

// A chain of one operand, which is its Value.
bool isSingle(const std::vector<ChainToken>& queue) {
    return queue.size() == 1 && !queue[0].isNot && !queue[0].isOperator;
}

// Folds the queue strictly left to right: any queue but the usual "a op b".
[[gnu::noinline]] Value foldSteps(const std::vector<ChainToken>& queue, const ScopeView& scope,
                                  bool runBlocks) {
    const std::size_t n = queue.size();
    values::ValueRoom leftStorage;
    values::ValueRoom rightStorage;
    Value result = values::makeInteger(0);
    const ChainToken* pending = nullptr;
    std::size_t q = 0;
    while (q < n) {
        bool negated = false;
        if (queue[q].isNot) {
            negated = true;
            if (++q == n) throw values::ZorvError("'not' needs an operand");
        }
        // A negated step with no operator pending is read as a first step.
        const bool negatedFirst = negated && pending == nullptr;

        const Value* left;
        if (queue[q].isOperator) {
            left = &leftStorage.emplace(values::makeInteger(0));
        } else {
            const ChainToken& token = queue[q++];
            const bool rightRunsCode = q + 1 < n && queue[q + 1].runsCode;
            left = &operand(token, scope, runBlocks, rightRunsCode, leftStorage);
        }
        if (pending != nullptr) {
            if (negated) {
                left = &leftStorage.emplace(
                    values::makeInteger(values::toInteger(*left) == 0 ? 1 : 0));
            }
            Value step = applyOperator(result, *left, pending->op);
            left = &leftStorage.emplace(std::move(step));
        }
        if (q == n) {
            result = *left;
            if (negatedFirst) result.intValue = result.intValue == 0 ? 1 : 0;
            break;
        }
        const Operator op = queue[q++].op;
        if (q < n) {
            const ChainToken& rightToken = queue[q++];
            const Value& right = operand(rightToken, scope, runBlocks, false, rightStorage);
            result = applyStep(*left, right, op, rightToken);
        } else {
            result = applyOperator(*left, rightStorage.emplace(values::makeInteger(-1)), op);
        }
        if (negatedFirst) {
            result.setKind(values::kinds::Integer);
            result.intValue = result.intValue <= 0 ? 1 : 0;
        }
        if (q == n) break;
        const ChainToken& next = queue[q++];
        pending = next.text->empty() ? nullptr : &next;
    }
    return result;
}

// Folds the queue strictly left to right; the usual "a op b", one step with no pending
// operator, inline.
[[gnu::always_inline]] inline Value fold(const std::vector<ChainToken>& queue,
                                         const ScopeView& scope, bool runBlocks) {
    if (queue.size() != 3 || queue[0].isNot || queue[0].isOperator)
        return foldSteps(queue, scope, runBlocks);
    values::ValueRoom leftStorage;
    values::ValueRoom rightStorage;
    const Value& left = operand(queue[0], scope, runBlocks, queue[2].runsCode, leftStorage);
    const Value& right = operand(queue[2], scope, runBlocks, false, rightStorage);
    return applyStep(left, right, queue[1].op, queue[2]);
}

}  // namespace

Value evaluateChain(std::string_view text, const ScopeView& scope, bool runBlocks) {
    values::Shared<const CompiledChain> chain = compile::codeCache().chain(text);
    return evaluateChainKept(text, chain, scope, runBlocks);
}

Value evaluateChainKept(std::string_view text, values::Shared<const CompiledChain>& chain,
                        const ScopeView& scope, bool runBlocks) {
    values::checkStack();
    if (!chain) chain = compile::compileChain(text);
    const std::vector<ChainToken>& queue = chain->tokens;
    if (isSingle(queue)) {
        values::ValueRoom storage;
        const Value& single = operand(queue[0], scope, runBlocks, false, storage);
        return storage ? std::move(*storage) : single;
    }
    return fold(queue, scope, runBlocks);
}

bool evaluateCondition(std::string_view text, values::Shared<const CompiledChain>& chain,
                       const ScopeView& scope) {
    bool truth;
    if (chain && integerCondition(*chain, scope, truth)) return truth;
    return values::toInteger(evaluateChainKept(text, chain, scope, true)) != 0;
}

const Value& evaluateChainMade(std::string_view text, values::Shared<const CompiledChain>& chain,
                               const ScopeView& scope, bool runBlocks, values::ValueRoom& storage) {
    if (!chain) chain = compile::compileChain(text);
    const std::vector<ChainToken>& queue = chain->tokens;
    // Folding nests no deeper by itself: every operand that runs code (a call, a group, a
    // block) checks the stack where it starts.
    if (!isSingle(queue)) return storage.emplaceFrom([&] { return fold(queue, scope, runBlocks); });
    // One name or literal runs nothing: no check of the stack is needed.
    const ChainToken& single = queue[0];
    if (!single.plainName && !single.hasLiteral) values::checkStack();
    return operand(single, scope, runBlocks, false, storage);
}

}  // namespace eval
