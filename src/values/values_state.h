// ValuesState: what the values layer keeps for one interpreter (its names, its built-in table,
// its output, its warnings, the counters and limits of its run), and state(), the current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "values/current_state.h"
#include "values/scope.h"
#include "values/symbol.h"

namespace values {

struct ValueExtras;
struct WarningPlace;
enum class WarningKind;

// Standard output waiting to be written (see output.h).
struct OutputState {
    std::string buffer;
    bool discarding = false;
    // The text since the last line break or carriage return, unless it grew too long to keep.
    std::string currentLine;
    bool currentLineTooLong = false;
};

// What warnings are on and what they have said (see warnings.h).
struct WarningsState {
    bool on = false;
    // How many QuietReads keep reads of unbound names quiet now.
    int quietReads = 0;
    WarningPlace (*placeFinder)() = nullptr;
    std::set<std::tuple<WarningKind, std::string, int>> placesWarned;
    std::unordered_set<NativeFunction> nameProbes;
    std::unordered_map<NativeFunction, int> argumentLimits;
};

struct ValuesState {
    // Interns "arg0", "arg1", ... ahead, for argumentSymbol.
    ValuesState();

    // What the executor reads before every statement comes first (see abnormalWrites()).
    std::uint64_t abnormalWrites = 0;
    // The stack guard's lowest position let pass (0: none) and checks left (0: no bound; counted
    // by the fuzzing build only).
    std::uintptr_t stackFloor = 0;
    std::uint64_t checkBudget = 0;
    // The records waiting to be destroyed, linked through nextDrop, and whether a drop runs.
    ValueExtras* waitingDrops = nullptr;
    bool dropping = false;
    // How deep text forms of nested lists and scaffolds are being written now.
    int formDepth = 0;

    // Before everything that holds symbols, so that it goes last.
    SymbolTable symbols;
    Symbol argumentNames[kNamedArguments];
    Scope builtinTable;
    // The names the built-in table held when it was last sealed.
    std::vector<Symbol> sealedNames;
    OutputState output;
    WarningsState warnings;
};

// The state of the current interpreter.
inline ValuesState& state() {
    return *CurrentState<ValuesState>::pointer;
}

// The Symbol of "arg0", "arg1", ... for i below kNamedArguments.
inline Symbol argumentSymbol(std::size_t i) {
    return state().argumentNames[i];
}

}  // namespace values
