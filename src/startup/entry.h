// The entry point: does what the command line asks. Makes the Interpreter, runs the built-in
// start-up script or the program named in the top-level scope on a large stack, and turns
// errors into their report and exit status.
#pragma once

#include <string_view>

#include "startup/command_line.h"

namespace startup {

// The start-up script, with the REPL embedded in it as base64.
std::string_view startupScript();

// Runs the interpreter in the current directory as the command line asks and returns the
// process exit status: 0 when the run ends, 1 after an error, 51 after a splitting error, 130
// when a program named on the command line is ended by Ctrl-C, 2 for a misused command line
// (which touches no file).
int runInterpreter(const CommandLine& line);

}  // namespace startup
