#include <vector>

#include "eval/evaluate.h"
#include "exec/frame.h"
#include "parse/split.h"
#include "values/convert.h"

namespace exec {
namespace {

bool isTrue(const values::Value& condition) {
    return values::toInteger(condition) != 0;
}

}  // namespace

void runCompare(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    if (!isTrue(evaluate(f, s.operand(0)))) return;
    values::Scope scope = bodyScope(f);
    parse::SharedLines body = parse::splitCached(bodyText(s.operand(1)));
    passEnded(f, runBlock(body, &scope, nullptr, bodyPlace(f)));
}

void runEach(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::Value collection = evaluate(f, s.operand(0));
    values::Scope scope = bodyScope(f);
    std::vector<values::ValueRef> items;
    if (collection.kind == values::kinds::String) {
        items.reserve(collection.text.size());
        for (char c : collection.text)
            items.push_back(values::makeRef(values::makeString(std::string(1, c))));
    } else {
        items.assign(collection.elements().begin(), collection.elements().end());
    }
    parse::SharedLines body;  // split at the first run, the same for every run after it
    for (const values::ValueRef& item : items) {
        scope.bind("element", item);
        values::noteWritten(item);
        if (!body) body = parse::splitCached(bodyText(s.operand(1)));
        passEnded(f, runBlock(body, &scope, nullptr, bodyPlace(f)));
        if (f.isEnded()) return;
    }
}

void runUntil(Frame& f, const Statement& s) {
    requireOperands(s, 2);
    values::Scope loop = bodyScope(f);
    // The condition and the body are split at their first use and kept for the next rounds.
    values::Shared<const eval::CompiledChain> condition;
    parse::SharedLines body;
    while (isTrue(eval::evaluateChainKept(s.operand(0), condition, f.view(), true))) {
        if (!body) body = parse::splitCached(bodyText(s.operand(1)));
        passEnded(f, runBlock(body, &loop, &loop, bodyPlace(f)));
        if (f.isEnded()) return;
    }
}

void runEnd(Frame& f, const Statement& s) {
    if (s.count() >= 1) f.returnValue = evaluate(f, s.operand(0));
    f.ended = true;
}

}  // namespace exec
