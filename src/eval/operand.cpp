#include <cstdint>
#include <string>

#include "compile/code_cache.h"
#include "eval/evaluate.h"
#include "exec/run_block.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace eval {

using values::Value;

namespace {

std::string_view inner(std::string_view token) {
    if (token.size() < 2) return {};
    return token.substr(1, token.size() - 2);
}

// Runs the block token at once, its body compiled at its first run and linked to the token.
Value runBlockOperand(const ChainToken& token, const ScopeView& scope) {
    if (!token.body) token.body = compile::codeCache().code(inner(*token.text));
    return exec::runBlockOnce(*token.body, scope.materialize(), nullptr, exec::currentPlace())
        .returnValue();
}

// The body of the block token, compiled at its first evaluation and linked to the token; none
// when it cannot be compiled, whose error then comes where the body runs, as it would have.
const values::Shared<const compile::Code>& linkedBody(const ChainToken& token) {
    if (!token.body) {
        try {
            token.body = compile::codeCache().code(inner(*token.text));
        } catch (const values::SplitError&) {
        } catch (const values::ZorvError&) {
        }
    }
    return token.body;
}

// Whether the text is noted as written at the place. A file's name is most often the very
// name the place holds too (the code cache keeps one of each), whose bytes need no compare.
bool notedAt(const values::SharedText& text, const exec::Place& place) {
    const values::CodeNote* note = text.note();
    if (!note || note->line != place.firstLine) return false;
    const bool sameName =
        note->file.data() == place.file.data() && note->file.size() == place.file.size();
    return sameName || note->file == place.file;
}

// A function of the block token: its text, with the place it is written at (for the errors of
// its body) and its compiled body noted beside it, so that no call looks the body up.
Value blockFunction(const ChainToken& token) {
    const exec::Place here = exec::currentPlace();
    Value v;
    v.setKind(values::kinds::Func);
    if (notedAt(token.functionText, here)) {
        v.setSharedText(token.functionText);
        return v;
    }
    v.setText(*token.text);
    compile::notePlace(v.sharedText(), here.file, here.firstLine);
    if (const values::Shared<const compile::Code>& body = linkedBody(token))
        if (values::CodeNote* note = v.sharedText().makeNote()) note->body = body;
    if (token.functionText.empty()) token.functionText = v.sharedText();
    return v;
}

// The position of the first "[" when the token is a square-bracket read (something follows
// the "["), else npos.
std::size_t bracketStart(std::string_view token) {
    std::size_t open = token.find('[');
    if (open == std::string_view::npos || open + 1 >= token.size()) return std::string_view::npos;
    return open;
}

[[noreturn]] void malformedClassLiteral(std::string_view text) {
    throw values::ZorvError("malformed class literal: " + std::string(text) +
                            " (a token beginning with C is always read as a class literal, so "
                            "names beginning with C cannot be read as variables)");
}

}  // namespace

Value evaluateOperand(const ChainToken& t, const ScopeView& scope, bool runBlocks) {
    const std::string& token = *t.text;
    if (token.empty()) return readVariable(token, scope);
    switch (token.front()) {
        case 'C':
            return readClassLiteral(token);
        case '$':
            return callValueKept(token, t.call, scope);
        case '(':
            return evaluateChainKept(token, t.group, scope, true);
        case '{':
            return runBlocks ? runBlockOperand(t, scope) : blockFunction(t);
        case '"':
        case '\'':
            return values::makeString(std::string(inner(token)));
        default:
            break;
    }
    if (token.find('.') != std::string::npos) return values::makeFloat(values::parseFloat(token));
    if (values::isIntegerLiteral(token)) return values::makeInteger(values::parseInteger(token));
    return readVariable(token, scope);
}

Value readVariable(const std::string& token, const ScopeView& scope) {
    std::size_t open = bracketStart(token);
    if (open != std::string::npos) {
        std::string call = "$(";
        call.append(token, 0, open);
        call += " -> \"getsqbr\")$((";
        call.append(token, open + 1, token.size() - open - 2);
        call += "))";
        return callValue(call, scope);
    }
    std::string_view name(token);
    name = name.substr(0, name.find('['));
    const values::ValueRef* ref = scope.findRef(name);
    return ref && *ref ? **ref : unboundName(name, scope);
}

void writeIndexed(std::string_view target, std::string_view valueText, const ScopeView& scope) {
    std::size_t open = bracketStart(target);
    if (open == std::string_view::npos) return;
    std::string call = "$(";
    call.append(target.substr(0, open));
    call += " -> \"setsqbr\")$((";
    call.append(target.substr(open + 1, target.size() - open - 2));
    call += ") (";
    call.append(valueText);
    call += "))";
    callValue(call, scope);
}

Value readClassLiteral(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "C(" || text.back() != ')')
        malformedClassLiteral(text);
    Value result = values::makeScaffold();
    compile::CodeCache& cache = compile::codeCache();
    const values::Shared<const compile::Code> groups = cache.code(text.substr(2, text.size() - 3));
    const values::Scope empty;
    for (const std::string& group : groups->lines->front()) {
        if (group.empty()) continue;
        if (group.size() < 2 || group.front() != '(' || group.back() != ')')
            malformedClassLiteral(text);
        const values::Shared<const compile::Code> parts = cache.code(inner(group));
        const parse::TokenLine& tokens = parts->lines->front();
        if (tokens.size() < 2 || tokens[0].empty()) malformedClassLiteral(text);
        Value member = evaluateChain(tokens[1], ScopeView{&empty}, false);
        if (member.kind() == values::kinds::Func) member.setHasSelf(true);
        result.mutableAttributes().bind(tokens[0], values::makeRef(std::move(member)));
    }
    return result;
}

}  // namespace eval
