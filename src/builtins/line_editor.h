// Line editing for `input` at a terminal: arrow keys, Ctrl-A/E and in-session history through
// libedit, with the prompt the script printed on the current line redrawn while editing.
#pragma once

#include <optional>
#include <string>

namespace builtins {

// True when standard input and standard output are both terminals that can edit (TERM is
// set and not "dumb").
bool lineEditingAvailable();

// Reads one edited line, drawing the current console line as its prompt; nullopt at the end
// of input (Ctrl-D). Non-empty lines go into the session's history; no history file is kept.
std::optional<std::string> readEditedLine();

}  // namespace builtins
