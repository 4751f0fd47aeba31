// The text forms of lists and scaffolds: the bracket form (printing), the paren form (list
// encoding) and the class form (saving classes). Numbers are in numbers.h.
#pragma once

#include <string>

#include "values/value.h"

namespace values {

// "[" elements as text, strings in double quotes, separated by ", " "]".
std::string bracketForm(const ElementList& elements);

// "(" items separated by single blanks, nested lists again in paren form ")".
std::string parenForm(const ElementList& elements);

// "C(" then "(name item)" per attribute in name order, separated by blanks, then ")".
std::string classForm(const Value& scaffold);

// "[" each element's text form followed by " ," (the last two characters removed) "]": the
// text a list gets when converted to "func".
std::string funcListText(const ElementList& elements);

}  // namespace values
