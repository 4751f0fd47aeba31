// Operator: the fourteen operator tokens of an expression, told apart once where code is
// compiled, and the operator a compound assignment token applies.
#pragma once

#include <cstdint>
#include <string_view>

namespace compile {

// The fourteen operators, told apart once where a token is compiled; None for any other token.
enum class Operator : std::uint8_t {
    None,
    And,
    Or,
    Equal,
    NotEqual,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    Add,
    Subtract,
    Attribute,
    Multiply,
    Divide,
    Range,
};

// The operator the token is; None when it is none of the fourteen.
Operator operatorOf(std::string_view token);

// What the assignment token applies when it is longer than "=": the operator of its first
// character ("+=" adds, "-=" subtracts); None when that is no operator.
inline Operator compoundOperator(std::string_view assignment) {
    return operatorOf(assignment.substr(0, 1));
}

// True when the token is one of the fourteen operator tokens.
inline bool isOperator(std::string_view token) {
    return operatorOf(token) != Operator::None;
}

}  // namespace compile
