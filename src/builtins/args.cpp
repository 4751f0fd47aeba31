/*
 * Turns an argument name into a Symbol, looks that up in the scope and hands the Value found to
 * the conversion each reader needs; all readers go through arg, so absence is handled in one
 * place.
 */
#include "builtins/args.h"

#include "values/convert.h"

namespace builtins {

namespace {

// The Symbol of the name, without a search of the interned names for arg0 ... arg7.
values::Symbol argumentNamed(std::string_view name) {
    // Only a four-character name takes the short way: "arg3" gives argumentSymbol(3), while
    // "arg10" goes to the search.
    if (name.size() == 4 && name.substr(0, 3) == "arg" && name[3] >= '0' &&
        static_cast<std::size_t>(name[3] - '0') < values::kNamedArguments)
        return values::argumentSymbol(static_cast<std::size_t>(name[3] - '0'));
    return values::existingSymbol(name);
}

}  // namespace

const values::Value& arg(const values::Scope& args, std::string_view name) {
    // Static, because arg returns a reference that must outlive the call.
    static const values::Value unspecified;
    const values::Symbol symbol = argumentNamed(name);
    const values::Value* v = symbol ? args.find(symbol) : nullptr;
    return v ? *v : unspecified;
}

std::string argText(const values::Scope& args, std::string_view name) {
    return values::toText(arg(args, name));
}

std::string_view argTextView(const values::Scope& args, std::string_view name,
                             std::string& storage) {
    return values::textOf(arg(args, name), storage);
}

std::int64_t argInteger(const values::Scope& args, std::string_view name) {
    return values::toInteger(arg(args, name));
}

std::string argBytes(const values::Scope& args, std::string_view name) {
    return values::toBytes(arg(args, name));
}

}  // namespace builtins
