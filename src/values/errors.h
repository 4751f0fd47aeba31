// The two failures that end a run: ZorvError (a message, plus where it happened once known)
// and SplitError (an unclosed marker, with the five numbers its message carries).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace values {

// An error that ends the run. The evaluator throws it with a message only; the block executor
// fills in file, line and statement as it passes outward (the innermost statement wins), and
// the entry point prints it and exits with status 1.
class ZorvError : public std::runtime_error {
public:
    explicit ZorvError(const std::string& message) : std::runtime_error(message) {}
    ZorvError(const std::string& message, std::string detail)
        : std::runtime_error(message), detail(std::move(detail)) {}

    // What failed, told after the message where there is more to tell than the message says
    // ("stoi", then '"abc" is not an integer').
    std::string detail;
    bool located = false;
    std::string file;
    int line = 0;
    std::string statement;
    // The places of the calls that led to that statement, innermost first ("FILE:LINE"), at
    // most kCallsShown of them; moreCalls when there were more. callDepth is the depth of
    // calls the error was last seen at, for the executor that adds the places.
    static constexpr std::size_t kCallsShown = 10;
    std::vector<std::string> calledFrom;
    bool moreCalls = false;
    int callDepth = 0;
};

// A quote, brace or parenthesis still open at the end of a text being split. The entry point
// writes message() to standard output (no line break), neverClosed() to standard error, and
// exits with status 51.
class SplitError : public std::exception {
public:
    // `marker` is the outermost marker left open, opened on line `openLine` of the text (0
    // for its first line).
    SplitError(int braces, int parens, int doubleQuote, int singleQuote, char marker = '\0',
               int openLine = 0);
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& message() const { return text_; }

    // Places the text: it came from `file`, its first line being line `firstLine` there.
    // Only the first call counts (the innermost place that knows the text).
    void locate(std::string_view file, int firstLine);

    // "'{' opened at FILE:LINE is never closed" ("... opened on line N ..." when not placed).
    std::string neverClosed() const;

    char marker = '\0';
    int openLine = 0;
    bool located = false;
    std::string file;
    int line = 0;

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
