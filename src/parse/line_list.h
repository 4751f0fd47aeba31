// TokenLine and LineList: a statement as its ordered tokens, and a piece of code as its
// ordered statements. Plain values; compiled code keeps them shared and immutable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "values/shared.h"

namespace parse {

using TokenLine = std::vector<std::string>;
using LineList = std::vector<TokenLine>;
using SharedLines = values::Shared<const LineList>;

}  // namespace parse
