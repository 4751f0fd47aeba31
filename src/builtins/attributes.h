// The attribute and class built-ins: hasattr, getattr and setattr on the members of a
// scaffold, saveclass (its class text form) and reconstructclass (a scaffold from that text).
// The group is listed in registry.h.
#pragma once

#include <string_view>

#include "values/value.h"

namespace builtins {

// Binds `name` in the object's attributes to the very Value `member` refers to, replacing an
// earlier binding, and gives back a copy of the object (which shares that member Value).
values::Value bindMember(values::Value& object, std::string_view name, values::ValueRef member);

}  // namespace builtins
