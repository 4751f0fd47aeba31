// CompileState: what the compile layer keeps for one interpreter, its code cache, and state(),
// the current one.
#pragma once

#include "compile/code_cache.h"
#include "values/current_state.h"

namespace compile {

struct CompileState {
    CodeCache codeCache;
};

// The state of the current interpreter.
inline CompileState& state() {
    return *values::CurrentState<CompileState>::pointer;
}

}  // namespace compile
