/*
 * Gives each distinct name one heap record per interpreter, whose address is the Symbol's
 * identity.
 */
#include "values/symbol.h"

#include "values/values_state.h"

namespace values {

Symbol SymbolTable::intern(std::string_view name) {
    auto found = records_.find(name);
    if (found != records_.end()) return Symbol(found->second.get());
    auto record = std::make_unique<detail::SymbolRecord>();
    record->text.assign(name);
    detail::SymbolRecord* made = record.get();
    // The 1st and 65th names both get bit 0, so a shared bit proves nothing.
    made->bit = std::uint64_t{1} << (records_.size() % 64);
    // The key views the record's own text, which must stay unchanged while the entry lives.
    records_.emplace(std::string_view(made->text), std::move(record));
    return Symbol(made);
}

Symbol SymbolTable::existing(std::string_view name) const {
    auto found = records_.find(name);
    return found != records_.end() ? Symbol(found->second.get()) : Symbol();
}

Symbol intern(std::string_view name) {
    return state().symbols.intern(name);
}

Symbol existingSymbol(std::string_view name) {
    return state().symbols.existing(name);
}

// `name` must have a record; no count is taken on `builtin`.
void setBuiltin(Symbol name, const ValueRef* builtin) {
    name.record_->builtin = builtin;
}

}  // namespace values
