/*
 * Interns the argument names once, so argumentSymbol only indexes an array.
 */
#include "values/values_state.h"

#include <string>

namespace values {

ValuesState::ValuesState() {
    for (std::size_t n = 0; n < kNamedArguments; ++n)
        argumentNames[n] = symbols.intern("arg" + std::to_string(n));
}

}  // namespace values
