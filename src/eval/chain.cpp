#include <string>

#include "eval/evaluate.h"
#include "eval/operators.h"
#include "parse/split.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/stack_guard.h"

namespace eval {

using values::Value;

Value evaluateChain(std::string_view text, const ScopeView& scope, bool runBlocks) {
    values::checkStack();
    if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    parse::SharedLines lines = parse::splitCached(text);
    const parse::TokenLine& queue = lines->front();
    const std::size_t n = queue.size();

    Value result = values::makeInteger(0);
    const std::string* pending = nullptr;
    std::size_t q = 0;
    while (q < n) {
        bool negated = false;
        if (queue[q] == "not") {
            negated = true;
            if (++q == n) throw values::ZorvError("'not' needs an operand");
        }
        // A negated step with no operator pending is read as a first step.
        const bool negatedFirst = negated && pending == nullptr;

        Value left = isOperator(queue[q]) ? values::makeInteger(0)
                                          : evaluateOperand(queue[q++], scope, runBlocks);
        if (pending != nullptr) {
            if (negated) left = values::makeInteger(values::toInteger(left) == 0 ? 1 : 0);
            left = applyOperator(result, left, *pending);
        }
        if (q == n) {
            result = std::move(left);
            if (negatedFirst) result.intValue = result.intValue == 0 ? 1 : 0;
            break;
        }
        const std::string& op = queue[q++];
        Value right = q < n ? evaluateOperand(queue[q++], scope, runBlocks) : values::makeInteger(-1);
        result = applyOperator(left, right, op);
        if (negatedFirst) {
            result.kind = values::kinds::Integer;
            result.intValue = result.intValue <= 0 ? 1 : 0;
        }
        if (q == n) break;
        const std::string& next = queue[q++];
        pending = next.empty() ? nullptr : &next;
    }
    return result;
}

}  // namespace eval
