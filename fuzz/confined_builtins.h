// Test-only stand-ins for the built-ins that reach outside the process, for the fuzzers: the
// file-system built-ins work only below one sandbox folder, console input reads nothing, the
// window does nothing, and _lz77compress refuses inputs whose plain scan would take too long.
#pragma once

#include <filesystem>
#include <span>

#include "builtins/registry.h"

namespace fuzzing {

// Makes `root` (an existing, absolute, canonical folder) the only place the confined
// file-system built-ins may touch; `_rm` may not remove the folder itself.
void confineFilesTo(const std::filesystem::path& root);

// Starts a fresh run of the confined console input: the first read meets the end of input.
void resetConfinedInput();

// The replacements, to be installed with builtins::restoreBuiltins.
std::span<const builtins::BuiltinEntry> confinedBuiltins();

}  // namespace fuzzing
