// The current interpreter's state of each layer: one pointer per state type, which
// startup::Interpreter sets and each layer reads through its own state().
#pragma once

#include <utility>

namespace values {

template <class State>
struct CurrentState {
    static inline State* pointer = nullptr;
};

// Makes `next` the current state of its type; returns the one that was.
template <class State>
State* swapCurrentState(State* next) {
    return std::exchange(CurrentState<State>::pointer, next);
}

}  // namespace values
