// BlockPlan: a split block made ready to run once, not on every run: each statement's
// non-empty tokens, the line it stands on and the keyword statement it is. Kept per split
// block while it is in use again and again (a loop body, a function body).
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eval/chain_cache.h"
#include "eval/evaluate.h"
#include "exec/frame.h"
#include "parse/line_list.h"

namespace exec {

struct PlannedStatement {
    std::vector<const std::string*> tokens;  // never empty
    int lineOffset = 0;                      // lines below the block's first line
    KeywordHandler keyword = nullptr;        // nullptr: a call or an assignment
    // What an assignment "name OP= value" applies (its operator's first character).
    eval::Operator compound = eval::Operator::None;
    // The statement is "name OP= value" with a plain name for its target.
    bool compoundOnName = false;
    // Made at first use and kept with the plan: the chains of the first tokens (by index) and
    // the plan of the body token (the third).
    mutable values::Shared<const eval::CompiledChain> chains[3];
    mutable values::Shared<const BlockPlan> body;
    // The last lookup of an assignment's plain target, or of the variable a keyword statement
    // names first.
    mutable eval::LookupSite target;
    mutable parse::SharedLines targetPath;  // the names of an assignment's "(a b)" target
};

struct BlockPlan {
    parse::SharedLines lines;  // what the statements' tokens lie in
    std::vector<PlannedStatement> statements;
};

// The handler of the statement keyword `token`; nullptr when it is no keyword.
KeywordHandler findKeyword(std::string_view token);

// The statement keywords, in the order of the language's KeywordSet.
std::vector<std::string_view> keywordNames();

// The plan of the lines; the same lines give the same shared plan while it is kept.
values::Shared<const BlockPlan> blockPlan(const parse::SharedLines& lines);

// conditionInGeneral, for two integers compared or combined without a call out of line.
inline bool condition(const Frame& f, const Statement& s, std::size_t i) {
    const std::size_t index = s.first + i;
    bool truth;
    if (s.planned && index < std::size(s.planned->chains) && s.planned->chains[index] &&
        eval::integerCondition(*s.planned->chains[index], f.view(), truth))
        return truth;
    return conditionInGeneral(f, s, i);
}

// "name OP= value" with a bound name and one name or literal for the value, applied where
// the name's Value lies (a counter counted up); false when the statement is not of that form
// or the Value cannot be changed in place, having then changed nothing.
inline bool compoundInPlace(Frame& f, const PlannedStatement& planned) {
    if (!planned.compoundOnName) return false;
    const eval::CompiledChain* chain = planned.chains[2].get();
    if (!chain) return false;
    const values::Value* value = eval::readSingleInPlace(*chain, f.view());
    if (!value) return false;
    const values::ValueRef* bound = f.view().findRef(*planned.tokens[0], planned.target);
    return bound && *bound && eval::applyOperatorInPlace(**bound, *value, planned.compound);
}

}  // namespace exec
