#include <string>

#include "eval/chain_cache.h"
#include "eval/evaluate.h"
#include "eval/operators.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/stack_guard.h"

namespace eval {

using values::Value;

namespace {

const Value& unspecifiedValue() {
    static const Value unspecified;
    return unspecified;
}

// The operand's Value: the variable itself when the token only reads one and `keep` is false
// (nothing that runs before the Value is used can change it), the literal when the token is
// one, else a Value made in storage.
const Value& operand(const ChainToken& token, const ScopeView& scope, bool runBlocks, bool keep,
                     Value& storage) {
    if (!keep && token.plainName) {
        const values::ValueRef* ref = scope.findRef(*token.text);
        return ref && *ref ? **ref : unspecifiedValue();
    }
    if (token.hasLiteral) return token.literal;
    storage = evaluateOperand(*token.text, scope, runBlocks);
    return storage;
}

}  // namespace

Value evaluateChain(std::string_view text, const ScopeView& scope, bool runBlocks) {
    values::checkStack();
    if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    const std::shared_ptr<const CompiledChain> chain = compiledChain(text);
    const std::vector<ChainToken>& queue = chain->tokens;
    const std::size_t n = queue.size();
    if (n == 1 && !queue[0].isNot && !queue[0].isOperator) {
        if (queue[0].hasLiteral) return queue[0].literal;
        if (!queue[0].plainName) return evaluateOperand(*queue[0].text, scope, runBlocks);
        const values::ValueRef* ref = scope.findRef(*queue[0].text);
        return ref && *ref ? **ref : Value();
    }

    Value result = values::makeInteger(0);
    const std::string* pending = nullptr;
    std::size_t q = 0;
    Value leftStorage;
    Value rightStorage;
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
            leftStorage = values::makeInteger(0);
            left = &leftStorage;
        } else {
            const ChainToken& token = queue[q++];
            const bool rightRunsCode = q + 1 < n && queue[q + 1].runsCode;
            left = &operand(token, scope, runBlocks, rightRunsCode, leftStorage);
        }
        if (pending != nullptr) {
            if (negated) {
                leftStorage = values::makeInteger(values::toInteger(*left) == 0 ? 1 : 0);
                left = &leftStorage;
            }
            leftStorage = applyOperator(result, *left, *pending);
            left = &leftStorage;
        }
        if (q == n) {
            result = *left;
            if (negatedFirst) result.intValue = result.intValue == 0 ? 1 : 0;
            break;
        }
        const std::string& op = *queue[q++].text;
        const Value* right;
        if (q < n) {
            right = &operand(queue[q++], scope, runBlocks, false, rightStorage);
        } else {
            rightStorage = values::makeInteger(-1);
            right = &rightStorage;
        }
        result = applyOperator(*left, *right, op);
        if (negatedFirst) {
            result.kind = values::kinds::Integer;
            result.intValue = result.intValue <= 0 ? 1 : 0;
        }
        if (q == n) break;
        const std::string& next = *queue[q++].text;
        pending = next.empty() ? nullptr : &next;
    }
    return result;
}

}  // namespace eval
