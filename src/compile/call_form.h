// CallForm: a call text "$callee$(arguments)$L(names)" cut once into its parts. The argument
// tokens, their chains and the captured names are compiled at the first call through the form
// and linked to it for good.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compile/chain.h"
#include "parse/line_list.h"
#include "values/symbol.h"

namespace compile {

struct CallForm {
    std::string callee;
    bool hasArguments = false;
    std::string argumentText;
    bool hasCaptures = false;
    // The names between "L(" and ")"; a capture piece shorter than "L()" names none, while the
    // empty text of exactly "L()" splits into one empty name.
    bool capturesNames = false;
    std::string captureText;
    // No argument can run code: nothing can change the callee's Value before the call has
    // used it, so a callee that is a name, or a name's member "(name -> "member")", is read
    // in place, not copied.
    bool argumentsRunNoCode = false;
    bool readCalleeInPlace = false;  // the callee is a name
    values::Symbol calleeName;       // the callee's name, when it is a plain name
    // Linked at the first call that needs them: the argument tokens and each one's chain, the
    // captured names, the callee's chain when it is evaluated.
    mutable parse::SharedLines argumentLines;
    mutable std::vector<values::Shared<const CompiledChain>> argumentChains;
    mutable std::vector<values::Symbol> captureNames;
    mutable bool capturesLinked = false;
    mutable values::Shared<const CompiledChain> calleeChain;
};

// The parts of the call text (which begins with "$").
values::Shared<const CallForm> compileCall(std::string_view text);

// Splits the argument text and links its tokens to the form, with room for their chains.
void linkArguments(const CallForm& form);

// The argument tokens, split at the first call that needs them and linked to the form.
[[gnu::always_inline]] inline const parse::TokenLine& argumentTokens(const CallForm& form) {
    if (!form.argumentLines) linkArguments(form);
    return form.argumentLines->front();
}

// How many argument tokens there are: as many as their chains, which sit in the form itself.
[[gnu::always_inline]] inline std::size_t argumentCount(const CallForm& form) {
    if (!form.argumentLines) linkArguments(form);
    return form.argumentChains.size();
}

// The captured names, split at the first call that needs them and linked to the form.
const std::vector<values::Symbol>& capturedNames(const CallForm& form);

}  // namespace compile
