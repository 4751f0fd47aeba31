#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compile/code_cache.h"
#include "compile/token_kinds.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "exec/run_block.h"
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

}  // namespace

using compile::CallForm;
using compile::isPlainName;
using compile::mayRunCode;

namespace {

// The callee "(name -> "member")" read where it lies, as its chain would give it; nullptr when
// it is not of that form (or not compiled yet) or an argument may run code.
const Value* memberInPlace(const CallForm& parts, const ScopeView& scope) {
    if (!parts.argumentsRunNoCode || !parts.calleeChain) return nullptr;
    const std::vector<ChainToken>& tokens = parts.calleeChain->tokens;
    if (tokens.size() != 3 || !tokens[0].plainName || tokens[0].isNot || tokens[0].isOperator ||
        tokens[1].op != Operator::Attribute || !tokens[2].hasLiteral ||
        tokens[2].literal.kind() != values::kinds::String)
        return nullptr;
    const values::ValueRef* holder = scope.findRef(tokens[0].name);
    if (!holder || !*holder) return &unspecifiedValue();
    const Value* member = (*holder)->attributes().find(tokens[2].name);
    return member ? member : &unspecifiedValue();
}

// argumentName for a callee that names its arguments, or an argument past the ready names.
[[gnu::noinline]] values::Symbol argumentNameInGeneral(const Value& callee, std::size_t i) {
    if (i < callee.argNames().size()) return values::intern(callee.argNames()[i]);
    if (i < values::kNamedArguments) return values::argumentSymbol(i);
    return values::intern("arg" + std::to_string(i));
}

// The name argument i is bound to: the callee's own name for it, else arg0, arg1, ... Inline:
// most calls bind the first few of the names kept ready.
inline values::Symbol argumentName(const Value& callee, std::size_t i) {
    if (i < values::kNamedArguments && callee.argNames().empty())
        return values::argumentSymbol(i);
    return argumentNameInGeneral(callee, i);
}

// The name "self", which a method's scope binds to its instance.
values::Symbol selfName() {
    values::Symbol& self = state().selfName;
    if (!self) self = values::intern("self");
    return self;
}

// The name "origin", the attribute that holds a class's body text.
values::Symbol originName() {
    values::Symbol& origin = state().originName;
    if (!origin) origin = values::intern("origin");
    return origin;
}

using compile::argumentTokens;

Value evaluateArgument(const CallForm& parts, std::size_t i, const ScopeView& scope) {
    return evaluateChainKept(argumentTokens(parts)[i], parts.argumentChains[i], scope, true);
}

// Argument i made a shared Value: one name or literal is copied from where it lies, and two
// integers combined are combined here, without a Value made and moved in between.
[[gnu::always_inline]] inline ValueRef argumentRef(const CallForm& parts, std::size_t i,
                                                   const ScopeView& scope) {
    if (const CompiledChain* chain = parts.argumentChains[i].get()) {
        if (const Value* single = readSingleInPlace(*chain, scope)) return values::makeRef(*single);
        std::int64_t combined;
        if (integerChain(*chain, scope, combined)) return values::makeIntegerRef(combined);
    }
    return values::makeRef(evaluateArgument(parts, i, scope));
}

Scope buildCalleeScope(const CallForm& parts, const Value& callee, const ScopeView& scope) {
    // Without captured names, the arguments and self are bound over the caller's view, which
    // is shared, not copied.
    Scope calleeScope = parts.hasCaptures ? Scope() : scope.layered();
    if (parts.hasCaptures) {
        if (parts.capturesNames) {
            for (const values::Symbol name : compile::capturedNames(parts)) {
                const ValueRef* ref = scope.findRef(name);
                calleeScope.bind(name, ref ? *ref : ValueRef());
            }
        }
    }
    if (parts.hasArguments) {
        const std::size_t count = compile::argumentCount(parts);
        for (std::size_t i = 0; i < count; ++i) {
            ValueRef argument = argumentRef(parts, i, scope);
            calleeScope.bindMade(argumentName(callee, i), std::move(argument));
        }
    }
    if (callee.hasSelf()) calleeScope.bind(selfName(), callee.self().get());
    return calleeScope;
}

// What a called function's scope is made of, for the frame that makes it in place.
struct CalleeScopeParts {
    const CallForm& parts;
    const Value& callee;
    const ScopeView& scope;
};

Scope makeCalleeScope(const void* context) {
    const auto& made = *static_cast<const CalleeScopeParts*>(context);
    return buildCalleeScope(made.parts, made.callee, made.scope);
}

// The most arguments a native may declare it reads alone.
constexpr std::size_t kMostArgumentsOnly = 4;

// Whether the call can give the native a scope of its arguments alone: it reads no name but
// arg0, arg1, ... up to the count it declares, and the call binds every one of them.
bool readsOnlyGivenArguments(const CallForm& parts, const Value& callee) {
    const std::size_t read = callee.nativeArguments();
    return read != 0 && read <= kMostArgumentsOnly && !parts.hasCaptures && parts.hasArguments &&
           !callee.hasSelf() && callee.argNames().empty() && compile::argumentCount(parts) >= read;
}

// Calls such a native, in a scope of its arguments alone: up to three are kept in the scope
// itself. Arguments past those it reads are evaluated for what they do, and dropped.
Value callWithArgumentsOnly(const CallForm& parts, const Value& callee, const ScopeView& scope) {
    const std::size_t read = callee.nativeArguments();
    const values::NativeFunction native = callee.native();
    const std::size_t count = compile::argumentCount(parts);
    Scope arguments;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < read)
            arguments.bindNew(values::argumentSymbol(i), argumentRef(parts, i, scope));
        else
            evaluateArgument(parts, i, scope);
    }
    return native(arguments);
}

