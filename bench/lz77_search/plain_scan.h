// The LZ77 token search as plainly as it can be written, the reference the indexed search is
// checked against (unit tests) and timed against (bench/lz77_search).
#pragma once

#include <string_view>
#include <vector>

#include "builtins/lz77.h"

namespace lz77bench {

// Every window position in increasing order; a longer run replaces the best, an equal one does
// not. Built with -O2 on its own.
std::vector<builtins::Lz77Token> plainScan(std::string_view s);

}  // namespace lz77bench
