// The process's one standard output stream: buffered, flushed by a line end from `print`,
// before input is read, and before the process ends. Nothing else writes to standard output.
#pragma once

#include <string_view>

namespace values {

void consoleWrite(std::string_view text);
void consoleFlush();

// Redirects all console output into a discarding sink (for tests and fuzzing), or back.
void consoleDiscard(bool discard);

}  // namespace values
