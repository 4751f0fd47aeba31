// The splitter: statements, tokens, blanks, quotes, nesting and the unclosed-marker failure.
#include <gtest/gtest.h>

#include "parse/split.h"
#include "values/errors.h"

namespace {

using parse::LineList;
using parse::splitAtDelimiter;
using parse::splitSource;

struct SplitCase {
    const char* text;
    LineList expected;
};

class SplitSourceTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSourceTest, CutsStatementsAndTokens) {
    EXPECT_EQ(splitSource(GetParam().text), GetParam().expected) << GetParam().text;
}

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
        SplitCase{"'a \"b' c", {{"'a \"b'", "c"}}}));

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

INSTANTIATE_TEST_SUITE_P(Table, UnclosedTest,
                         ::testing::Values(UnclosedCase{"(", "0/1/0/0/0/"},
                                           UnclosedCase{"{{ }", "1/0/0/0/0/"},
                                           UnclosedCase{"\"abc", "0/0/1/0/0/"},
                                           UnclosedCase{"don't", "0/0/0/1/0/"},
                                           UnclosedCase{"(\")\")", "0/0/1/0/0/"}));

TEST(SplitAtDelimiter, KeepsInnerEmptyPiecesAndDropsAnEmptyLastOne) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitAtDelimiter("a$b$", '$'), (V{"a", "b"}));
    EXPECT_EQ(splitAtDelimiter("$a", '$'), (V{"", "a"}));
    EXPECT_EQ(splitAtDelimiter("a$$b", '$'), (V{"a", "", "b"}));
    EXPECT_EQ(splitAtDelimiter("", '$'), V{});
    EXPECT_EQ(splitAtDelimiter("$", '$'), (V{""}));
}

TEST(SplitCached, GivesTheSameLinesAsSplitting) {
    const char* text = "x = 1\ncompare x {\n  y = 2\n}";
    EXPECT_EQ(*parse::splitCached(text), splitSource(text));
    EXPECT_EQ(parse::splitCached(text), parse::splitCached(text));
}

}  // namespace
