#include "compile/chain.h"

#include "compile/token_kinds.h"
#include "parse/split.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace compile {
namespace {

// The literal Value of the token as evaluating it would make it, when it is one.
bool literalOf(const std::string& token, values::Value& literal) {
    if (token.empty()) return false;
    try {
        switch (token.front()) {
            case '"':
            case '\'':
                literal = values::makeString(token.size() < 2 ? std::string()
                                                              : token.substr(1, token.size() - 2));
                return true;
            case 'C':
            case '$':
            case '(':
            case '{':
                return false;
            default:
                break;
        }
        if (token.find('.') != std::string::npos) {
            literal = values::makeFloat(values::parseFloat(token));
            return true;
        }
        if (values::isIntegerLiteral(token)) {
            literal = values::makeInteger(values::parseInteger(token));
            return true;
        }
    } catch (const values::ZorvError&) {
    }
    return false;
}

}  // namespace

values::Shared<const CompiledChain> compileChain(std::string_view text) {
    // An expression may be wrapped in one pair of parentheses.
    if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    auto chain = values::makeShared<CompiledChain>();
    chain->lines = values::makeShared<const parse::LineList>(parse::splitSource(text));
    const parse::TokenLine& queue = chain->lines->front();
    chain->tokens.resize(queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        ChainToken& t = chain->tokens[i];
        t.text = &queue[i];
        t.lead = queue[i].empty() ? '\0' : queue[i].front();
        t.isNot = queue[i] == "not";
        t.op = operatorOf(queue[i]);
        t.isOperator = t.op != Operator::None;
        t.plainName = isPlainName(queue[i]) || queue[i].empty();
        t.runsCode = mayRunCode(queue[i]);
        t.hasLiteral = literalOf(queue[i], t.literal);
        if (t.plainName) {
            t.name = values::intern(queue[i]);
        } else if (i > 0 && chain->tokens[i - 1].op == Operator::Attribute && t.hasLiteral &&
                   t.literal.kind() == values::kinds::String) {
            t.name = values::intern(t.literal.text());
        }
        chain->runsCode = chain->runsCode || t.runsCode;
    }
    return chain;
}

}  // namespace compile
