#include "values/errors.h"

namespace values {

SplitError::SplitError(int braces, int parens, int doubleQuote, int singleQuote)
    : text_("parser error, markers over 1, grammatically not valid." + std::to_string(braces) +
            "/" + std::to_string(parens) + "/" + std::to_string(doubleQuote) + "/" +
            std::to_string(singleQuote) + "/0/") {}

void checkTextSize(unsigned long long size) {
    // Texts beyond this are refused up front rather than left to fail inside an allocation.
    constexpr unsigned long long kMaxTextBytes = 1ULL << 32;
    if (size > kMaxTextBytes) throw ZorvError("out of memory");
}

}  // namespace values
