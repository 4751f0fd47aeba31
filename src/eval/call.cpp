#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "exec/run_block.h"
#include "parse/split.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/stack_guard.h"

namespace eval {

using values::Scope;
using values::Value;
using values::ValueRef;

namespace {

// Calls nested deeper than this end the run with "recursion too deep". At least 100,000 nested
// calls of user functions must work; the limit stops a runaway recursion while the memory its
// frames hold is still modest (a few kilobytes of stack per level).
constexpr int kMaxCallDepth = 200000;

int callDepth = 0;

struct CallParts {
    std::string callee;
    bool hasArguments = false;
    std::string argumentText;
    bool hasCaptures = false;
    std::string captureText;
};

// Cuts "$callee$(args)$L(names)" into its parts; "$" signs inside the argument group are
// restored by joining its pieces again.
CallParts cutCall(std::string_view text) {
    CallParts parts;
    std::vector<std::string> pieces = parse::splitAtDelimiter(text.substr(1), '$');
    if (pieces.empty()) return parts;
    parts.callee = std::move(pieces[0]);
    std::string joined;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (!pieces[i].empty() && pieces[i].front() == 'L') continue;
        joined += '$';
        joined += pieces[i];
    }
    if (joined.size() >= 3) {
        parts.hasArguments = true;
        parts.argumentText = joined.substr(2, joined.size() - 3);
    }
    const std::string& last = pieces.back();
    if (pieces.size() > 1 && !last.empty() && last.front() == 'L') {
        parts.hasCaptures = true;
        if (last.size() >= 3) parts.captureText = last.substr(2, last.size() - 3);
    }
    return parts;
}

std::string argumentName(const Value& callee, std::size_t i) {
    if (i < callee.argNames.size()) return callee.argNames[i];
    return "arg" + std::to_string(i);
}

Scope buildCalleeScope(const CallParts& parts, const Value& callee, const ScopeView& scope) {
    Scope calleeScope;
    if (parts.hasCaptures) {
        if (!parts.captureText.empty()) {
            parse::SharedLines names = parse::splitCached(parts.captureText);
            for (const std::string& name : names->front()) {
                const ValueRef* ref = scope.findRef(name);
                calleeScope.bind(name, ref ? *ref : ValueRef());
            }
        }
    } else {
        calleeScope = scope.materialize();
    }
    if (parts.hasArguments) {
        parse::SharedLines arguments = parse::splitCached(parts.argumentText);
        const parse::TokenLine& tokens = arguments->front();
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            Value argument = evaluateChain(tokens[i], scope, true);
            calleeScope.bind(argumentName(callee, i), values::makeRef(std::move(argument)));
        }
    }
    if (callee.hasSelf) calleeScope.bind("self", callee.self);
    return calleeScope;
}

std::string_view codeText(std::string_view text) {
    if (text.size() < 2) return {};
    return text.substr(1, text.size() - 2);
}

Value instantiate(const Value& callee, Scope& calleeScope) {
    const ValueRef* origin = callee.attributes.findRef("origin");
    std::string body = origin && *origin ? values::toText(**origin) : std::string();
    std::string_view code = codeText(body);

    parse::SharedLines lines;
    values::SplitCacheRecord* cache = callee.cacheOwner.get();
    if (cache && cache->cacheLines && cache->cacheText == code) {
        lines = cache->cacheLines;
    } else {
        lines = parse::splitCached(code);
        if (cache) {
            cache->cacheText = std::string(code);
            cache->cacheLines = lines;
        }
    }

    Scope members;
    exec::runBlock(*lines, &calleeScope, &members, exec::Place{"<class>", 1});

    ValueRef instance = std::make_shared<Value>();
    members.forEachOwn([&](const std::string&, const ValueRef& member) {
        if (member && member->kind == values::kinds::Func) {
            member->hasSelf = true;
            member->self = instance;
        }
    });
    members.bind("origin", origin ? *origin : ValueRef());
    instance->kind = values::kinds::Scaffold;
    instance->attributes = std::move(members);
    instance->cacheOwner = std::make_shared<values::SplitCacheRecord>();
    return *instance;
}

}  // namespace

Value callValue(std::string_view callText, const ScopeView& scope) {
    values::checkStack();
    if (callText.empty() || callText.front() != '$') return Value();
    values::NestingLevel level(callDepth, kMaxCallDepth);
    CallParts parts = cutCall(callText);
    Value callee = evaluateChain(parts.callee, scope, true);
    Scope calleeScope = buildCalleeScope(parts, callee, scope);

    const values::Kind kind = callee.kind;
    if (kind == values::kinds::Func) {
        parse::SharedLines lines = parse::splitCached(codeText(callee.text));
        return exec::runBlock(*lines, &calleeScope, nullptr, exec::Place{"<function>", 1})
            .returnValue;
    }
    if (kind == values::kinds::Scaffold) return instantiate(callee, calleeScope);
    if (kind == values::kinds::CFunc && callee.native) return callee.native(calleeScope);
    return Value();
}

}  // namespace eval
