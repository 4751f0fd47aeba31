#include "parse/split.h"

#include <string>

#include "values/output.h"
#include "values/errors.h"

namespace parse {
namespace {

// Braces or parentheses nested deeper than this end the run with "recursion too deep" when the
// text is split, before anything runs: every level is split again when it runs, so a deeper
// nest costs time and memory that grow with the square of its depth. A marker left open is
// reported as such first, however deep the nest.
constexpr int kMaxNesting = 1000;

struct Markers {
    int doubleQuote = 0;
    int singleQuote = 0;
    int braces = 0;
    int parens = 0;
    // Whether braces or parentheses were ever nested deeper than kMaxNesting.
    bool tooDeep = false;

    int open() const { return doubleQuote + singleQuote + braces + parens; }
    bool quoted() const { return doubleQuote != 0 || singleQuote != 0; }

    void see(char c) {
        switch (c) {
            case '"':
                if (doubleQuote)
                    doubleQuote = 0;
                else if (open() == 0)
                    doubleQuote = 1;
                break;
            case '\'':
                if (singleQuote)
                    singleQuote = 0;
                else if (open() == 0)
                    singleQuote = 1;
                break;
            case '{':
                if (!quoted() && parens == 0 && ++braces > kMaxNesting) tooDeep = true;
                break;
            case '(':
                if (!quoted() && braces == 0 && ++parens > kMaxNesting) tooDeep = true;
                break;
            case '}':
                if (braces > 0 && !quoted() && parens == 0) --braces;
                break;
            case ')':
                if (parens > 0 && !quoted() && braces == 0) --parens;
                break;
            default:
                break;
        }
    }
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void trace(std::size_t position, char c) {
    std::string line = std::to_string(position);
    line += '/';
    line += c;
    line += '\n';
    values::consoleWrite(line);
}

}  // namespace

LineList splitSource(std::string_view text, int debugLevel) {
    if (debugLevel == 1)
        values::consoleWrite(
            "debugging mode is activated, printing debug information while parsing.\n");
    LineList result;
    TokenLine line;
    std::string token;
    Markers markers;
    bool lineStart = false;
    // The outermost marker now open, and the line it was opened on (line feeds before it).
    char opened = '\0';
    int openedLine = 0;
    int lineFeeds = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        char c = text[position];
        if (debugLevel != 0) trace(position, c);
        if (c == '\n') {
            ++lineFeeds;
            if (debugLevel != 0) values::consoleWrite("detected newline, reset\n");
            if (markers.open() == 0) {
                line.push_back(std::move(token));
                result.push_back(std::move(line));
                token.clear();
                line.clear();
                lineStart = true;
                continue;
            }
        }
        if (markers.open() == 0) {
            markers.see(c);
            if (markers.open() != 0) {
                opened = c;
                openedLine = lineFeeds;
            }
        } else {
            markers.see(c);
        }
        if (isBlank(c) && lineStart) continue;
        if (markers.open() == 0 && isBlank(c)) {
            line.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
        lineStart = false;
    }
    line.push_back(std::move(token));
    result.push_back(std::move(line));
    if (markers.open() > 0)
        throw values::SplitError(markers.braces, markers.parens, markers.doubleQuote,
                                 markers.singleQuote, opened, openedLine);
    if (markers.tooDeep) throw values::ZorvError("recursion too deep");
    return result;
}

std::vector<std::string> splitAtDelimiter(std::string_view text, char delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = text.find(delimiter, start);
        if (next == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, next - start));
        start = next + 1;
    }
    return pieces;
}

}  // namespace parse
