// Reading a file whole, for the built-ins and for `also`: every byte or an error that names the
// file and the reason, never fewer bytes than the file holds.
#pragma once

#include <string>

namespace values {

// Throws ZorvError("cannot read file 'PATH': REASON") for the errno value `reason`.
[[noreturn]] void cannotReadFile(const std::string& path, int reason);

// The reason given for a path that holds a NUL byte. The system cuts a path at its first NUL
// byte, so such a path would name another file than the one the program means: it is refused.
inline constexpr const char* kNulInPath = "the path holds a NUL byte";
inline bool holdsNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

// The path as a message shows it, a NUL byte written as \0.
std::string shownPath(const std::string& path);

// Throws ZorvError("cannot read file 'PATH': the path holds a NUL byte") when it holds one.
void requireReadablePath(const std::string& path);

// Reads the open file `fd` (which it closes) to its end and appends the bytes to `into`.
// Throws cannotReadFile on a read error and "out of memory" past the largest text.
void readWholeFile(int fd, const std::string& path, std::string& into);

}  // namespace values
