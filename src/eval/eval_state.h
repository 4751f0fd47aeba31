// EvalState: what the eval layer keeps for one interpreter (how deep calls are nested, the
// names it binds itself), and state(), the current one.
#pragma once

#include "values/current_state.h"
#include "values/symbol.h"

namespace eval {

struct EvalState {
    // The calls running now, one inside the other.
    int callDepth = 0;
    // "self", interned at the first method call, and "origin", at the first instance made.
    values::Symbol selfName;
    values::Symbol originName;
};

// The state of the current interpreter.
inline EvalState& state() {
    return *values::CurrentState<EvalState>::pointer;
}

}  // namespace eval
