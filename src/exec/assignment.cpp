#include "eval/evaluate.h"
#include "eval/operators.h"
#include "exec/frame.h"
#include "parse/split.h"
#include "values/errors.h"
#include "values/value_room.h"

namespace exec {
namespace {

[[noreturn]] void noAttribute(std::string_view name) {
    throw values::ZorvError("no attribute '" + std::string(name) + "'");
}

// A new "unspecified" for a name with no Value: bound where it has an entry, else locally.
[[gnu::noinline]] const values::ValueRef& newTarget(Frame& f, values::Symbol name,
                                                    const values::ValueRef* bound) {
    // No entry at all is in neither scope; an empty entry may be in either.
    values::ValueRef* slot = bound && f.outer.contains(name) ? &f.outer.lookupOrInsert(name)
                                                             : &f.local.lookupOrInsert(name);
    *slot = values::makeRef();
    return *slot;
}

// The entry of the Value a plain name assigns to, given the entry findVariable found for it
// (nullptr for none), good until the scopes change; a name bound nowhere gets a new local
// "unspecified".
inline const values::ValueRef& plainTarget(Frame& f, values::Symbol name,
                                           const values::ValueRef* bound) {
    if (bound && *bound) return *bound;
    return newTarget(f, name, bound);
}

inline const values::ValueRef& plainTarget(Frame& f, values::Symbol name) {
    return plainTarget(f, name, findVariable(f, name));
}

// The names of the path "root a b", split and interned.
std::vector<values::Symbol> pathNames(std::string_view pathText) {
    const parse::LineList lines = parse::splitSource(pathText);
    std::vector<values::Symbol> names;
    for (const std::string& name : lines.front()) names.push_back(values::intern(name));
    return names;
}

// "(root a b)": the Value reached by following the names through attributes. A last name
// that is missing binds a new member. The names are linked to the compiled statement, when
// there is one.
values::ValueRef pathTarget(Frame& f, std::string_view target,
                            const compile::CompiledStatement* compiled) {
    std::vector<values::Symbol> split;
    if (compiled && !compiled->targetPathLinked) {
        compiled->targetPath = pathNames(bodyText(target));
        compiled->targetPathLinked = true;
    }
    const std::vector<values::Symbol>& path =
        compiled ? compiled->targetPath : (split = pathNames(bodyText(target)));
    if (path.size() == 1) return plainTarget(f, path[0]);
    const values::ValueRef* root = findVariable(f, path[0]);
    if (!root || !*root) noAttribute(path[0].text());
    values::ValueRef reached = *root;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const values::ValueRef* member = reached->attributes().findRef(path[i]);
        if (member && *member) {
            reached = *member;
            continue;
        }
        if (i + 1 < path.size()) noAttribute(path[i].text());
        values::ValueRef fresh = values::makeRef();
        reached->mutableAttributes().bind(path[i], fresh);
        reached = fresh;
    }
    return reached;
}

// Writes the value of the expression into the target entry's Value: plainly, or through the
// compound operator. `held` keeps the target when it is held already (an attribute path).
[[gnu::always_inline]] inline void writeTarget(Frame& f, values::ValueRef& held,
                                               const values::ValueRef& entry,
                                               const std::string& valueText,
                                               values::Shared<const compile::CompiledChain>& chain,
                                               bool compound, eval::Operator binary) {
    // Code the value runs may rebind the target's name: the target is held meanwhile.
    if (!held && (!chain || chain->runsCode)) held = entry;
    values::Value& slot = held ? *held : *entry;
    values::ValueRoom storage;
    const values::Value& value =
        eval::evaluateChainInPlace(valueText, chain, f.view(), false, storage);
    if (compound) {
        // A plain integer or string updated in place stays normal.
        if (eval::applyOperatorInPlace(slot, value, binary)) return;
        slot = eval::applyOperator(slot, value, binary);
    } else if (storage) {
        slot = std::move(*storage);
    } else {
        slot = value;
    }
}

// The Value "name = value" binds when the value is made without reading a binding that the
// new name could change and without running code: a literal, a bound name, or a block made a
// function. Making it before the name's entry then leaves what binding a new "unspecified" and
// writing it would. False, having done nothing, for any other value.
[[gnu::always_inline]] inline bool valueMadeAlone(const Frame& f,
                                                  const compile::CompiledStatement& statement,
                                                  values::ValueRef& made) {
    const compile::CompiledChain* chain = statement.chains[2].get();
    if (!chain) return false;
    if (chain->shape == compile::CompiledChain::Shape::Single) {
        const compile::ChainOperand& operand = chain->left;
        if (operand.literal) {
            made = values::makeRef(*operand.literal);
            return true;
        }
        const values::ValueRef* ref = f.view().findRef(operand.name);
        if (!ref || !*ref) return false;
        made = values::makeRef(**ref);
        return true;
    }
    if (chain->tokens.size() != 1 || chain->tokens[0].lead != '{') return false;
    made = values::makeRef(eval::evaluateOperand(chain->tokens[0], f.view(), false));
    return true;
}

}  // namespace

void runAssignment(Frame& f, const Statement& s) {
    const std::string& target = s.operand(0);
    requireOperands(s, 3);
    if (target.front() == '[') {
        values::Scope localFirst = values::mergeScopes(f.local, f.outer);
        eval::writeIndexed(bodyText(target), s.operand(2), eval::ScopeView{&localFirst});
        return;
    }
    values::ValueRef held;
    const values::ValueRef& entry = target.front() == '('
                                        ? (held = pathTarget(f, target, s.compiled))
                                        : plainTarget(f, s.name(0));
    values::Shared<const compile::CompiledChain> unlinked;
    values::Shared<const compile::CompiledChain>& chain =
        s.compiled ? s.compiled->chains[2] : unlinked;
    const std::string& op = s.operand(1);
    const eval::Operator binary = s.compiled ? s.compiled->compound : eval::compoundOperator(op);
    writeTarget(f, held, entry, s.operand(2), chain, op.size() > 1, binary);
}

void runNameAssignment(Frame& f, const compile::CompiledStatement& statement) {
    const values::Symbol name = statement.names[0];
    const values::ValueRef* bound = findVariable(f, name);
    if (!bound && !statement.compoundAssignment) {
        // A name bound nowhere is bound in the local bindings.
        values::ValueRef made;
        if (valueMadeAlone(f, statement, made)) {
            f.local.bindNew(name, std::move(made));
            return;
        }
    }
    values::ValueRef held;
    writeTarget(f, held, plainTarget(f, name, bound), *statement.tokens[2], statement.chains[2],
                statement.compoundAssignment, statement.compound);
}

}  // namespace exec
