// The splitter: statements, tokens, blanks, quotes, nesting and the unclosed-marker failure.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "parse/split.h"
#include "values/errors.h"
#include "values/output.h"

namespace {

using parse::LineList;
using parse::splitAtDelimiter;
using parse::splitSource;

// The expected result is a list of statements, each of them a list of tokens.
struct SplitCase {
    const char* text;
    LineList expected;
};

class SplitSourceTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSourceTest, CutsStatementsAndTokens) {
    EXPECT_EQ(splitSource(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks before the first statement give an empty token each, but those before a later one are
// dropped. Inside one kind of marker the others are plain text: "{(} x" closes at the brace and
// "(it's) x" at the parenthesis. In the row with the stray quotes, the first quote lies inside the
// brace and does not count, the brace then closes, and the next quote opens a stretch that runs
// over the blank to the last quote.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitSourceTest,
    ::testing::Values(
        SplitCase{"", {{""}}},
        SplitCase{"\nx", {{""}, {"x"}}},
        SplitCase{"  a", {{"", "", "a"}}},
        SplitCase{"a\n   \tb", {{"a"}, {"b"}}},
        SplitCase{"a  b", {{"a", "", "b"}}},
        SplitCase{"a b ", {{"a", "b", ""}}},
        SplitCase{"a\n \t \nb", {{"a"}, {""}, {"b"}}},
        SplitCase{"a\r\nb", {{"a\r"}, {"b"}}},
        SplitCase{"f {\n  x = 1\n}", {{"f", "{\n  x = 1\n}"}}},
        SplitCase{"\"a b\nc\" d", {{"\"a b\nc\"", "d"}}},
        SplitCase{"$print$(\"saving SLB...\" \"r\")", {{"$print$(\"saving SLB...\" \"r\")"}}},
        SplitCase{"{ \"}\" x\" y", {{"{ \"}\" x\"", "y"}}},
        SplitCase{"it's x'", {{"it's x'"}}},
        SplitCase{"a) } b", {{"a)", "}", "b"}}},
        SplitCase{"((a) b) c", {{"((a) b)", "c"}}},
        SplitCase{"'a \"b' c", {{"'a \"b'", "c"}}},
        SplitCase{"a\tb\t", {{"a", "b", ""}}},
        SplitCase{"{(} x", {{"{(}", "x"}}},
        SplitCase{"({) x", {{"({)", "x"}}},
        SplitCase{"(it's) x", {{"(it's)", "x"}}},
        SplitCase{"a\n (b c)\n\t{d\n  e}", {{"a"}, {"(b c)"}, {"{d\n  e}"}}},
        SplitCase{"\"x\ny\"\n z", {{"\"x\ny\""}, {"z"}}}));

TEST(SplitSource, EveryOtherByteIsAnOrdinaryCharacter) {
    // The length is given because a NUL would otherwise end the literal after "a". The first six
    // bytes end with 0xff and split cleanly. The whole text ends in a quote that stays open, since
    // the backslash before it does not escape it.
    const std::string text("a\0b c\xff\\\"", 8);
    EXPECT_EQ(splitSource(std::string_view(text.data(), 6)),
              (LineList{{std::string("a\0b", 3), "c\xff"}}));
    EXPECT_THROW(splitSource(text), values::SplitError);
}

// With debugLevel 1 a header line, then every character with its position, and a note for
// every line feed, also one inside an open marker; other non-zero levels leave out the header.
TEST(SplitSource, DebugTraceWritesEveryCharacter) {
    struct Case {
        int level;
        const char* text;
        const char* trace;
    };
    const Case table[] = {
        {1, "a\n(b\nc)",
         "debugging mode is activated, printing debug information while parsing.\n"
         "0/a\n1/\n\ndetected newline, reset\n2/(\n3/b\n4/\n\ndetected newline, reset\n"
         "5/c\n6/)\n"},
        {2, " x", "0/ \n1/x\n"},
        {-1, "", ""},
        {0, "a\nb", ""},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.level);
        // Flushed on both sides of the capture: output still held from before would land in this
        // row's trace, and output held back at the end would be missing from it.
        values::consoleFlush();
        ::testing::internal::CaptureStdout();
        LineList lines = splitSource(row.text, row.level);
        values::consoleFlush();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), row.trace);
        // Tracing may not change the result, so the lines are compared with those of a run without
        // a level.
        EXPECT_EQ(lines, splitSource(row.text));
    }
}

