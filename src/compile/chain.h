// CompiledChain: an expression text compiled once into its queue of tokens, each told apart
// ahead of evaluation (operator, "not", plain name, literal with its Value). What a token
// holds inside (a group's chain, a call's parts, a block's body) is compiled at its first
// evaluation and linked to the token for good.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compile/operator_token.h"
#include "parse/line_list.h"
#include "values/symbol.h"
#include "values/value.h"

namespace compile {

struct CompiledChain;
struct CallForm;
struct Code;

struct ChainToken {
    const std::string* text = nullptr;
    char lead = '\0';  // the text's first character; '\0' for the empty token
    bool isNot = false;
    bool isOperator = false;
    Operator op = Operator::None;  // the operator the token is, when it is one
    // The token only reads a variable: a plain name, or the empty token (as in "$f$()"), which
    // reads the variable of the empty name.
    bool plainName = false;
    bool runsCode = false;
    // A number or string literal whose Value is known (a number out of range is not: its
    // error is raised when it is evaluated).
    bool hasLiteral = false;
    values::Value literal;
    // Linked at the token's first evaluation, and never changed after: the chain inside a
    // group token, the parts of a call token, the body of a block token.
    mutable values::Shared<const CompiledChain> group;
    mutable values::Shared<const CallForm> call;
    mutable values::Shared<const Code> body;
    // The text of the first function made of a block token, with its note: functions made of
    // the token at the same place share it instead of copying the text.
    mutable values::SharedText functionText;
    // The name a plain name token reads, and the attribute a string literal after "->" names.
    values::Symbol name;
};

// An operand of a chain as it is read where it lies, without code run: a literal, or the
// variable of a plain name; neither for an operand that must be evaluated (a call, a group).
struct ChainOperand {
    const values::Value* literal = nullptr;  // the token's literal, when it is one
    bool readsName = false;                  // else whether it reads the variable `name`
    values::Symbol name;
    const std::string* text = nullptr;  // the token's text, for the warning of an unbound name
};

struct CompiledChain {
    CompiledChain() = default;
    // Not copied: the operands of its shape point at literals in its own tokens.
    CompiledChain(const CompiledChain&) = delete;
    CompiledChain& operator=(const CompiledChain&) = delete;

    parse::SharedLines lines;
    std::vector<ChainToken> tokens;
    bool runsCode = false;  // some token may run code
    // The forms evaluated most, told apart when compiled so that evaluating them needs no look
    // at the tokens: one operand (left), or an operand, an operator and another (left op
    // right, as in "arg0 < 2"); any other chain is Other.
    enum class Shape : std::uint8_t { Other, Single, Pair };
    Shape shape = Shape::Other;
    ChainOperand left;
    ChainOperand right;
    Operator op = Operator::None;
};

// The text split as one statement, with its tokens told apart; a text beginning with "(" is
// read without its first and last character (the parentheses that enclose a group). Throws
// what splitting throws.
values::Shared<const CompiledChain> compileChain(std::string_view text);

}  // namespace compile
