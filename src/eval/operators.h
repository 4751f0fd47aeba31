// applyOperator: the fourteen binary operators on two evaluated Values, told apart as an
// Operator code once where a token is compiled; the in-place forms of compound assignments.
#pragma once

#include <cstdint>
#include <string_view>

#include "compile/operator_token.h"
#include "values/value.h"

namespace eval {

using compile::Operator;
using compile::compoundOperator;
using compile::isOperator;
using compile::operatorOf;

// Two's-complement arithmetic: integers wrap around at the ends of their range.
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t wrapSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t wrapMul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// `a op b` on two integers, for the operators whose result is then an integer made from the
// two alone (+ - * and the six comparisons, 1 for true and 0 for false); false for the others.
inline bool integerStep(std::int64_t a, std::int64_t b, Operator op, std::int64_t& out) {
    switch (op) {
        case Operator::Add:
            out = wrapAdd(a, b);
            return true;
        case Operator::Subtract:
            out = wrapSub(a, b);
            return true;
        case Operator::Multiply:
            out = wrapMul(a, b);
            return true;
        case Operator::Less:
            out = a < b;
            return true;
        case Operator::LessEqual:
            out = a <= b;
            return true;
        case Operator::Greater:
            out = a > b;
            return true;
        case Operator::GreaterEqual:
            out = a >= b;
            return true;
        case Operator::Equal:
            out = a == b;
            return true;
        case Operator::NotEqual:
            out = a != b;
            return true;
        default:
            return false;
    }
}

// applyOperator for any operands (the one out of line).
values::Value applyAnyOperator(const values::Value& left, const values::Value& right, Operator op);

// left `op` right. A token that is no operator gives "unspecified". Throws the conversion
// errors ("stoi", "stold") where an operand must be converted and cannot be.
inline values::Value applyOperator(const values::Value& left, const values::Value& right,
                                   Operator op) {
    std::int64_t out;
    if (left.kind() == values::kinds::Integer && right.kind() == values::kinds::Integer &&
        integerStep(left.intValue, right.intValue, op, out))
        return values::makeInteger(out);
    return applyAnyOperator(left, right, op);
}
inline values::Value applyOperator(const values::Value& left, const values::Value& right,
                                   std::string_view op) {
    return applyOperator(left, right, operatorOf(op));
}

// Appends a "string" right side to a plain "string" target; false when it did nothing.
bool appendInPlace(values::Value& target, const values::Value& right);

// Writes `target op right` into target itself when that gives the very Value applyOperator
// would make (a plain "integer" target and an "integer" right side with + - or *, a plain
// "string" target and a "string" right side with +); false when it did nothing.
inline bool applyOperatorInPlace(values::Value& target, const values::Value& right, Operator op) {
    if (right.kind() == values::kinds::Integer && values::isPlainInteger(target)) {
        switch (op) {
            case Operator::Add:
                target.intValue = wrapAdd(target.intValue, right.intValue);
                return true;
            case Operator::Subtract:
                target.intValue = wrapSub(target.intValue, right.intValue);
                return true;
            case Operator::Multiply:
                target.intValue = wrapMul(target.intValue, right.intValue);
                return true;
            default:
                return false;
        }
    }
    return op == Operator::Add && appendInPlace(target, right);
}
inline bool applyOperatorInPlace(values::Value& target, const values::Value& right,
                                 std::string_view op) {
    return applyOperatorInPlace(target, right, operatorOf(op));
}

}  // namespace eval
