#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eval/chain_cache.h"
#include "eval/code_origins.h"
#include "eval/evaluate.h"
#include "eval/token_kinds.h"
#include "exec/block_plan.h"
#include "exec/frame.h"
#include "exec/run_block.h"
#include "parse/split.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/stack_guard.h"
#include "values/value_room.h"
#include "values/warnings.h"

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

}  // namespace

struct CallParts {
    std::string callee;
    bool hasArguments = false;
    std::string argumentText;
    bool hasCaptures = false;
    // The names between "L(" and ")"; a capture piece shorter than "L()" names none, while the
    // empty text of exactly "L()" splits into one empty name.
    bool capturesNames = false;
    std::string captureText;
    // No argument can run code: nothing can change the callee's Value before the call has
    // used it, so a callee that is a name, or a name's member "(name -> "member")", is read
    // in place, not copied.
    bool argumentsRunNoCode = false;
    bool readCalleeInPlace = false;  // the callee is a name
    // Made at the first call through these parts and kept for the next ones: the argument
    // tokens and each one's chain; the function body run last and its plan.
    mutable parse::SharedLines argumentLines;
    mutable std::vector<values::Shared<const CompiledChain>> argumentChains;
    mutable values::SharedText bodyText;
    mutable values::Shared<const exec::BlockPlan> bodyPlan;
    mutable CodeOrigin bodyOrigin;
    mutable LookupSite calleeSite;  // the last lookup of a callee read in place
    mutable values::Shared<const CompiledChain> calleeChain;  // a callee evaluated
    // The scope of a native that reads only its arguments: their entries are kept from one
    // call to the next.
    mutable Scope nativeArguments;
};

namespace {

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
        parts.capturesNames = last.size() >= 3;
        if (parts.capturesNames) parts.captureText = last.substr(2, last.size() - 3);
    }
    parts.argumentsRunNoCode = !(parts.hasArguments && mayRunCode(parts.argumentText));
    parts.readCalleeInPlace = parts.argumentsRunNoCode && isPlainName(parts.callee);
    return parts;
}

// Call texts cut most recently, found by where the text lies in memory (the tokens of split
// code lie still while it runs again). A slot answers only for a text byte for byte the same.
struct CallSlot {
    const char* data = nullptr;
    std::string text;
    values::Shared<const CallParts> parts;
};

constexpr std::size_t kCallSlots = 512;
// Longer call texts are cut each time (each slot keeps a copy of its text).
constexpr std::size_t kMaxSlotText = 1024;

// Shared, so that a call keeps its parts while code it runs cuts other texts into the slot.
values::Shared<const CallParts> cachedCallParts(std::string_view text) {
    if (text.size() > kMaxSlotText) return values::makeShared<const CallParts>(cutCall(text));
    static CallSlot slots[kCallSlots];
    auto address = reinterpret_cast<std::uintptr_t>(text.data());
    CallSlot& slot = slots[((address >> 3) ^ (address >> 12) ^ text.size()) % kCallSlots];
    if (!slot.parts || slot.data != text.data() || slot.text != text) {
        slot.parts = values::makeShared<const CallParts>(cutCall(text));
        slot.data = text.data();
        slot.text.assign(text);
    }
    return slot.parts;
}

// The callee "(name -> "member")" read where it lies, as its chain would give it; nullptr when
// it is not of that form (or not compiled yet) or an argument may run code.
const Value* memberInPlace(const CallParts& parts, const ScopeView& scope) {
    if (!parts.argumentsRunNoCode || !parts.calleeChain) return nullptr;
    const std::vector<ChainToken>& tokens = parts.calleeChain->tokens;
    if (tokens.size() != 3 || !tokens[0].plainName || tokens[0].isNot || tokens[0].isOperator ||
        tokens[1].op != Operator::Attribute || !tokens[2].hasLiteral ||
        tokens[2].literal.kind() != values::kinds::String)
        return nullptr;
    const values::ValueRef* holder = scope.findRef(*tokens[0].text, tokens[0].site);
    if (!holder || !*holder) return &unspecifiedValue();
    const Value* member = (*holder)->attributes().find(tokens[2].literal.text());
    return member ? member : &unspecifiedValue();
}

