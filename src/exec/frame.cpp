#include "exec/frame.h"

#include "compile/code_cache.h"
#include "eval/evaluate.h"
#include "values/errors.h"

namespace exec {

std::string Statement::text() const {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0) out += ' ';
        out += *tokens[i];
    }
    return out;
}

void incompleteStatement(const Statement& s) {
    throw values::ZorvError("incomplete statement: " + s.text());
}

void noVariable(const Statement& s) {
    throw values::ZorvError("no variable named '" + s.operand(0) + "'");
}

// With x held in outer, binding x replaces it there; a local x would be hidden, since lookup reads
// outer first.
void bindName(Frame& f, values::Symbol name, values::ValueRef ref) {
    if (f.outer.contains(name))
        f.outer.bind(name, std::move(ref));
    else
        f.local.bind(name, std::move(ref));
}

// The slot returned may still hold an empty chain; evaluating through it fills it.
values::Shared<const compile::CompiledChain>* linkedChain(const Statement& s, std::size_t i) {
    const std::size_t index = s.first + i;
    if (!s.compiled || index >= std::size(s.compiled->chains)) return nullptr;
    return &s.compiled->chains[index];
}

values::Value evaluate(const Frame& f, const Statement& s, std::size_t i, bool runBlocks) {
    if (values::Shared<const compile::CompiledChain>* linked = linkedChain(s, i))
        return eval::evaluateChainKept(s.operand(i), *linked, f.view(), runBlocks);
    return eval::evaluateChain(s.operand(i), f.view(), runBlocks);
}

const values::Value& evaluateUnlinkedInPlace(const Frame& f, const Statement& s, std::size_t i,
                                             values::ValueRoom& storage) {
    // Made in storage: a literal read in place would live in a chain compiled here for once.
    return storage.emplaceFrom([&] { return evaluate(f, s, i); });
}

// Without a slot, the chain goes into a local that is dropped on return.
bool conditionInGeneral(const Frame& f, const Statement& s, std::size_t i) {
    values::Shared<const compile::CompiledChain> unlinked;
    values::Shared<const compile::CompiledChain>* linked = linkedChain(s, i);
    return eval::evaluateCondition(s.operand(i), linked ? *linked : unlinked, f.view());
}

const compile::Code& linkBodyCode(const Statement& s, std::size_t i,
                                  values::Shared<const compile::Code>& made) {
    // Index 2 is operand 1 when the keyword takes token 0, as in compare, each and until.
    const bool linked = s.compiled && s.first + i == 2;
    made = compile::codeCache().code(bodyText(s.operand(i)));
    if (linked) s.compiled->body = made;
    return *made;
}

values::Scope bodyScope(const Frame& f) {
    return f.local.empty() ? f.outer : values::mergeScopes(f.local, f.outer);
}

Place bodyPlace(const Frame& f) {
    return Place{f.place.file, f.line()};
}

// A body that ran to its end without `end` leaves the frame untouched, so its next statement still
// runs.
void passEnded(Frame& f, BlockResult&& body) {
    if (!body.ended) return;
    f.returnValue = std::move(body.given);
    f.ended = true;
}

}  // namespace exec
