// applyOperator: the fourteen binary operators on two evaluated Values, and OperatorSet.
#pragma once

#include <string_view>

#include "values/value.h"

namespace eval {

// True when the token is one of the fourteen operator tokens.
bool isOperator(std::string_view token);

// left `op` right. A token that is no operator gives "unspecified". Throws the conversion
// errors ("stoi", "stold") where an operand must be converted and cannot be.
values::Value applyOperator(const values::Value& left, const values::Value& right,
                            std::string_view op);

// Writes `target op right` into target itself when that gives the very Value applyOperator
// would make (a plain "integer" target and an "integer" right side with + - or *, a plain
// "string" target and a "string" right side with +); false when it did nothing.
bool applyOperatorInPlace(values::Value& target, const values::Value& right, std::string_view op);

}  // namespace eval
