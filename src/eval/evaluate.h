// Expression evaluation: evaluateChain folds a chain strictly left to right, evaluateOperand
// gives one token its Value, callValue runs a "$" call, and the square-bracket rewriting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compile/call_form.h"
#include "compile/chain.h"
#include "eval/operators.h"
#include "eval/scope_view.h"
#include "values/value.h"
#include "values/value_room.h"
#include "values/warnings.h"

namespace eval {

using compile::ChainToken;
using compile::CompiledChain;

// The chain's value. runBlocks true runs a brace block operand at once; false makes it a
// "func". Evaluation never adds a name to `scope`.
values::Value evaluateChain(std::string_view text, const ScopeView& scope, bool runBlocks);

// evaluateChain for a text evaluated again and again (a loop's condition): `chain` is where
// the text's compiled chain is linked at the first evaluation, for the next ones.
values::Value evaluateChainKept(std::string_view text, values::Shared<const CompiledChain>& chain,
                                const ScopeView& scope, bool runBlocks);

// The chain's value taken as a condition (true when its integer form is not 0), as
// evaluateChainKept would give it with runBlocks true.
bool evaluateCondition(std::string_view text, values::Shared<const CompiledChain>& chain,
                       const ScopeView& scope);

// The "unspecified" Value an unbound name reads as; made before the program starts, so that
// reading it costs no check of whether it is made yet.
inline constinit const values::Value kUnspecified;
inline const values::Value& unspecifiedValue() {
    return kUnspecified;
}

// unboundName when warnings are on: warns of the name (suggesting a visible name close to
// it). Out of line: the cold path.
[[gnu::noinline]] const values::Value& warnedUnboundName(std::string_view name,
                                                         const ScopeView& scope);

// unspecifiedValue(), for the name read in the view and bound nowhere: warns of it when
// warnings are on.
inline const values::Value& unboundName(std::string_view name, const ScopeView& scope) {
    if (values::warningsEnabled()) return warnedUnboundName(name, scope);
    return unspecifiedValue();
}

// "; did you mean 'NAME'?" for a visible name of the view close to `name` (built-ins
// included), or "".
std::string suggestVisible(std::string_view name, const ScopeView& scope);

// evaluateChainInPlace for any chain (the one out of line).
const values::Value& evaluateChainMade(std::string_view text,
                                       values::Shared<const CompiledChain>& chain,
                                       const ScopeView& scope, bool runBlocks,
                                       values::ValueRoom& storage);

// The Value of an operand that is one variable or literal, read where it lies (a literal lives
// in its chain); nullptr for any other operand.
[[gnu::always_inline]] inline const values::Value* readInPlace(const compile::ChainOperand& operand,
                                                               const ScopeView& scope) {
    if (operand.literal) return operand.literal;
    if (!operand.readsName) return nullptr;
    const values::ValueRef* ref = scope.findRef(operand.name);
    return ref && *ref ? ref->get() : &unboundName(*operand.text, scope);
}

// The Value of a chain of one variable or literal, read where it lies (a literal lives in
// `chain`); nullptr for any other chain, whose evaluation may make a Value or run code.
inline const values::Value* readSingleInPlace(const CompiledChain& chain, const ScopeView& scope) {
    return chain.shape == CompiledChain::Shape::Single ? readInPlace(chain.left, scope) : nullptr;
}

// Whether the chain is two integers, each a variable or a literal, compared or combined by an
// operator that makes an integer of them; `result` is then that integer.
[[gnu::always_inline]] inline bool integerChain(const CompiledChain& chain, const ScopeView& scope,
                                                std::int64_t& result) {
    if (chain.shape != CompiledChain::Shape::Pair) return false;
    const values::Value* left = readInPlace(chain.left, scope);
    if (!left || left->kind() != values::kinds::Integer) return false;
    const values::Value* right = readInPlace(chain.right, scope);
    if (!right || right->kind() != values::kinds::Integer) return false;
    return integerStep(left->intValue, right->intValue, chain.op, result);
}

// integerChain, giving whether that integer is not 0.
[[gnu::always_inline]] inline bool integerCondition(const CompiledChain& chain,
                                                    const ScopeView& scope, bool& truth) {
    std::int64_t result;
    if (!integerChain(chain, scope, result)) return false;
    truth = result != 0;
    return true;
}

// The chain's value like evaluateChainKept, but a chain of one variable or literal gives that
// Value itself, not a copy (readSingleInPlace); any other chain's Value is made in `storage`.
// The reference is good until code runs, the variable is written or `chain` changes.
inline const values::Value& evaluateChainInPlace(std::string_view text,
                                                 values::Shared<const CompiledChain>& chain,
                                                 const ScopeView& scope, bool runBlocks,
                                                 values::ValueRoom& storage) {
    if (chain)
        if (const values::Value* single = readSingleInPlace(*chain, scope)) return *single;
    return evaluateChainMade(text, chain, scope, runBlocks, storage);
}

// One operand token: class literal, call, parenthesised chain, block, string, number or name.
values::Value evaluateOperand(const ChainToken& token, const ScopeView& scope, bool runBlocks);

// A variable (a copy of its Value), or a square-bracket read rewritten into a getsqbr call.
values::Value readVariable(const std::string& token, const ScopeView& scope);

// A scaffold from its class text form "C((name value) ...)". Throws "malformed class literal".
values::Value readClassLiteral(std::string_view text);

// How many calls are running now, one inside the other.
int currentCallDepth();

// Evaluates a "$" call text: a user function, a scaffold instantiation or a native.
values::Value callValue(std::string_view callText, const ScopeView& scope);

// callValue for a call text made again and again: `form` is where the text's compiled form is
// linked at the first call, for the next ones.
values::Value callValueKept(std::string_view callText,
                            values::Shared<const compile::CallForm>& form, const ScopeView& scope);

// The bracket assignment [name[index]] = value, as a call of the setsqbr method; `target` is
// the statement's first token without its enclosing square brackets.
void writeIndexed(std::string_view target, std::string_view valueText, const ScopeView& scope);

}  // namespace eval
