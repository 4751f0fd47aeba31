// Interpreter: one interpreter's whole state, a state for each layer that keeps one, with its
// built-ins registered. Code runs under the current interpreter, made so by Interpreter::Current.
#pragma once

#include <memory>

namespace values {
struct ValuesState;
}  // namespace values
namespace compile {
struct CompileState;
}  // namespace compile
namespace eval {
struct EvalState;
}  // namespace eval
namespace exec {
struct ExecState;
}  // namespace exec
namespace builtins {
struct BuiltinsState;
}  // namespace builtins

namespace startup {

class Interpreter {
  public:
    // A new interpreter, its built-in table filled and sealed. The current one stays current.
    Interpreter();
    // Destroys what the interpreter holds with it current meanwhile.
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Makes an interpreter the current one for as long as it lives, and the one current before
    // current again at its end. Interpreters may take turns, each keeping its state meanwhile.
    class Current;

  private:
    // The address of each layer's state.
    struct Layers {
        values::ValuesState* values = nullptr;
        compile::CompileState* compile = nullptr;
        eval::EvalState* eval = nullptr;
        exec::ExecState* exec = nullptr;
        builtins::BuiltinsState* builtins = nullptr;
    };
    // Makes the states current and returns those that were.
    static Layers swapCurrent(const Layers& next);

    struct States;
    std::unique_ptr<States> states_;
    Layers layers_;
};

class Interpreter::Current {
  public:
    explicit Current(Interpreter& interpreter)
        : previous_(swapCurrent(interpreter.layers_)) {}
    ~Current() { swapCurrent(previous_); }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

  private:
    Layers previous_;
};

}  // namespace startup
