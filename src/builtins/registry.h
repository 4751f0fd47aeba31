// The BuiltinTable's contents: every group of built-ins offers one table of (name, native)
// pairs, and registerBuiltins() stores them all, with the colour constants, in the table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "values/value.h"

namespace builtins {

struct BuiltinEntry {
    std::string_view name;
    values::NativeFunction native;
    // How many arguments the native reads (arg0, arg1, ...) when it reads nothing else of its
    // scope and runs no code; 0 for a native that may. A call giving it that many arguments
    // or more needs no scope over the caller's.
    std::uint8_t nativeArguments = 0;
    // The most arguments the native reads (arg0, arg1, ...); a call giving more is warned of.
    std::uint8_t mostArguments = 0;
};

// Fills the current interpreter's BuiltinTable, as making an Interpreter does; later calls
// change nothing.
void registerBuiltins();

// Writes every entry of the BuiltinTable back to its first Value, undoing what scripts assigned
// to built-in names or deleted, then puts each replacement's native under its name (harnesses
// that run many programs in one interpreter confine some).
void restoreBuiltins(std::span<const BuiltinEntry> replacements = {});

// Closes the pixel window when one is open (a run ending on Ctrl-C); does nothing in a build
// without it.
void closeOpenWindow();

// The tables of the groups, one per file.
std::span<const BuiltinEntry> consoleBuiltins();
std::span<const BuiltinEntry> encodingBuiltins();
std::span<const BuiltinEntry> lz77Builtins();
std::span<const BuiltinEntry> fileBuiltins();
std::span<const BuiltinEntry> codeBuiltins();
std::span<const BuiltinEntry> typeBuiltins();
std::span<const BuiltinEntry> attributeBuiltins();
std::span<const BuiltinEntry> listCodecBuiltins();
// Present only in a build with the pixel window (ZORV_WINDOW).
std::span<const BuiltinEntry> windowBuiltins();

}  // namespace builtins