// The message holds just the numbers; the test puts the fixed sentence in front of them.
struct UnclosedCase {
    const char* text;
    const char* message;
};

class UnclosedTest : public ::testing::TestWithParam<UnclosedCase> {};

TEST_P(UnclosedTest, ReportsTheFiveNumbers) {
    try {
        splitSource(GetParam().text);
        FAIL() << "no error for " << GetParam().text;
    } catch (const values::SplitError& e) {
        EXPECT_EQ(e.message(), std::string("parser error, markers over 1, grammatically not valid.") +
                                   GetParam().message);
    }
}

// The first four numbers count open braces, parentheses, double quotes and single quotes. "{{ }"
// opens two braces and closes one, which leaves 1. In the last row the parenthesis closes at the
// first ")", as the quote inside it does not count; the second quote then opens and takes the
// final ")" as text.
INSTANTIATE_TEST_SUITE_P(Table, UnclosedTest,
                         ::testing::Values(UnclosedCase{"(", "0/1/0/0/0/"},
                                           UnclosedCase{"{{ }", "1/0/0/0/0/"},
                                           UnclosedCase{"\"abc", "0/0/1/0/0/"},
                                           UnclosedCase{"don't", "0/0/0/1/0/"},
                                           UnclosedCase{"(\")\")", "0/0/1/0/0/"}));

// Nests of a thousand levels split; one more level of either bracket is "recursion too deep",
// while brackets that are not counted never are. A nest left open is the unclosed-marker error
// at any depth.
TEST(SplitSource, NestingBeyondAThousandLevelsIsTooDeep) {
    // With a depth of 2 and parentheses this gives "((x))".
    auto nest = [](int depth, char open, char close) {
        return std::string(depth, open) + "x" + std::string(depth, close);
    };
    EXPECT_EQ(splitSource(nest(1000, '(', ')')), (LineList{{nest(1000, '(', ')')}}));
    EXPECT_EQ(splitSource(nest(1000, '{', '}')), (LineList{{nest(1000, '{', '}')}}));
    for (const std::string& text :
         {nest(1001, '(', ')'), nest(1001, '{', '}'), nest(200000, '(', ')')}) {
        try {
            splitSource(text);
            FAIL() << "no error at " << text.size() << " characters";
        } catch (const values::ZorvError& e) {
            EXPECT_STREQ(e.what(), "recursion too deep");
        }
    }
    // Both texts go deeper than a thousand levels, yet the unclosed-marker error is the one
    // reported, with the full count: 1500 braces less the one closed leave 1499.
    for (auto [text, numbers] : {std::pair{std::string(200000, '('), "0/200000/0/0/0/"},
                                 std::pair{std::string(1500, '{') + "}", "1499/0/0/0/0/"}}) {
        try {
            splitSource(text);
            FAIL() << "no error at " << text.size() << " characters";
        } catch (const values::SplitError& e) {
            EXPECT_EQ(
                e.message(),
                std::string("parser error, markers over 1, grammatically not valid.") + numbers);
        }
    }
    // 5000 parentheses inside quotes or inside a brace are not counted as nesting, so the limit
    // does not apply and each text stays one token.
    std::string quoted = "\"" + std::string(5000, '(') + "\"";
    EXPECT_EQ(splitSource(quoted), (LineList{{quoted}}));
    std::string inBraces = "{" + std::string(5000, '(') + "}";
    EXPECT_EQ(splitSource(inBraces), (LineList{{inBraces}}));
}

// What follows the last delimiter becomes a piece only if it is not empty. So "$" gives one empty
// piece, the one before the delimiter, and an empty text gives none.
TEST(SplitAtDelimiter, KeepsInnerEmptyPiecesAndDropsAnEmptyLastOne) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitAtDelimiter("a$b$", '$'), (V{"a", "b"}));
    EXPECT_EQ(splitAtDelimiter("$a", '$'), (V{"", "a"}));
    EXPECT_EQ(splitAtDelimiter("a$$b", '$'), (V{"a", "", "b"}));
    EXPECT_EQ(splitAtDelimiter("", '$'), V{});
    EXPECT_EQ(splitAtDelimiter("$", '$'), (V{""}));
}

}  // namespace
