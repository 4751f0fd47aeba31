// Line editing for `input` and the prompt at a terminal: arrow keys, Ctrl-A/E and history
// through libedit, with the prompt the script printed on the current line redrawn while
// editing; for the prompt also a history file and Tab completion.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace builtins {

// True when standard input and standard output are both terminals that can edit (TERM is
// set and not "dumb").
bool lineEditingAvailable();

// Reads one edited line, drawing the current console line as its prompt; nullopt at the end
// of input (Ctrl-D). Non-empty lines go into the session's history, and into the history file
// when one is kept. Throws InterruptError on Ctrl-C once interrupts are caught.
std::optional<std::string> readEditedLine();

// Keeps the history in the file at `path` from now on: the lines it holds are read now, and
// the file is written again (readable by its owner only) after each new line. The most
// recent kMaxHistoryLines lines are kept.
inline constexpr int kMaxHistoryLines = 1000;
void keepHistoryFile(const std::string& path);

// Makes Tab complete the word before the cursor from the names `names` gives at that moment.
void completeNamesFrom(std::function<std::vector<std::string>()> names);

}  // namespace builtins
