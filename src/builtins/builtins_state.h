// BuiltinsState: what the built-ins keep for one interpreter (standard input's buffer, the line
// editor's history file and completions, the pixel window and its queued pixels), and state(),
// the current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "builtins/input_stream.h"
#include "values/current_state.h"

#ifdef ZORV_WINDOW
#include "builtins/window/pixel_window.h"
#endif

namespace builtins {

#ifdef ZORV_WINDOW
// A pixel queued by __setpixel, as it was given.
struct PixelRecord {
    std::int64_t x;
    std::int64_t y;
    std::int64_t red;
    std::int64_t green;
    std::int64_t blue;
};
#endif

struct BuiltinsState {
    // Standard input, one buffer shared by input and getchar.
    InputStream input;
    // Set once a read has met the end of input; the next input call ends the run.
    bool inputEnded = false;
    // The file the line editor keeps the history in; empty when none.
    std::string historyFile;
    // What Tab completes from; the names of the completion going on, and the next to offer.
    std::function<std::vector<std::string>()> completionNames;
    std::vector<std::string> completions;
    std::size_t nextCompletion = 0;
#ifdef ZORV_WINDOW
    // The pixels queued since the last update, oldest first.
    std::vector<PixelRecord> pendingPixels;
    window::WindowState window;
#endif
};

// The state of the current interpreter.
inline BuiltinsState& state() {
    return *values::CurrentState<BuiltinsState>::pointer;
}

}  // namespace builtins
