// ExecState: what the exec layer keeps for one interpreter (the running frame, where code runs
// outside any block, how deep exec and also texts are nested), and state(), the current one.
#pragma once

#include "exec/run_block.h"
#include "values/current_state.h"
#include "values/symbol.h"

namespace exec {

struct Frame;

struct ExecState {
    // The frame whose statement runs now; nullptr when no block runs.
    Frame* runningFrame = nullptr;
    // Where code runs when no block does (the start-up, a value shown at the prompt).
    Place outermostPlace{"<start-up>", 1};
    // The exec and also texts running now, one inside the other.
    int codeDepth = 0;
    // "element", interned at the first `each`.
    values::Symbol elementName;
};

// The state of the current interpreter.
inline ExecState& state() {
    return *values::CurrentState<ExecState>::pointer;
}

}  // namespace exec
