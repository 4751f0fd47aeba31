// The entry point: fills the BuiltinTable, runs the built-in start-up script in the top-level
// scope on a large stack, and turns errors into their report and exit status.
#pragma once

#include <string_view>

namespace startup {

// The start-up script, with the REPL embedded in it as base64.
std::string_view startupScript();

// Runs the interpreter in the current directory and returns the process exit status:
// 0 when the start-up script ends, 1 after an error, 51 after a splitting error.
int runInterpreter();

}  // namespace startup
