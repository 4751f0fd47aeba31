/*
 * Turns one expression text into a CompiledChain that evaluation can use without looking at
 * characters again. compileChain splits the text, keeps the split lines in the chain, fills one
 * ChainToken per token and last lets findShape pick out the short forms. Everything is linked by
 * pointer: tokens point at strings in the chain's lines, and operands point at literals in its
 * tokens. So neither may be resized or replaced once the chain is built.
 */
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
                // A lone quote has no closing character to drop and gives the empty string; "ab"
                // with its quotes has size 4, so substr(1, 2) gives ab.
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
        // Tested before the integer case, so 1.5 becomes a float. A ZorvError thrown while parsing
        // is swallowed, and the token then counts as no literal.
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

// The token as an operand read where it lies.
ChainOperand operandOf(const ChainToken& token) {
    ChainOperand operand;
    if (token.hasLiteral) {
        operand.literal = &token.literal;
    } else if (token.plainName && !token.isNot && !token.isOperator) {
        operand.readsName = true;
        operand.name = token.name;
    }
    operand.text = token.text;
    return operand;
}

// Tells apart the chain's shape once its tokens are made (they stay where they are).
void findShape(CompiledChain& chain) {
    const std::vector<ChainToken>& tokens = chain.tokens;
    if (tokens.empty() || tokens[0].isNot || tokens[0].isOperator) return;
    if (tokens.size() == 1) {
        chain.left = operandOf(tokens[0]);
        // A lone call or group leaves both fields unset, so the shape stays Other and the token
        // has to be evaluated.
        if (chain.left.literal || chain.left.readsName) chain.shape = CompiledChain::Shape::Single;
    } else if (tokens.size() == 3) {
        // Goes by the count alone: op is None when the middle token is no operator, and an operand
        // that is a call or group has neither literal nor name. For "arg0 < 2", left reads arg0,
        // op is Less and right points at the literal 2.
        chain.shape = CompiledChain::Shape::Pair;
        chain.left = operandOf(tokens[0]);
        chain.right = operandOf(tokens[2]);
        chain.op = tokens[1].op;
    }
}

}  // namespace

values::Shared<const CompiledChain> compileChain(std::string_view text) {
    // An expression may be wrapped in one pair of parentheses.
    if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        // After a lone "(" nothing is left, and remove_suffix(1) on an empty view is undefined.
        if (!text.empty()) text.remove_suffix(1);
    }
    auto chain = values::makeShared<CompiledChain>();
    chain->lines = values::makeShared<const parse::LineList>(parse::splitSource(text));
    // Only the first statement of the split text becomes tokens.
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
            // In obj -> "size" the token at index 2 follows Attribute, so the unquoted text size
            // is interned as its name. Going left to right matters: the previous token's op is
            // already set.
            t.name = values::intern(t.literal.text());
        }
        chain->runsCode = chain->runsCode || t.runsCode;
    }
    // Runs after the loop because operandOf copies each token's name and takes the address of its
    // literal.
    findShape(*chain);
    return chain;
}

}  // namespace compile
