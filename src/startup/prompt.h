// The interactive prompt of zorv -i, beside the REPL written in ZORV: each line runs as `exec`
// in the prompt's scopes; an error is reported and everything defined before stays defined; a
// line leaving a quote, brace or parenthesis open continues on the next; a line that is one
// operand shows its value; Ctrl-C stops the running line or clears the typed one.
#pragma once

#include <string>
#include <vector>

namespace startup {

// The history file of the prompt: $ZORV_HISTORY when set (empty: none), else .zorv_history in
// the home folder (none without one).
std::string historyPath();

// Runs the prompt until the end of input (Ctrl-D), which it answers with a line end.
void runPrompt(const std::vector<std::string>& arguments);

}  // namespace startup
