// Reading a line of the console, as the `input` built-in reads it, for the interactive prompt:
// both read standard input through the same buffer and the same line editor.
#pragma once

#include <optional>
#include <string>

namespace builtins {

// Flushes standard output, then reads one line (edited at a terminal, the current console line
// shown as its prompt) without its line end; nullopt at the end of input. A last line without
// a line end is a line; the read after it meets the end. Throws InterruptError on Ctrl-C.
std::optional<std::string> readConsoleLine();

}  // namespace builtins
