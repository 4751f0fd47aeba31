#include "values/symbol.h"

#include <memory>
#include <unordered_map>

namespace values {
namespace {

// The interned names, each found by its text (a view into its own record).
using SymbolTable = std::unordered_map<std::string_view, std::unique_ptr<detail::SymbolRecord>>;

SymbolTable& table() {
    static SymbolTable symbols;
    return symbols;
}

}  // namespace

Symbol intern(std::string_view name) {
    SymbolTable& symbols = table();
    auto found = symbols.find(name);
    if (found != symbols.end()) return Symbol(found->second.get());
    auto record = std::make_unique<detail::SymbolRecord>();
    record->text.assign(name);
    detail::SymbolRecord* made = record.get();
    made->bit = std::uint64_t{1} << (symbols.size() % 64);
    symbols.emplace(std::string_view(made->text), std::move(record));
    return Symbol(made);
}

Symbol existingSymbol(std::string_view name) {
    SymbolTable& symbols = table();
    auto found = symbols.find(name);
    return found != symbols.end() ? Symbol(found->second.get()) : Symbol();
}

void setBuiltin(Symbol name, const ValueRef* builtin) {
    name.record_->builtin = builtin;
}

void detail::internArgumentNames() {
    // The first is set last: argumentSymbol takes a set first name for all of them set.
    for (std::size_t n = kNamedArguments; n-- > 0;)
        argumentNames[n] = intern("arg" + std::to_string(n));
}

}  // namespace values
