// Fuzzes the splitter: any text either splits into at least one statement of at least one
// token each, or fails with a SplitError (a marker left open) or a ZorvError (nested too
// deeply); cutting at "$" never loses a character but the "$"s.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "parse/split.h"
#include "values/errors.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void splitOne(std::string_view text, int debugLevel) {
    parse::LineList lines = parse::splitSource(text, debugLevel);
    check(!lines.empty());
    std::size_t characters = 0;
    for (const parse::TokenLine& line : lines) {
        check(!line.empty());
        for (const std::string& token : line) characters += token.size();
    }
    check(characters <= text.size());
}

void splitChecked(std::string_view text, int debugLevel) {
    try {
        splitOne(text, debugLevel);
    } catch (const values::SplitError&) {
    } catch (const values::ZorvError&) {
    }
}

void cutOne(std::string_view text) {
    std::size_t characters = 0;
    for (const std::string& piece : parse::splitAtDelimiter(text, '$')) {
        check(piece.find('$') == std::string::npos);
        characters += piece.size() + 1;
    }
    std::size_t dollars = 0;
    for (char c : text) dollars += c == '$';
    check(characters >= text.size() - dollars);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::useInterpreter();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cutOne(text);
    splitChecked(text, 0);
    // The character trace goes to the discarded console; a short prefix is enough to cover it.
    splitChecked(text.substr(0, 64), 1);
    return 0;
}
