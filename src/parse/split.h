// The lexical layer: splitSource cuts text into statements of tokens by the marker state
// machine (quotes, braces, parentheses), and splitAtDelimiter cuts call text at "$".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parse/line_list.h"

namespace parse {

// Splits `text` into statements. A debugLevel other than 0 writes a character trace to the
// console. Throws values::SplitError when a marker is still open at the end, and
// values::ZorvError("recursion too deep") when braces or parentheses nest too deeply.
LineList splitSource(std::string_view text, int debugLevel = 0);

// The pieces between occurrences of `delimiter`; an empty last piece is not produced.
std::vector<std::string> splitAtDelimiter(std::string_view text, char delimiter);

}  // namespace parse
