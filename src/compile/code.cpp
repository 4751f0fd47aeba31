/*
 * Turns a code text into statements that are classified before they run. compileCode splits the
 * text, drops empty tokens, finds the keyword and compound operator, then lets formOf choose the
 * form, which depends on those results. Tokens are not copied: statements point into the lines
 * held by the same Code, so those lines must live as long as the statements.
 */
#include "compile/code.h"

#include <algorithm>
#include <array>

#include "compile/token_kinds.h"
#include "parse/split.h"

namespace compile {
namespace {

struct KeywordName {
    std::string_view name;
    Keyword keyword;
};

constexpr std::array<KeywordName, 13> kKeywords = {{
    {"compare", Keyword::Compare},
    {"each", Keyword::Each},
    {"until", Keyword::Until},
    {"end", Keyword::End},
    {"add", Keyword::Add},
    {"remove", Keyword::Remove},
    {"list", Keyword::List},
    {"where", Keyword::Where},
    {"index", Keyword::Index},
    {"exec", Keyword::Exec},
    {"also", Keyword::Also},
    {"class", Keyword::Class},
    {"delete", Keyword::Delete},
}};

// The line feeds inside the tokens of one statement: a block, group or string that spans
// lines keeps them, so the next statement starts that many lines further down.
int innerLineFeeds(const parse::TokenLine& line) {
    int count = 0;
    for (const std::string& token : line)
        count += static_cast<int>(std::count(token.begin(), token.end(), '\n'));
    return count;
}

// The form of a statement whose tokens, names and keyword are known.
StatementForm formOf(const CompiledStatement& s) {
    if (s.keyword != Keyword::None) return StatementForm::Keyword;
    // front() needs a non-empty token, which compileCode ensures by dropping empty ones.
    if (s.tokens[0]->front() == '$') return StatementForm::Call;
    // The tokens x, += and 2 give NameCompound; with fewer than three tokens, or no Symbol for the
    // target, the statement stays a general Assignment.
    if (s.tokens.size() >= 3 && s.names[0])
        return s.compound != Operator::None ? StatementForm::NameCompound
                                            : StatementForm::NameAssignment;
    return StatementForm::Assignment;
}

}  // namespace

Keyword keywordOf(std::string_view token) {
    for (const KeywordName& k : kKeywords)
        if (k.name == token) return k.keyword;
    return Keyword::None;
}

std::vector<std::string_view> keywordNames() {
    std::vector<std::string_view> names;
    for (const KeywordName& k : kKeywords) names.push_back(k.name);
    return names;
}

values::Shared<const Code> compileCode(std::string_view text) {
    auto code = values::makeShared<Code>();
    code->lines = values::makeShared<const parse::LineList>(parse::splitSource(text));
    int offset = 0;
    for (const parse::TokenLine& line : *code->lines) {
        CompiledStatement statement;
        statement.lineOffset = offset;
        // Advanced before empty statements are skipped, so they still count as lines. A statement
        // at offset 0 whose block holds two line feeds puts the next one at 3.
        offset += 1 + innerLineFeeds(line);
        for (const std::string& token : line) {
            if (token.empty()) continue;
            statement.tokens.push_back(&token);
            // Pushed for non-names too, so that names and tokens share their indexes.
            statement.names.push_back(isPlainName(token) ? values::intern(token)
                                                         : values::Symbol());
        }
        if (statement.tokens.empty()) continue;
        statement.keyword = keywordOf(*statement.tokens[0]);
        if (statement.keyword == Keyword::None && statement.tokens.size() >= 2) {
            statement.compoundAssignment = statement.tokens[1]->size() > 1;
            statement.compound = compoundOperator(*statement.tokens[1]);
        }
        statement.form = formOf(statement);
        code->statements.push_back(std::move(statement));
    }
    return code;
}

std::string_view bodyText(std::string_view token) {
    // On an empty token substr(1) would throw. The result is a view into the token's characters
    // and must not outlive them.
    if (token.size() < 2) return {};
    return token.substr(1, token.size() - 2);
}

}  // namespace compile
