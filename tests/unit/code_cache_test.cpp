// The compile layer: what a code text compiles to, and the one cache that finds it again by
// its content.
#include "compile/code_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "values/errors.h"

namespace {

using compile::CodeCache;
using compile::Keyword;
using compile::Operator;
using compile::StatementForm;

// The separator goes in only once out holds something, so "x", "=" and "1" give "x|=|1". An empty
// first token would leave no mark in the result.
std::string tokensOf(const compile::CompiledStatement& s) {
    std::string out;
    for (const std::string* token : s.tokens) out += (out.empty() ? "" : "|") + *token;
    return out;
}

// All statements sit in one text, so each offset also depends on what stands before it. Line ends
// inside braces or quotes do not end a statement but still count: the block opened at offset 2
// spans three lines, which puts count at 5, and the quoted line end in the call at 8 puts end at
// 10.
TEST(CompileCode, ResolvesEachStatementsFormAndLine) {
    const auto code = compile::compileCode(
        "x = 1\n\ncompare x {\n  y = 2\n}\ncount += 1\n(p a) += 2\n[l[0]] = 3\n$f$(\"a\nb\")\nend "
        "x\nx ab 3\ny =");
    struct Row {
        std::string tokens;
        int lineOffset;
        Keyword keyword;
        Operator compound;
        StatementForm form;
        // Kept apart from compound because the two can differ: "x ab 3" has compound None and is
        // still a compound assignment.
        bool compoundAssignment = false;
    };
    // The target helps decide the form: a bare name gives NameAssignment or NameCompound, a group
    // or a bracketed target gives Assignment. A name with nothing after its "=" gives plain
    // Assignment too.
    const Row rows[] = {
        {"x|=|1", 0, Keyword::None, Operator::None, StatementForm::NameAssignment},
        {"compare|x|{\n  y = 2\n}", 2, Keyword::Compare, Operator::None, StatementForm::Keyword},
        {"count|+=|1", 5, Keyword::None, Operator::Add, StatementForm::NameCompound, true},
        {"(p a)|+=|2", 6, Keyword::None, Operator::Add, StatementForm::Assignment, true},
        {"[l[0]]|=|3", 7, Keyword::None, Operator::None, StatementForm::Assignment},
        {"$f$(\"a\nb\")", 8, Keyword::None, Operator::None, StatementForm::Call},
        {"end|x", 10, Keyword::End, Operator::None, StatementForm::Keyword},
        // An operator token of two characters that names no operator still applies one.
        {"x|ab|3", 11, Keyword::None, Operator::None, StatementForm::NameAssignment, true},
        {"y|=", 12, Keyword::None, Operator::None, StatementForm::Assignment},
    };
    // A mismatch has to end the test here, since the loop indexes the statements by the number of
    // rows and would read past a shorter list.
    ASSERT_EQ(code->statements.size(), std::size(rows));  // the empty line is no statement
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].tokens);
        const compile::CompiledStatement& s = code->statements[i];
        EXPECT_EQ(tokensOf(s), rows[i].tokens);
        EXPECT_EQ(s.lineOffset, rows[i].lineOffset);
        EXPECT_EQ(s.keyword, rows[i].keyword);
        EXPECT_EQ(s.compound, rows[i].compound);
        EXPECT_EQ(s.form, rows[i].form);
        EXPECT_EQ(s.compoundAssignment, rows[i].compoundAssignment);
    }
}

