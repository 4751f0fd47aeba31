// The two failures that end a run: ZorvError (a message, plus where it happened once known)
// and SplitError (an unclosed marker, with the five numbers its message carries).
#pragma once

#include <stdexcept>
#include <string>

namespace values {

// An error that ends the run. The evaluator throws it with a message only; the block executor
// fills in file, line and statement as it passes outward (the innermost statement wins), and
// the entry point prints it and exits with status 1.
class ZorvError : public std::runtime_error {
public:
    explicit ZorvError(const std::string& message) : std::runtime_error(message) {}

    bool located = false;
    std::string file;
    int line = 0;
    std::string statement;
};

// A quote, brace or parenthesis still open at the end of a text being split. The entry point
// writes message() to standard output (no line break) and exits with status 51.
class SplitError : public std::exception {
public:
    SplitError(int braces, int parens, int doubleQuote, int singleQuote);
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& message() const { return text_; }

private:
    std::string text_;
};

// Ends the run at once with the given exit status (input closed for good); not an error.
struct EndOfRun {
    int status = 0;
};

// Throws ZorvError("out of memory") when a text of `size` bytes cannot sensibly be made.
void checkTextSize(unsigned long long size);

}  // namespace values
