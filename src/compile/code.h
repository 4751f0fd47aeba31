// Code: a code text (a block or function body, an exec or also text, a class body) compiled
// once: its statements, each with its non-empty tokens, the line it stands on and the form it
// has (a keyword statement, a call, an assignment). What a statement's operands hold inside is
// compiled at their first run and linked to the statement for good.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compile/call_form.h"
#include "compile/chain.h"
#include "compile/operator_token.h"
#include "parse/line_list.h"
#include "values/symbol.h"

namespace compile {

// The statement keywords, in the order of the language's KeywordSet; None for a call or an
// assignment.
enum class Keyword : std::uint8_t {
    None,
    Compare,
    Each,
    Until,
    End,
    Add,
    Remove,
    List,
    Where,
    Index,
    Exec,
    Also,
    Class,
    Delete,
};

// The keyword the token is; None when it is no keyword.
Keyword keywordOf(std::string_view token);

// The statement keywords' names, in the order of the language's KeywordSet.
std::vector<std::string_view> keywordNames();

// What a statement is, told once where it is compiled so that running it asks nothing again.
enum class StatementForm : std::uint8_t {
    Keyword,         // a keyword statement (`keyword` says which)
    Call,            // its first token is a call "$..."
    NameAssignment,  // "name = value" with a plain name for its target (names[0])
    NameCompound,    // "name OP= value" likewise, OP an operator
    Assignment,      // any other assignment: an attribute path, a bracket, a short statement
};

struct CompiledStatement {
    std::vector<const std::string*> tokens;  // never empty
    // The name of each token that is a plain name (no Symbol for the others).
    std::vector<values::Symbol> names;
    int lineOffset = 0;  // lines below the block's first line
    Keyword keyword = Keyword::None;
    StatementForm form = StatementForm::Assignment;
    // An assignment whose operator token has more than one character applies an operator: the
    // one its first character names (Operator::None when it names none).
    bool compoundAssignment = false;
    Operator compound = Operator::None;
    // Linked at first use: the chains of the first tokens (by index), the body of the body
    // token (the third), and the form of a call statement.
    mutable values::Shared<const CompiledChain> chains[3];
    mutable values::Shared<const Code> body;
    mutable values::Shared<const CallForm> call;
    // The names of an assignment's "(a b)" target, linked at first use.
    mutable std::vector<values::Symbol> targetPath;
    mutable bool targetPathLinked = false;
};

struct Code {
    parse::SharedLines lines;  // what the statements' tokens lie in
    std::vector<CompiledStatement> statements;
};

// The text split into statements and compiled. Throws what splitting throws.
values::Shared<const Code> compileCode(std::string_view text);

// The text inside a body token: without its first and last character.
std::string_view bodyText(std::string_view token);

}  // namespace compile
