/*
 * Works out a binary operator on two evaluated Values, for the cases the inline integer path in
 * the header leaves over. applyAnyOperator picks a helper by Operator code; each helper looks at
 * the two kinds, converts operands where it must and returns a new Value, leaving both operands
 * unchanged. Two integers stay in 64-bit arithmetic, while a float on either side moves + - * and
 * / to floating point. appendInPlace stands apart: it changes its target, and its false tells the
 * caller to compute the result the ordinary way.
 */
#include "eval/operators.h"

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

Value truth(bool b) { return values::makeInteger(b ? 1 : 0); }

bool eitherFloat(const Value& a, const Value& b) {
    return a.kind() == kinds::Float || b.kind() == kinds::Float;
}

bool bothIntegers(const Value& a, const Value& b) {
    return a.kind() == kinds::Integer && b.kind() == kinds::Integer;
}

Value add(const Value& l, const Value& r) {
    if (bothIntegers(l, r)) return values::makeInteger(wrapAdd(l.intValue, r.intValue));
    if (l.kind() == kinds::String && r.kind() == kinds::String) {
        // The joined size is checked before anything is allocated for it.
        values::checkTextSize(l.text().size() + r.text().size());
        std::string joined;
        joined.reserve(l.text().size() + r.text().size());
        joined += l.text();
        joined += r.text();
        return values::makeString(std::move(joined));
    }
    // Reached by mixed kinds too: a string beside a float is converted to a float, and beside an
    // integer to an integer.
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) + values::toFloat(r));
    return values::makeInteger(wrapAdd(values::toInteger(l), values::toInteger(r)));
}

Value subtract(const Value& l, const Value& r) {
    if (bothIntegers(l, r)) return values::makeInteger(wrapSub(l.intValue, r.intValue));
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) - values::toFloat(r));
    return values::makeInteger(wrapSub(values::toInteger(l), values::toInteger(r)));
}

Value multiply(const Value& l, const Value& r) {
    if (l.kind() == kinds::String && r.kind() == kinds::Int)
        return values::makeString(
            values::repeatText(l.text(), static_cast<std::int32_t>(static_cast<std::uint32_t>(r.intValue))));
    if (eitherFloat(l, r)) return values::makeFloat(values::toFloat(l) * values::toFloat(r));
    return values::makeInteger(wrapMul(values::toInteger(l), values::toInteger(r)));
}

Value divide(const Value& l, const Value& r) {
    if (eitherFloat(l, r)) {
        long double a = values::toFloat(l);
        long double b = values::toFloat(r);
        // A zero on either side gives 0.0, so a zero divisor never yields infinity or NaN.
        return values::makeFloat(a == 0 || b == 0 ? 0.0L : a / b);
    }
    std::int64_t a = values::toInteger(l);
    std::int64_t b = values::toInteger(r);
    if (a == 0 || b == 0) return values::makeInteger(0);
    // The quotient 2^63 does not fit in 64 bits and the C++ division would be undefined; the
    // result wraps to the minimum, as wrapMul(a, -1) would.
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1) return values::makeInteger(a);
    // Truncates toward zero: -7 / 2 gives -3.
    return values::makeInteger(a / b);
}

Value attribute(const Value& l, const Value& r) {
    std::string formed;
    const Value* member = l.attributes().find(values::textOf(r, formed));
    // A missing member is no error here; it reads as a default Value.
    return member ? *member : Value();
}

// Compares two values as numbers. Two integers are compared as they are, which is what their
// float forms (exact for every integer) give.
template <class Order>
Value ordered(const Value& l, const Value& r, Order order) {
    if (bothIntegers(l, r)) return truth(order(l.intValue, r.intValue));
    return truth(order(values::toFloat(l), values::toFloat(r)));
}

// Keeps the low 32 bits, so 4294967297 becomes 1 and 2147483648 becomes -2147483648.
std::int32_t low32(std::int64_t i) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
}

}  // namespace

Value applyAnyOperator(const Value& left, const Value& right, Operator op) {
    switch (op) {
        case Operator::None:
            return Value();
        case Operator::And:
            // The right operand is converted only when the left is nonzero, so after a zero left
            // an unconvertible right raises no error; Or likewise skips it after a nonzero left.
            return truth(values::toInteger(left) != 0 && values::toInteger(right) != 0);
        case Operator::Or:
            return truth(values::toInteger(left) != 0 || values::toInteger(right) != 0);
        case Operator::Equal:
            return truth(values::equals(left, right));
        case Operator::NotEqual:
            return truth(!values::equals(left, right));
        case Operator::Greater:
            return ordered(left, right, std::greater<>());
        case Operator::GreaterEqual:
            return ordered(left, right, std::greater_equal<>());
        case Operator::Less:
            return ordered(left, right, std::less<>());
        case Operator::LessEqual:
            return ordered(left, right, std::less_equal<>());
        case Operator::Add:
            return add(left, right);
        case Operator::Subtract:
            return subtract(left, right);
        case Operator::Attribute:
            return attribute(left, right);
        case Operator::Multiply:
            return multiply(left, right);
        case Operator::Divide:
            return divide(left, right);
        case Operator::Range:
            return values::makeRange(low32(values::toInteger(left)), low32(values::toInteger(right)));
    }
    return Value();
}

bool appendInPlace(Value& target, const Value& right) {
    if (right.kind() != kinds::String || !values::isPlainString(target)) return false;
    values::checkTextSize(target.text().size() + right.text().size());
    // Appending a Value to itself goes through a copy, because the source text is the very buffer
    // being grown: "ab" becomes "abab".
    if (&right == &target)
        target.mutableText() += std::string(right.text());
    else
        target.mutableText() += right.text();
    return true;
}

}  // namespace eval
