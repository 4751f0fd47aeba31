// What the three fuzzers share: the one-time set-up (the interpreter, discarded output, a sandbox
// folder), and running one input under bounds (steps, memory, stack) with the failures that
// end a run caught as the entry point catches them. Anything else is a finding.
#pragma once

#include <new>
#include <stdexcept>

#include "values/errors.h"

namespace fuzzing {

// Makes the fuzzers' one Interpreter, its output discarded, and keeps it current from then on;
// later calls do nothing.
void useInterpreter();

// Resets the state a previous input may have changed and sets the bounds of this one.
void beginInput();
// Lifts the bounds again, so that the fuzzer's own work between inputs is not limited.
void endInput();

template <class F>
void runInput(F&& body) {
    beginInput();
    try {
        body();
    } catch (const values::ZorvError&) {
    } catch (const values::SplitError&) {
    } catch (const values::EndOfRun&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    endInput();
}

}  // namespace fuzzing
