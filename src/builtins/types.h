// The type and introspection built-ins: the kind conversions (turn, str, int, float, func,
// list, bytes), typeof, size, _USEDMEMORY, chr, linvert, the variable listing _getvars and
// setargmap, which names a function's parameters. The group is listed in registry.h.
#pragma once

#include "values/value.h"

namespace builtins {

// A "list" of two new "list"s: the names of every entry of `scope` (built-ins included) in
// name order as "string"s, and at the same positions the very Values the entries refer to,
// so that writing through the second list changes the variables. An entry with an empty
// reference contributes a fresh "unspecified" Value.
values::Value listVariables(const values::Scope& scope);

}  // namespace builtins
