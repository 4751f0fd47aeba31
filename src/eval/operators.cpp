#include "eval/operators.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "values/convert.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace eval {
namespace {

using values::Value;
namespace kinds = values::kinds;

constexpr std::array<std::string_view, 14> kOperatorSet = {
    "and", "or", "==", "!=", ">", ">=", "<", "<=", "+", "-", "*", "/", "->", ":"};

Value truth(bool b) { return values::makeInteger(b ? 1 : 0); }

bool eitherFloat(const Value& a, const Value& b) {
    return a.kind() == kinds::Float || b.kind() == kinds::Float;
}

std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t wrapSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t wrapMul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

Value add(const Value& l, const Value& r) {
    if (l.kind() == kinds::String && r.kind() == kinds::String) {
        values::checkTextSize(l.text.size() + r.text.size());
        std::string joined;
        joined.reserve(l.text.size() + r.text.size());
        joined += l.text;
        joined += r.text;
        return values::makeString(std::move(joined));
    }
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) + values::toFloat(r));
    return values::makeInteger(wrapAdd(values::toInteger(l), values::toInteger(r)));
}

Value subtract(const Value& l, const Value& r) {
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) - values::toFloat(r));
    return values::makeInteger(wrapSub(values::toInteger(l), values::toInteger(r)));
}

Value multiply(const Value& l, const Value& r) {
    if (l.kind() == kinds::String && r.kind() == kinds::Int)
        return values::makeString(
            values::repeatText(l.text, static_cast<std::int32_t>(static_cast<std::uint32_t>(r.intValue))));
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) * values::toFloat(r));
    return values::makeInteger(wrapMul(values::toInteger(l), values::toInteger(r)));
}

Value divide(const Value& l, const Value& r) {
    if (eitherFloat(l, r)) {
        long double a = values::toFloat(l);
        long double b = values::toFloat(r);
        return values::makeFloat(a == 0 || b == 0 ? 0.0L : a / b);
    }
    std::int64_t a = values::toInteger(l);
    std::int64_t b = values::toInteger(r);
    if (a == 0 || b == 0) return values::makeInteger(0);
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1) return values::makeInteger(a);
    return values::makeInteger(a / b);
}

Value attribute(const Value& l, const Value& r) {
    std::string formed;
    const Value* member = l.attributes().find(values::textOf(r, formed));
    return member ? *member : Value();
}

// Compares two values as numbers. Two integers are compared as they are, which is what their
// float forms (exact for every integer) give.
template <class Order>
Value ordered(const Value& l, const Value& r, Order order) {
    if (l.kind() == kinds::Integer && r.kind() == kinds::Integer)
        return truth(order(l.intValue, r.intValue));
    return truth(order(values::toFloat(l), values::toFloat(r)));
}

std::int32_t low32(std::int64_t i) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
}

}  // namespace

bool isOperator(std::string_view token) {
    if (token.empty() || token.size() > 3) return false;
    switch (token[0]) {
        case 'a': case 'o': case '=': case '!': case '>': case '<':
        case '+': case '-': case '*': case '/': case ':':
            break;
        default:
            return false;
    }
    for (std::string_view op : kOperatorSet)
        if (op == token) return true;
    return false;
}

Value applyOperator(const Value& left, const Value& right, std::string_view op) {
    if (op.empty() || op.size() > 3) return Value();
    switch (op[0]) {
        case 'a':
            if (op == "and")
                return truth(values::toInteger(left) != 0 && values::toInteger(right) != 0);
            break;
        case 'o':
            if (op == "or")
                return truth(values::toInteger(left) != 0 || values::toInteger(right) != 0);
            break;
        case '=':
            if (op == "==") return truth(values::equals(left, right));
            break;
        case '!':
            if (op == "!=") return truth(!values::equals(left, right));
            break;
        case '>':
            if (op == ">") return ordered(left, right, std::greater<>());
            if (op == ">=") return ordered(left, right, std::greater_equal<>());
            break;
        case '<':
            if (op == "<") return ordered(left, right, std::less<>());
            if (op == "<=") return ordered(left, right, std::less_equal<>());
            break;
        case '+':
            if (op.size() == 1) return add(left, right);
            break;
        case '-':
            if (op.size() == 1) return subtract(left, right);
            if (op == "->") return attribute(left, right);
            break;
        case '*':
            if (op.size() == 1) return multiply(left, right);
            break;
        case '/':
            if (op.size() == 1) return divide(left, right);
            break;
        case ':':
            if (op.size() == 1)
                return values::makeRange(low32(values::toInteger(left)),
                                         low32(values::toInteger(right)));
            break;
        default:
            break;
    }
    return Value();
}

bool applyOperatorInPlace(Value& target, const Value& right, std::string_view op) {
    if (op.size() != 1) return false;
    if (op[0] == '+' && right.kind() == kinds::String && values::isPlainString(target)) {
        values::checkTextSize(target.text.size() + right.text.size());
        if (&right == &target)
            target.text += std::string(right.text);
        else
            target.text += right.text;
        return true;
    }
    if (right.kind() != kinds::Integer || !values::isPlainInteger(target)) return false;
    switch (op[0]) {
        case '+':
            target.intValue = wrapAdd(target.intValue, right.intValue);
            return true;
        case '-':
            target.intValue = wrapSub(target.intValue, right.intValue);
            return true;
        case '*':
            target.intValue = wrapMul(target.intValue, right.intValue);
            return true;
        default:
            return false;
    }
}

}  // namespace eval
