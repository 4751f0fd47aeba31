// How natives read their arguments, so that every native reads them the same way: a name the
// argument scope does not hold (or holds with an empty reference) reads as "unspecified".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/value.h"

namespace builtins {

// The argument Value itself (not a copy); an unspecified Value when absent.
const values::Value& arg(const values::Scope& args, std::string_view name);

std::string argText(const values::Scope& args, std::string_view name);
// The argument's text form where it lies when it is a "string" or a "func" (a big text is read,
// not copied); any other form is made in `storage`. The view lives as long as both.
std::string_view argTextView(const values::Scope& args, std::string_view name,
                             std::string& storage);
std::int64_t argInteger(const values::Scope& args, std::string_view name);
std::string argBytes(const values::Scope& args, std::string_view name);

// The fresh default Value natives return when they have nothing to give back.
inline values::Value nothing() { return values::Value(); }

}  // namespace builtins
