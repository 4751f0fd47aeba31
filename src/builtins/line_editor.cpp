#include "builtins/line_editor.h"

#include <editline/readline.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "values/output.h"

namespace builtins {
namespace {

// Marks the escape sequences of a prompt (colours) as taking no room on the screen, so that
// the editor places the cursor right.
std::string markInvisible(const std::string& prompt) {
    std::string out;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] == '\x1b' && i + 1 < prompt.size() && prompt[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < prompt.size() && !(prompt[end] >= '@' && prompt[end] <= '~')) ++end;
            out += RL_PROMPT_START_IGNORE;
            out.append(prompt, i, end + 1 - i);
            out += RL_PROMPT_END_IGNORE;
            i = end;
        } else {
            out += prompt[i];
        }
    }
    return out;
}

}  // namespace

bool lineEditingAvailable() {
    static const bool available = [] {
        const char* term = std::getenv("TERM");
        bool capable = term && *term && std::string_view(term) != "dumb";
        return capable && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    }();
    return available;
}

std::optional<std::string> readEditedLine() {
    static bool initialised = false;
    if (!initialised) {
        rl_initialize();
        initialised = true;
    }
    std::string prompt = markInvisible(values::consoleTakePrompt());
    char* line = ::readline(prompt.c_str());
    if (!line) return std::nullopt;
    std::string text(line);
    std::free(line);
    if (!text.empty()) ::add_history(text.c_str());
    return text;
}

}  // namespace builtins
