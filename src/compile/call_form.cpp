/*
 * Cuts a call text into callee, arguments and captured names, and splits the latter two further
 * only on demand. compileCall does the cutting and decides whether the callee can be read in
 * place. linkArguments and capturedNames later store their results in the form's mutable members,
 * so a form is split once however often it is called.
 */
#include "compile/call_form.h"

#include "compile/token_kinds.h"
#include "parse/split.h"

namespace compile {

values::Shared<const CallForm> compileCall(std::string_view text) {
    auto parts = values::makeShared<CallForm>();
    // "$" signs inside the argument group are restored by joining its pieces again.
    std::vector<std::string> pieces =
        parse::splitAtDelimiter(text.empty() ? text : text.substr(1), '$');
    if (pieces.empty()) return parts;
    parts->callee = std::move(pieces[0]);
    std::string joined;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (!pieces[i].empty() && pieces[i].front() == 'L') continue;
        joined += '$';
        joined += pieces[i];
    }
    // For "$f$(a, b)" the joined text is "$(a, b)"; dropping two characters in front and one
    // behind leaves "a, b". "$()" still counts as having arguments, with empty text.
    if (joined.size() >= 3) {
        parts->hasArguments = true;
        parts->argumentText = joined.substr(2, joined.size() - 3);
    }
    const std::string& last = pieces.back();
    if (pieces.size() > 1 && !last.empty() && last.front() == 'L') {
        parts->hasCaptures = true;
        parts->capturesNames = last.size() >= 3;
        if (parts->capturesNames) parts->captureText = last.substr(2, last.size() - 3);
    }
    parts->argumentsRunNoCode = !(parts->hasArguments && mayRunCode(parts->argumentText));
    if (isPlainName(parts->callee)) parts->calleeName = values::intern(parts->callee);
    parts->readCalleeInPlace = parts->argumentsRunNoCode && parts->calleeName;
    return parts;
}

void linkArguments(const CallForm& form) {
    auto lines = values::makeShared<const parse::LineList>(parse::splitSource(form.argumentText));
    form.argumentChains.assign(lines->front().size(), nullptr);
    // Set last, because a non-null argumentLines is what tells the inline readers that the chains
    // have their size.
    form.argumentLines = std::move(lines);
}

// Does not look at capturesNames: for a form that names none it would split the empty text.
const std::vector<values::Symbol>& capturedNames(const CallForm& form) {
    if (!form.capturesLinked) {
        const parse::LineList lines = parse::splitSource(form.captureText);
        std::vector<values::Symbol> names;
        for (const std::string& name : lines.front()) names.push_back(values::intern(name));
        form.captureNames = std::move(names);
        form.capturesLinked = true;
    }
    return form.captureNames;
}

}  // namespace compile
