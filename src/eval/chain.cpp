#include <string>

#include "eval/evaluate.h"
#include "eval/operators.h"
#include "parse/split.h"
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

// A token that reads a variable and does nothing else (no literal, call, group or bracket).
bool isPlainName(const std::string& token) {
    if (token.empty()) return false;
    switch (token.front()) {
        case 'C': case '$': case '(': case '{': case '"': case '\'':
            return false;
        default:
            break;
    }
    for (char c : token)
        if (c == '.' || c == '[') return false;
    return !values::isIntegerLiteral(token);
}

// Whether evaluating the token may run code (and so change variables read before it).
bool mayRunCode(const std::string& token) {
    if (token.empty()) return false;
    switch (token.front()) {
        case 'C': case '$': case '(': case '{':
            return true;
        default:
            return token.find('[') != std::string::npos;
    }
}

// A text that the splitter would leave as one token: no blank, line feed, quote or bracket.
bool isSingleToken(std::string_view text) {
    for (char c : text) {
        switch (c) {
            case ' ': case '\t': case '\n': case '"': case '\'':
            case '(': case ')': case '{': case '}':
                return false;
            default:
                break;
        }
    }
    return true;
}

// The operand's Value: the variable itself when the token only reads one and `keep` is false
// (nothing that runs before the Value is used can change it), else a Value made in storage.
const Value& operand(const std::string& token, const ScopeView& scope, bool runBlocks, bool keep,
                     Value& storage) {
    if (!keep && isPlainName(token)) {
        const values::ValueRef* ref = scope.findRef(token);
        return ref && *ref ? **ref : unspecifiedValue();
    }
    storage = evaluateOperand(token, scope, runBlocks);
    return storage;
}

}  // namespace

Value evaluateChain(std::string_view text, const ScopeView& scope, bool runBlocks) {
    values::checkStack();
    if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    if (!text.empty() && text != "not" && !isOperator(text) && isSingleToken(text))
        return evaluateOperand(std::string(text), scope, runBlocks);
    parse::SharedLines lines = parse::splitCached(text);
    const parse::TokenLine& queue = lines->front();
    const std::size_t n = queue.size();

    Value result = values::makeInteger(0);
    const std::string* pending = nullptr;
    std::size_t q = 0;
    Value leftStorage;
    Value rightStorage;
    while (q < n) {
        bool negated = false;
        if (queue[q] == "not") {
            negated = true;
            if (++q == n) throw values::ZorvError("'not' needs an operand");
        }
        // A negated step with no operator pending is read as a first step.
        const bool negatedFirst = negated && pending == nullptr;

        const Value* left;
        if (isOperator(queue[q])) {
            leftStorage = values::makeInteger(0);
            left = &leftStorage;
        } else {
            const std::string& token = queue[q++];
            const bool rightRunsCode = q + 1 < n && mayRunCode(queue[q + 1]);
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
        const std::string& op = queue[q++];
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
        const std::string& next = queue[q++];
        pending = next.empty() ? nullptr : &next;
    }
    return result;
}

}  // namespace eval
