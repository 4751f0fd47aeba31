// Runs a program named on the command line (a file, a text, standard input) in a top-level
// scope that holds its arguments as __ARGS__: no start-up lines, nothing written into the
// folder, `also` looking in lib first as ever.
#pragma once

#include <string>
#include <vector>

#include "startup/command_line.h"
#include "values/value.h"

namespace startup {

// A program's text and the name its errors are reported under.
struct ProgramSource {
    std::string name;
    std::string text;
};

// The program the command line names: FILE read whole (CR LF read as LF), the TEXT of -e, or
// standard input read to its end. A first line beginning with "#!" is left empty, so that an
// executable script runs and its lines keep their numbers. Throws ZorvError "cannot read file
// 'PATH': REASON" when FILE cannot be read.
ProgramSource programSource(const CommandLine& line);

// The list of strings a program finds in __ARGS__.
values::Value argumentList(const std::vector<std::string>& arguments);

// Runs the program in a new top-level scope holding only __ARGS__.
void runProgram(const ProgramSource& source, const std::vector<std::string>& arguments);

}  // namespace startup