// Token numbers start inside the outer parentheses: not is 0, a is 1, + is 2, and $f$(1), {end 1}
// and b[0] are 7, 11 and 12, each one token whatever it encloses. A change to the text shifts the
// indexes below.
TEST(CompileChain, TellsTheTokensApartAndReadsAGroupWithoutItsParentheses) {
    const auto chain = compile::compileChain("(not a + 2 * \"s\" - $f$(1) -> 1.5 - {end 1} b[0])");
    ASSERT_EQ(chain->tokens.size(), 13u);
    const compile::ChainToken& notToken = chain->tokens[0];
    EXPECT_TRUE(notToken.isNot);
    EXPECT_TRUE(chain->tokens[1].plainName);
    EXPECT_EQ(chain->tokens[2].op, Operator::Add);
    EXPECT_TRUE(chain->tokens[3].hasLiteral);
    EXPECT_EQ(chain->tokens[3].literal.intValue, 2);
    // The literal holds the text without its quotes.
    EXPECT_EQ(chain->tokens[5].literal.text(), "s");
    EXPECT_TRUE(chain->tokens[7].runsCode);
    EXPECT_FALSE(chain->tokens[7].plainName);
    EXPECT_EQ(chain->tokens[8].op, Operator::Attribute);
    EXPECT_EQ(chain->tokens[9].literal.kind(), values::kinds::Float);
    EXPECT_TRUE(chain->tokens[11].runsCode);
    EXPECT_TRUE(chain->tokens[12].runsCode);  // a bracket read
    EXPECT_FALSE(chain->tokens[12].plainName);
    EXPECT_TRUE(chain->runsCode);
    // A number out of range is no literal: its error comes when it is evaluated.
    EXPECT_FALSE(compile::compileChain("99999999999999999999")->tokens[0].hasLiteral);
}

TEST(CompileCall, CutsCalleeArgumentsAndCaptures) {
    // hasArguments and hasCaptures tell an empty list from an absent one: "$f$()$L()" and "$f"
    // both have empty argument text, but only the first has arguments.
    struct Row {
        std::string_view text;
        std::string callee;
        bool hasArguments;
        std::string arguments;
        bool hasCaptures;
        // False beside a true hasCaptures for "$f$()$L(", where the capture part begins but its
        // list is never closed; compileCall does not throw for it.
        bool capturesNames;
        std::string captures;
        // True in the rows with a bare name as callee and no call among the arguments. A callee in
        // parentheses, a nested "$h$(1)" or an empty callee makes it false.
        bool calleeInPlace;
    };
    const Row rows[] = {
        {"$f$(1 2)", "f", true, "1 2", false, false, "", true},
        {"$f", "f", false, "", false, false, "", true},
        {"$(o -> \"m\")$(x)$L(a b)", "(o -> \"m\")", true, "x", true, true, "a b", false},
        {"$g$($h$(1))", "g", true, "$h$(1)", false, false, "", false},
        {"$f$()$L()", "f", true, "", true, true, "", true},
        {"$f$()$L(", "f", true, "", true, false, "", true},
        {"$", "", false, "", false, false, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto form = compile::compileCall(row.text);
        EXPECT_EQ(form->callee, row.callee);
        EXPECT_EQ(form->hasArguments, row.hasArguments);
        EXPECT_EQ(form->argumentText, row.arguments);
        EXPECT_EQ(form->hasCaptures, row.hasCaptures);
        EXPECT_EQ(form->capturesNames, row.capturesNames);
        EXPECT_EQ(form->captureText, row.captures);
        EXPECT_EQ(form->readCalleeInPlace, row.calleeInPlace);
    }
    const auto empty = compile::compileCall("$f$()$L()");
    // An empty capture list stands for one empty name, not for no names. The size is asserted
    // because the next line reads element 0.
    ASSERT_EQ(compile::capturedNames(*empty).size(), 1u);
    EXPECT_EQ(compile::capturedNames(*empty)[0].text(), "");
}

// The comparisons are between the returned handles, so equal means the very same compiled form,
// not just one with the same content.
TEST(CodeCache, FindsTheSameCodeByContentAndEachRoleApart) {
    CodeCache cache;
    const std::string buffer = "p q\nr s";
    // The view ends inside buffer with no NUL after it, so the lookup has to go by its length.
    const std::string_view head(buffer.data(), 3);
    const auto first = cache.code(head);
    EXPECT_EQ(cache.code(std::string("p q")), first);  // another buffer, the same bytes
    EXPECT_NE(cache.code(buffer), first);              // a longer view is another text
    EXPECT_EQ(cache.code(buffer)->statements.size(), 2u);
    // The length is needed: without it the string would stop at the NUL, and both texts would be
    // just "u".
    const std::string withNul("u\0v w", 5);
    const std::string otherNul("u\0v x", 5);
    EXPECT_NE(cache.code(withNul), cache.code(otherNul));
    // The NUL neither ends the text nor splits a token, so "x" is the second token.
    EXPECT_EQ(*cache.code(otherNul)->statements[0].tokens[1], "x");
    // One text compiled as a block, an expression and a call gives three forms.
    EXPECT_EQ(cache.chain("(p q)")->tokens.size(), 2u);
    EXPECT_EQ(cache.chain("(p q)"), cache.chain("(p q)"));
    EXPECT_EQ(cache.call("$p$(q)")->callee, "p");
    // Four block texts ("p q", the whole buffer and the two with a NUL), one chain and one call
    // make six; the repeated lookups add nothing.
    EXPECT_EQ(cache.size(), 6u);
    // An empty view without storage is a text too.
    EXPECT_EQ(cache.code(std::string_view())->statements.size(), 0u);
}

TEST(CodeCache, AnUnclosedTextFailsEveryTimeAndIsPlacedWhereAsked) {
    CodeCache cache;
    EXPECT_THROW(cache.code("f (x"), values::SplitError);
    // The first failure must leave nothing behind that this lookup could return in place of the
    // error.
    EXPECT_THROW(cache.code("f (x"), values::SplitError);
    try {
        // The text is placed with its first line at 7, so the parenthesis on its second line is
        // reported at 8.
        compile::codePlaced("a = 1\nf (x", "lib/m.ZORV", 7);
        FAIL() << "no error";
    } catch (const values::SplitError& e) {
        EXPECT_EQ(e.neverClosed(), "'(' opened at lib/m.ZORV:8 is never closed");
    }
}

TEST(CodeCache, ABigTextIsCompiledButNotKept) {
    CodeCache cache;
    // 9 MiB without a space or line end, so it compiles to a single token of the full size.
    const std::string big(9u << 20, 'a');
    const auto first = cache.code(big);
    ASSERT_EQ(first->statements.size(), 1u);
    EXPECT_EQ(first->statements[0].tokens[0]->size(), big.size());
    // first still holds its form, so a different handle proves a second compilation.
    EXPECT_NE(cache.code(big), first);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.code("k"), cache.code("k"));
}

