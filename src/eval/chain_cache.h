// CompiledChain: an expression text split once into its queue of tokens, each told apart ahead
// of evaluation (operator, "not", plain name, literal with its Value). Kept by where the text
// lies in memory, as split code lies still while it runs again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eval/operators.h"
#include "eval/scope_view.h"
#include "parse/line_list.h"
#include "values/value.h"

namespace eval {

struct CompiledChain;
struct CallParts;

struct ChainToken {
    const std::string* text = nullptr;
    bool isNot = false;
    bool isOperator = false;
    Operator op = Operator::None;  // the operator the token is, when it is one
    bool plainName = false;
    bool runsCode = false;
    // A number or string literal whose Value is known (a number out of range is not: its
    // error is raised when it is evaluated).
    bool hasLiteral = false;
    values::Value literal;
    // Made at the token's first evaluation and kept with it: the chain inside a group token,
    // the parts of a call token.
    mutable values::Shared<const CompiledChain> group;
    mutable values::Shared<const CallParts> call;
    mutable LookupSite site;  // a plain name's last lookup
};

struct CompiledChain {
    parse::SharedLines lines;
    std::vector<ChainToken> tokens;
    bool runsCode = false;  // some token may run code
};

// The text split as one statement, with its tokens told apart. Throws what splitting throws.
values::Shared<const CompiledChain> compiledChain(std::string_view text);

}  // namespace eval
