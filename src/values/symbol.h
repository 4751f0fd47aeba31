// Symbol: a name interned once, so that names are compared by one pointer, never by their bytes.
// Every name a scope binds is a Symbol; a name that was never interned is bound nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "values/shared.h"

namespace values {

struct Value;
using ValueRef = Shared<Value>;

namespace detail {
// The one record of a name.
struct SymbolRecord {
    std::string text;
    // The built-in of this name, while the built-in table is sealed; nullptr when none.
    const ValueRef* builtin = nullptr;
    // One bit of 64 picked by the name, and the place of the entry a map last found it at:
    // a map that holds an entry at that place checks it first.
    std::uint64_t bit = 0;
    std::uint32_t place = 0;
};
}  // namespace detail

class Symbol {
  public:
    // No name at all (not the empty name, which is a Symbol like any other).
    Symbol() = default;

    explicit operator bool() const { return record_ != nullptr; }
    const std::string& text() const { return record_->text; }
    // The built-in this name names; nullptr when none.
    const ValueRef* builtin() const { return record_->builtin; }
    // A number that tells names apart well, for an index of names.
    std::size_t hash() const { return reinterpret_cast<std::size_t>(record_) >> 4; }
    // The name's one bit of 64: a map whose names lack it lacks the name.
    std::uint64_t bit() const { return record_->bit; }
    // Where a map last found the name (a hint, checked before it is used).
    std::uint32_t place() const { return record_->place; }
    void notePlace(std::uint32_t place) const { record_->place = place; }

    friend bool operator==(Symbol a, Symbol b) { return a.record_ == b.record_; }

  private:
    friend class SymbolTable;
    friend void setBuiltin(Symbol name, const ValueRef* builtin);
    explicit Symbol(detail::SymbolRecord* record) : record_(record) {}
    detail::SymbolRecord* record_ = nullptr;
};

// The names one interpreter has interned, each found by its text (a view into its own record).
class SymbolTable {
  public:
    Symbol intern(std::string_view name);
    Symbol existing(std::string_view name) const;

  private:
    std::unordered_map<std::string_view, std::unique_ptr<detail::SymbolRecord>> records_;
};

// The Symbol of the name in the current interpreter, interned at its first use. Interned names
// live as long as the interpreter.
Symbol intern(std::string_view name);

// The Symbol of the name when it was ever interned; no Symbol otherwise (the name is then bound
// in no scope).
Symbol existingSymbol(std::string_view name);

// Records the built-in the name names (nullptr: none), for the built-in table.
void setBuiltin(Symbol name, const ValueRef* builtin);

// Symbols of "arg0", "arg1", ... are kept ready below this, for the argument names of calls
// (see argumentSymbol).
inline constexpr std::size_t kNamedArguments = 8;

// Unsigned byte order of the names of two symbols.
inline bool nameBefore(Symbol a, Symbol b) {
    return std::string_view(a.text()) < std::string_view(b.text());
}

}  // namespace values
