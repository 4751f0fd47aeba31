// What a token or expression text can do when it is evaluated, told from its characters alone:
// the shortcuts of the evaluator rely on these to read a variable in place instead of copying it.
#pragma once

#include <string_view>

#include "values/numbers.h"

namespace compile {

// Whether evaluating the text may run code: a call, a block, a square-bracket read or a class
// literal may; names, literals, operators and groups of them may not.
inline bool mayRunCode(std::string_view text) {
    return text.find_first_of("${[C") != std::string_view::npos;
}

// A token that reads a variable and does nothing else: it does not begin as a class literal,
// call, group, block or string does, holds no dot (a float) or bracket, and is no integer.
inline bool isPlainName(std::string_view token) {
    if (token.empty() || std::string_view("C$({\"'").find(token.front()) != std::string_view::npos)
        return false;
    return token.find_first_of(".[") == std::string_view::npos && !values::isIntegerLiteral(token);
}

}  // namespace compile
