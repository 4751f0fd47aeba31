// Shortcuts of the statements run most: a condition of two integers, and "name OP= value"
// applied where the name's Value lies.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compile/code.h"
#include "eval/evaluate.h"
#include "exec/frame.h"
#include "parse/line_list.h"

namespace exec {

// conditionInGeneral, for two integers compared or combined without a call out of line.
inline bool condition(const Frame& f, const Statement& s, std::size_t i) {
    const std::size_t index = s.first + i;
    bool truth;
    if (s.compiled && index < std::size(s.compiled->chains) && s.compiled->chains[index] &&
        eval::integerCondition(*s.compiled->chains[index], f.view(), truth))
        return truth;
    return conditionInGeneral(f, s, i);
}

// "name OP= value" with a bound name and one name or literal for the value, applied where the
// name's Value lies (a counter counted up); false when the Value cannot be changed so, having
// then changed nothing.
inline bool compoundInPlace(Frame& f, const compile::CompiledStatement& statement) {
    const compile::CompiledChain* chain = statement.chains[2].get();
    if (!chain) return false;
    const values::Value* value = eval::readSingleInPlace(*chain, f.view());
    if (!value) return false;
    const values::ValueRef* bound = findVariable(f, statement.names[0]);
    return bound && *bound && eval::applyOperatorInPlace(**bound, *value, statement.compound);
}

}  // namespace exec
