/*
 * Turns an expression text into a queue of classified tokens and remembers the result in a fixed
 * table indexed by the text's address and length. A lookup that misses splits the text, labels
 * each token and works out literal Values ahead of evaluation, then overwrites whatever its slot
 * held.
 */
#include "eval/chain_cache.h"

#include <cstdint>

#include "eval/operators.h"
#include "eval/token_kinds.h"
#include "parse/split.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace eval {
namespace {

constexpr std::size_t kSlots = 1024;
// Longer texts are compiled each time (each slot keeps a copy of its text).
constexpr std::size_t kMaxSlotText = 4096;

struct Slot {
    const char* data = nullptr;
    std::string text;
    values::Shared<const CompiledChain> chain;
};

// The literal Value of the token as evaluateOperand would make it, when it is one.
bool literalOf(const std::string& token, values::Value& literal) {
    if (token.empty()) return false;
    try {
        switch (token.front()) {
            case '"':
            case '\'':
                literal = values::makeString(token.size() < 2 ? std::string()
                                                              : token.substr(1, token.size() - 2));
                return true;
            // These leads must be ruled out before the search for a dot, or "(1.5)" would be
            // parsed as a float.
            case 'C':
            case '$':
            case '(':
            case '{':
                return false;
            default:
                break;
        }
        if (token.find('.') != std::string::npos) {
            literal = values::makeFloat(values::parseFloat(token));
            return true;
        }
        if (values::isIntegerLiteral(token)) {
            literal = values::makeInteger(values::parseInteger(token));
            return true;
        }
    } catch (const values::ZorvError&) {
    }
    return false;
}

values::Shared<const CompiledChain> compile(std::string_view text) {
    auto chain = values::makeShared<CompiledChain>();
    chain->lines = parse::splitCached(text);
    const parse::TokenLine& queue = chain->lines->front();
    chain->tokens.resize(queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        ChainToken& t = chain->tokens[i];
        // Points into the split lines, which the chain holds in `lines` so that the token texts
        // live as long as the tokens.
        t.text = &queue[i];
        t.isNot = queue[i] == "not";
        t.op = operatorOf(queue[i]);
        t.isOperator = t.op != Operator::None;
        t.plainName = isPlainName(queue[i]);
        t.runsCode = mayRunCode(queue[i]);
        t.hasLiteral = literalOf(queue[i], t.literal);
        chain->runsCode = chain->runsCode || t.runsCode;
    }
    return chain;
}

}  // namespace

values::Shared<const CompiledChain> compiledChain(std::string_view text) {
    if (text.size() > kMaxSlotText) return compile(text);
    static Slot slots[kSlots];
    auto address = reinterpret_cast<std::uintptr_t>(text.data());
    // Address 4096 with 5 characters gives 512 ^ 0 ^ 5, slot 517.
    Slot& slot = slots[((address >> 3) ^ (address >> 13) ^ text.size()) % kSlots];
    // The address alone proves nothing, since its memory may now hold other characters, so the
    // text is compared too.
    if (!slot.chain || slot.data != text.data() || slot.text != text) {
        // Compiled first: if this throws, the slot still holds its earlier matching address, text
        // and chain.
        slot.chain = compile(text);
        slot.data = text.data();
        slot.text.assign(text);
    }
    return slot.chain;
}

}  // namespace eval
