/*
 * Holds the layers' states in one allocation and changes interpreters by swapping the pointers to
 * them. The constructor fills layers_ before it makes itself current, because Current installs
 * those addresses for the setup calls that follow.
 */
#include "startup/interpreter.h"

#include "builtins/builtins_state.h"
#include "builtins/registry.h"
#include "compile/compile_state.h"
#include "eval/eval_state.h"
#include "exec/exec_state.h"
#include "exec/run_block.h"
#include "values/values_state.h"
#include "values/warnings.h"

namespace startup {

// The states themselves, the values layer's first: what the others hold is values, and goes
// before the names and the built-in table they refer to.
struct Interpreter::States {
    values::ValuesState values;
    compile::CompileState compile;
    eval::EvalState eval;
    exec::ExecState exec;
    builtins::BuiltinsState builtins;
};

Interpreter::Interpreter() : states_(std::make_unique<States>()) {
    layers_.values = &states_->values;
    layers_.compile = &states_->compile;
    layers_.eval = &states_->eval;
    layers_.exec = &states_->exec;
    layers_.builtins = &states_->builtins;
    Current self(*this);
    values::setWarningPlaceFinder(exec::currentWarningPlace);
    builtins::registerBuiltins();
}

Interpreter::~Interpreter() {
    // The states are reset here by hand: as a member, states_ would be destroyed after this body,
    // when `self` has already put the previous states back.
    Current self(*this);
    states_.reset();
}

// Each Current puts back what it replaced, so nested ones must end in reverse order.
Interpreter::Layers Interpreter::swapCurrent(const Layers& next) {
    Layers previous;
    previous.values = values::swapCurrentState(next.values);
    previous.compile = values::swapCurrentState(next.compile);
    previous.eval = values::swapCurrentState(next.eval);
    previous.exec = values::swapCurrentState(next.exec);
    previous.builtins = values::swapCurrentState(next.builtins);
    return previous;
}

}  // namespace startup
