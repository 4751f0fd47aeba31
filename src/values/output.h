// The interpreter's one standard output stream: buffered, flushed by a line end from `print`,
// before input is read, and before the process ends. Nothing else writes to standard output.
#pragma once

#include <string>
#include <string_view>

namespace values {

void consoleWrite(std::string_view text);
void consoleFlush();

// For a line editor that must draw the prompt itself: returns the text written since the last
// line break or carriage return (the prompt a script printed with "nah"), takes its unflushed
// part out of the buffer, flushes the rest, and moves the cursor back to the line start when
// part of it had already reached the terminal.
std::string consoleTakePrompt();

// Redirects all console output into a discarding sink (for tests and fuzzing), or back.
void consoleDiscard(bool discard);

}  // namespace values