constexpr std::string_view kFirstArgumentNames[] = {"arg0", "arg1", "arg2", "arg3",
                                                    "arg4", "arg5", "arg6", "arg7"};

[[gnu::noinline]] std::string_view formedArgumentName(std::size_t i, std::string& formed) {
    formed = "arg" + std::to_string(i);
    return formed;
}

// The name argument i is bound to; `formed` keeps a name made for it.
inline std::string_view argumentName(const Value& callee, std::size_t i, std::string& formed) {
    if (i < callee.argNames().size()) return callee.argNames()[i];
    if (i < std::size(kFirstArgumentNames)) return kFirstArgumentNames[i];
    return formedArgumentName(i, formed);
}

// The argument tokens, split at the first call through the parts.
[[gnu::always_inline]] inline const parse::TokenLine& argumentTokens(const CallParts& parts) {
    if (!parts.argumentLines) {
        parse::SharedLines lines = parse::splitCached(parts.argumentText);
        parts.argumentChains.assign(lines->front().size(), nullptr);
        parts.argumentLines = std::move(lines);
    }
    return parts.argumentLines->front();
}

Value evaluateArgument(const CallParts& parts, std::size_t i, const ScopeView& scope) {
    return evaluateChainKept(argumentTokens(parts)[i], parts.argumentChains[i], scope, true);
}

// Argument i made a shared Value: one name or literal is copied from where it lies, and two
// integers combined are combined here, without a Value made and moved in between.
[[gnu::always_inline]] inline ValueRef argumentRef(const CallParts& parts, std::size_t i,
                                                   const ScopeView& scope) {
    if (const CompiledChain* chain = parts.argumentChains[i].get()) {
        if (const Value* single = readSingleInPlace(*chain, scope)) return values::makeRef(*single);
        std::int64_t combined;
        if (integerChain(*chain, scope, combined)) return values::makeIntegerRef(combined);
    }
    return values::makeRef(evaluateArgument(parts, i, scope));
}

Scope buildCalleeScope(const CallParts& parts, const Value& callee, const ScopeView& scope) {
    // Without captured names, the arguments and self are bound over the caller's view, which
    // is shared, not copied.
    Scope calleeScope = parts.hasCaptures ? Scope() : scope.layered();
    if (parts.hasCaptures) {
        if (parts.capturesNames) {
            parse::SharedLines names = parse::splitCached(parts.captureText);
            for (const std::string& name : names->front()) {
                const ValueRef* ref = scope.findRef(name);
                calleeScope.bind(name, ref ? *ref : ValueRef());
            }
        }
    }
    if (parts.hasArguments) {
        const std::size_t count = argumentTokens(parts).size();
        for (std::size_t i = 0; i < count; ++i) {
            ValueRef argument = argumentRef(parts, i, scope);
            if (i >= callee.argNames().size() && i < std::size(kFirstArgumentNames)) {
                calleeScope.bindLastingName(kFirstArgumentNames[i], std::move(argument));
            } else {
                std::string formed;
                calleeScope.bind(argumentName(callee, i, formed), std::move(argument));
            }
        }
    }
    if (callee.hasSelf()) calleeScope.bindLastingName("self", callee.self().get());
    return calleeScope;
}

// The most arguments a native may declare it reads alone.
constexpr std::size_t kMostArgumentsOnly = 4;

// Whether the call can give the native a scope of its arguments alone: it reads no name but
// arg0, arg1, ... up to the count it declares, and the call binds every one of them.
bool readsOnlyGivenArguments(const CallParts& parts, const Value& callee) {
    const std::size_t read = callee.nativeArguments();
    return read != 0 && read <= kMostArgumentsOnly && !parts.hasCaptures && parts.hasArguments &&
           !callee.hasSelf() && callee.argNames().empty() && argumentTokens(parts).size() >= read;
}