// Runs the class body, which may change or rebind the class itself: what the instance takes
// from the class is taken before, and the class is not read after.
Value instantiate(const Value& callee, Scope&& calleeScope) {
    const ValueRef* originEntry = callee.attributes().findRef(originName());
    const ValueRef origin = originEntry ? *originEntry : ValueRef();
    std::string formed;
    const std::string_view originText = origin ? values::textOf(*origin, formed) : "";
    // The body is compiled once for the origin's text and kept with it, when the text is the
    // origin's own; a text formed from another kind is compiled through the cache.
    const bool ownText = origin && originText.data() == origin->text().data();
    const compile::Body body = compile::bodyOf(
        ownText ? origin->sharedText() : values::SharedText(std::string(originText)), "<class>");

    // The body's local bindings become the instance's members where they end up.
    ValueRef instance = values::makeShared<Value>();
    instance->setKind(values::kinds::Scaffold);
    Scope& members = instance->mutableAttributes();
    exec::runBlockOnce(*body.code, std::move(calleeScope), &members,
                       exec::Place{body.file, body.line});

    members.forEachOwnUnordered([&](const std::string&, const ValueRef& member) {
        if (member && member->kind() == values::kinds::Func) {
            member->setHasSelf(true);
            member->mutableSelf().holdWeakly(instance);
        }
    });
    // A member is no variable of a block: it is counted where it is bound as one (a copy
    // assigned, self), not here.
    members.bindMade(originName(), origin);
    // The copies of the instance are what keep it, and so its methods' self, alive; the
    // reference is not part of the instance's value (self counts only for methods).
    Value copy = *instance;
    copy.mutableSelf() = instance;
    return copy;
}

// The arguments a call binds: up to its last non-empty one (an empty token binds an
// unspecified argument only before another one).
std::size_t argumentsGiven(const CallForm& parts) {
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
bool asksAboutName(const CallForm& parts, const Value& callee) {
    return callee.kind() == values::kinds::CFunc && values::isNameProbe(callee.native()) &&
           argumentsGiven(parts) == 1 && isPlainName(argumentTokens(parts)[0]);
}

// The warnings a call can give: a callee bound nowhere or not callable, and arguments a
// built-in does not read.
[[gnu::noinline]] void warnOfCall(const CallForm& parts, const Value& callee,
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

// Calls the callee found for the call's parts: a user function, a class or a built-in.
// Inline: every call passes through it, and only calls that warn take the other way in.
[[gnu::always_inline]] inline Value callCallee(const CallForm& parts, const Value& callee,
                                               const ScopeView& scope) {
    const values::Kind kind = callee.kind();
    if (kind == values::kinds::CFunc && callee.native() && readsOnlyGivenArguments(parts, callee))
        return callWithArgumentsOnly(parts, callee, scope);
    if (kind == values::kinds::Func) {
        // Held here: the body may change the callee's text, which drops the body kept with it.
        const compile::Body body = compile::bodyOf(callee.sharedText(), "<function>");
        const CalleeScopeParts made{parts, callee, scope};
        return exec::runFunction(*body.code, exec::ScopeMaker{makeCalleeScope, &made},
                                 exec::Place{body.file, body.line});
    }
    Scope calleeScope = buildCalleeScope(parts, callee, scope);
    if (kind == values::kinds::Scaffold) return instantiate(callee, std::move(calleeScope));
    if (kind == values::kinds::CFunc && callee.native()) return callee.native()(calleeScope);
    return Value();
}

// callCallee when warnings are on: warns of what the call does wrong first, and keeps typeof
// of one name from warning that the name is bound nowhere.
[[gnu::noinline]] Value callWarned(const CallForm& parts, const Value& callee,
                                   const ScopeView& scope) {
    warnOfCall(parts, callee, scope);
    const values::QuietReads quiet(asksAboutName(parts, callee));
    return callCallee(parts, callee, scope);
}

}  // namespace

int currentCallDepth() {
    return state().callDepth;
}

Value callValue(std::string_view callText, const ScopeView& scope) {
    if (callText.empty() || callText.front() != '$') return Value();
    values::Shared<const CallForm> form = compile::codeCache().call(callText);
    return callValueKept(callText, form, scope);
}

Value callValueKept(std::string_view callText, values::Shared<const CallForm>& kept,
                    const ScopeView& scope) {
    values::checkStack();
    if (callText.empty() || callText.front() != '$') return Value();
    values::NestingLevel level(state().callDepth, kMaxCallDepth);
    // The parts live as long as what keeps them, which outlives this call.
    if (!kept) kept = compile::compileCall(callText);
    const CallForm& parts = *kept;

    values::ValueRoom calleeStorage;
    const Value* callee = nullptr;
    if (parts.readCalleeInPlace) {
        const values::ValueRef* ref = scope.findRef(parts.calleeName);
        callee = ref && *ref ? ref->get() : &unspecifiedValue();
    } else {
        callee = memberInPlace(parts, scope);
    }
    if (!callee)
        callee = &calleeStorage.emplaceFrom(
            [&] { return evaluateChainKept(parts.callee, parts.calleeChain, scope, true); });
    if (values::warningsEnabled()) return callWarned(parts, *callee, scope);
    return callCallee(parts, *callee, scope);
}

}  // namespace eval
