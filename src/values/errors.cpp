/*
 * Builds the texts of an unclosed-marker error and refuses oversized requests. A SplitError starts
 * out knowing only a line within its own text; locate later adds the file and the line there, and
 * neverClosed words its answer by whether that has happened.
 */
#include "values/errors.h"

namespace values {

SplitError::SplitError(int braces, int parens, int doubleQuote, int singleQuote, char marker,
                       int openLine)
    : marker(marker),
      openLine(openLine),
      text_("parser error, markers over 1, grammatically not valid." + std::to_string(braces) +
            "/" + std::to_string(parens) + "/" + std::to_string(doubleQuote) + "/" +
            std::to_string(singleQuote) + "/0/") {}

void SplitError::locate(std::string_view inFile, int firstLine) {
    if (located) return;
    located = true;
    file = inFile;
    line = firstLine + openLine;
}

std::string SplitError::neverClosed() const {
    // A single quote is shown inside double quotes to stay readable.
    std::string shown = marker == '\'' ? "\"'\"" : std::string("'") + marker + "'";
    std::string where = located ? "at " + file + ":" + std::to_string(line)
                                : "on line " + std::to_string(openLine + 1) + " of its text";
    return shown + " opened " + where + " is never closed";
}

void checkTextSize(unsigned long long size) {
    // Texts beyond this are refused up front rather than left to fail inside an allocation.
    constexpr unsigned long long kMaxTextBytes = 1ULL << 32;
    // Exactly 4294967296 still passes.
    if (size > kMaxTextBytes) throw ZorvError("out of memory");
}

}  // namespace values
