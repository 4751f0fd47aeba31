// Reading a file whole, for the built-ins and for `also`: every byte or an error that names the
// file and the reason, never fewer bytes than the file holds.
#pragma once

#include <string>

namespace values {

// Throws ZorvError("cannot read file 'PATH': REASON") for the errno value `reason`.
[[noreturn]] void cannotReadFile(const std::string& path, int reason);

// Reads the open file `fd` (which it closes) to its end and appends the bytes to `into`.
// Throws cannotReadFile on a read error and "out of memory" past the largest text.
void readWholeFile(int fd, const std::string& path, std::string& into);

}  // namespace values
