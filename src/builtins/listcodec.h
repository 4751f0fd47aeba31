// List encoding: encodelist writes a list with its nested lists as one line of paren text,
// decodelist reads such a text back, evaluating each item that is not a nested list. The
// group is listed in registry.h.
#pragma once

#include <string_view>

#include "values/value.h"

namespace builtins {

// The "list" a paren text stands for. The first and last characters (the list's parentheses)
// are dropped unchecked; a text shorter than two characters gives an empty list. Items are
// the tokens of the first statement of the rest: empty ones are skipped, one that begins with
// "(" is a nested list, any other is evaluated as an expression in an empty scope with blocks
// run at once. Splitting and evaluation errors pass through.
values::Value readListText(std::string_view text);

}  // namespace builtins