TEST(FunctionBody, IsCompiledOnceAndKeptWithTheTextAndItsPlace) {
    values::Value f;
    f.setKind(values::kinds::Func);
    f.setText("{x = 1\nend x}");
    // Copied before anything is compiled, so what the two share below can only come through their
    // common text.
    const values::Value copy = f;
    // Before a place is noted, the body stands at line 1 of the unknown place named.
    compile::Body unknown = compile::bodyOf(copy.sharedText(), "<function>");
    EXPECT_EQ(unknown.file, "<function>");
    EXPECT_EQ(unknown.line, 1);
    // The braces around the body are not part of its code; inside them stand two statements.
    ASSERT_EQ(unknown.code->statements.size(), 2u);
    EXPECT_EQ(compile::bodyOf(f.sharedText(), "<function>").code, unknown.code);

    values::Value g;
    g.setKind(values::kinds::Func);
    g.setText("{end 2}");
    compile::notePlace(g.sharedText(), "main.ZORV", 14);
    // Noted through a copy, yet it concerns the same shared text; the place already noted there
    // must survive it.
    compile::notePlace(values::Value(g).sharedText(), "<function>", 3);  // no known place
    // The name passed here is only a fallback and gives way to the noted place.
    const compile::Body placed = compile::bodyOf(values::Value(g).sharedText(), "<class>");
    EXPECT_EQ(placed.file, "main.ZORV");
    EXPECT_EQ(placed.line, 14);
    // A text written anew is compiled anew, at no known place.
    g.mutableText() = "{end 3}";
    const compile::Body rewritten = compile::bodyOf(g.sharedText(), "<class>");
    // placed still holds the old code, so the two handles cannot match by a reused address.
    EXPECT_NE(rewritten.code, placed.code);
    EXPECT_EQ(rewritten.file, "<class>");
}

}  // namespace