// Calls such a native. The arguments are all evaluated before any is bound (evaluating one
// may come through this very call again); arguments past those it reads are evaluated for
// what they do, and dropped.
Value callWithArgumentsOnly(const CallParts& parts, const Value& callee, const ScopeView& scope) {
    const std::size_t read = callee.nativeArguments();
    const values::NativeFunction native = callee.native();
    values::ValueRef given[kMostArgumentsOnly];
    const std::size_t count = argumentTokens(parts).size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i < read)
            given[i] = argumentRef(parts, i, scope);
        else
            evaluateArgument(parts, i, scope);
    }
    // Bound only now, and emptied when the native returns (after an error they wait for the
    // next call): the native runs no code meanwhile.
    Scope& arguments = parts.nativeArguments;
    for (std::size_t i = 0; i < read; ++i)
        arguments.bindLastingName(kFirstArgumentNames[i], std::move(given[i]));
    Value result = native(arguments);
    for (std::size_t i = 0; i < read; ++i)
        arguments.bindLastingName(kFirstArgumentNames[i], ValueRef());
    return result;
}

std::string_view codeText(std::string_view text) {
    if (text.size() < 2) return {};
    return text.substr(1, text.size() - 2);
}

// Runs the class body, which may change or rebind the class itself: what the instance takes
// from the class is taken before, and the class is not read after.
Value instantiate(const Value& callee, Scope& calleeScope) {
    const ValueRef* originEntry = callee.attributes().findRef("origin");
    const ValueRef origin = originEntry ? *originEntry : ValueRef();
    std::string formed;
    const std::string_view originText = origin ? values::textOf(*origin, formed) : "";
    const std::string_view code = codeText(originText);

    const CodeOrigin place = originOf(originText, "<class>");
    parse::SharedLines lines;
    values::SplitCacheRecord* cache = callee.cacheOwner().get();
    if (cache && cache->cacheLines && cache->cacheText == code) {
        lines = cache->cacheLines;
    } else {
        lines = parse::splitPlaced(code, place.file, place.line);
        if (cache) {
            cache->cacheText = std::string(code);
            cache->cacheLines = lines;
        }
    }

    Scope members;
    exec::runBlock(lines, &calleeScope, &members, exec::Place{place.file, place.line});

    ValueRef instance = values::makeShared<Value>();
    members.forEachOwn([&](const std::string&, const ValueRef& member) {
        if (member && member->kind() == values::kinds::Func) {
            member->setHasSelf(true);
            member->mutableSelf().holdWeakly(instance);
        }
    });
    members.bind("origin", origin);
    instance->setKind(values::kinds::Scaffold);
    instance->mutableAttributes() = std::move(members);
    instance->setCacheOwner(values::makeShared<values::SplitCacheRecord>());
    // The copies of the instance are what keep it, and so its methods' self, alive; the
    // reference is not part of the instance's value (self counts only for methods).
    Value copy = *instance;
    copy.mutableSelf() = instance;
    return copy;
}

// The arguments a call binds: up to its last non-empty one (an empty token binds an
// unspecified argument only before another one).
std::size_t argumentsGiven(const CallParts& parts) {
    if (!parts.hasArguments) return 0;
    const parse::TokenLine& tokens = argumentTokens(parts);
    std::size_t given = tokens.size();
    while (given > 0 && tokens[given - 1].empty()) --given;
    return given;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whether the call asks typeof about one name: reading it unbound is then no mistake.
bool asksAboutName(const CallParts& parts, const Value& callee) {
    return callee.kind() == values::kinds::CFunc && values::isNameProbe(callee.native()) &&
           argumentsGiven(parts) == 1 && isPlainName(argumentTokens(parts)[0]);
}

// The warnings a call can give: a callee bound nowhere or not callable, and arguments a
// built-in does not read.
[[gnu::noinline]] void warnOfCall(const CallParts& parts, const Value& callee,
                                  const ScopeView& scope) {
    const values::Kind kind = callee.kind();
    const bool callable = kind == values::kinds::Func || kind == values::kinds::Scaffold ||
                          (kind == values::kinds::CFunc && callee.native());
    if (!callable) {
        const values::ValueRef* bound = scope.findRef(parts.callee);
        if (isPlainName(parts.callee) && !(bound && *bound)) {
            values::warn(values::WarningKind::UnboundName, [&] {
                return "'" + parts.callee + "' is bound nowhere, so the call does nothing" +
                       suggestVisible(parts.callee, scope);
            });
        } else {
            values::warn(values::WarningKind::NotCallable, [&] {
                return "the call of '" + parts.callee + "' does nothing: a value of kind \"" +
                       std::string(kind.name()) + "\" cannot be called";
            });
        }
        return;
    }
    if (kind != values::kinds::CFunc || !callee.argNames().empty()) return;
    const int most = values::argumentLimit(callee.native());
    const std::size_t given = argumentsGiven(parts);
    if (most < 0 || given <= static_cast<std::size_t>(most)) return;
    values::warn(values::WarningKind::IgnoredArguments, [&] {
        return "'" + parts.callee + "' reads " + counted(most, "argument", "arguments") +
               " at most; " + counted(given - most, "more is", "more are") + " ignored";
    });
}

}  // namespace

int currentCallDepth() {
    return callDepth;
}

Value callValue(std::string_view callText, const ScopeView& scope) {
    values::Shared<const CallParts> parts;
    return callValueKept(callText, parts, scope);
}

Value callValueKept(std::string_view callText, values::Shared<const CallParts>& kept,
                    const ScopeView& scope) {
    values::checkStack();
    if (callText.empty() || callText.front() != '$') return Value();
    values::NestingLevel level(callDepth, kMaxCallDepth);
    // The parts live as long as what keeps them, which outlives this call.
    if (!kept) kept = cachedCallParts(callText);
    const CallParts& parts = *kept;

    values::ValueRoom calleeStorage;
    const Value* callee = nullptr;
    if (parts.readCalleeInPlace) {
        const values::ValueRef* ref = scope.findCalleeRef(parts.callee, parts.calleeSite);
        callee = ref && *ref ? ref->get() : &unspecifiedValue();
    } else {
        callee = memberInPlace(parts, scope);
    }
    if (!callee)
        callee = &calleeStorage.emplaceFrom(
            [&] { return evaluateChainKept(parts.callee, parts.calleeChain, scope, true); });
    const values::Kind kind = callee->kind();
    if (values::warningsEnabled()) warnOfCall(parts, *callee, scope);
    const values::QuietReads quiet(values::warningsEnabled() && asksAboutName(parts, *callee));
    if (kind == values::kinds::CFunc && callee->native() && readsOnlyGivenArguments(parts, *callee))
        return callWithArgumentsOnly(parts, *callee, scope);
    if (kind == values::kinds::Func) {
        // The body's frame, its outer bindings made in place.
        exec::Frame frame(std::in_place, [&] { return buildCalleeScope(parts, *callee, scope); });
        const values::SharedText& body = callee->sharedText();
        if (!parts.bodyPlan || !parts.bodyText.sharesWith(body)) {
            if (!parts.bodyPlan || parts.bodyText.get() != body.get()) {
                parts.bodyOrigin = originOf(body.get());
                parts.bodyPlan = exec::blockPlan(parse::splitPlaced(
                    codeText(body.get()), parts.bodyOrigin.file, parts.bodyOrigin.line));
            }
            parts.bodyText = body;
        }
        // Held here: a call inside the body may plan another body through these parts.
        const values::Shared<const exec::BlockPlan> plan = parts.bodyPlan;
        return exec::runBody(*plan, frame,
                             exec::Place{parts.bodyOrigin.file, parts.bodyOrigin.line});
    }
    Scope calleeScope = buildCalleeScope(parts, *callee, scope);
    if (kind == values::kinds::Scaffold) return instantiate(*callee, calleeScope);
    if (kind == values::kinds::CFunc && callee->native()) return callee->native()(calleeScope);
    return Value();
}

}  // namespace eval
