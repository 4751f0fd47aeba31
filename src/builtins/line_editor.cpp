#include "builtins/line_editor.h"

#include <editline/readline.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "builtins/builtins_state.h"
#include "values/interrupt.h"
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

// One key for the editor. A Ctrl-C ends the read as the end of input would; readEditedLine
// then tells the two apart.
int readKey(FILE*) {
    for (;;) {
        if (!values::waitForInput(STDIN_FILENO)) return EOF;
        unsigned char c;
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR && !values::interruptPending()) continue;
        return EOF;
    }
}

// Tab: the names that begin with the word before the cursor, one per call of round 0, 1, ...
char* nextCompletion(const char* word, int round) {
    BuiltinsState& s = state();
    std::vector<std::string>& names = s.completions;
    std::size_t& next = s.nextCompletion;
    if (round == 0) {
        names = s.completionNames ? s.completionNames() : std::vector<std::string>();
        next = 0;
    }
    const std::string_view prefix(word);
    while (next < names.size()) {
        const std::string& name = names[next++];
        if (name.compare(0, prefix.size(), prefix) == 0) return ::strdup(name.c_str());
    }
    return nullptr;
}

char** completeWord(const char* word, int, int) {
    rl_attempted_completion_over = 1;  // never file names
    return rl_completion_matches(word, nextCompletion);
}

void initialiseEditor() {
    // Process-wide, as the editor library's own settings are.
    static bool initialised = false;
    if (initialised) return;
    if (values::interruptsCaught()) {
        // Ctrl-C is ours: the editor neither catches it nor restarts its read after it.
        rl_catch_signals = 0;
        rl_getc_function = readKey;
    }
    rl_initialize();
    initialised = true;
}

void saveHistory() {
    const std::string& historyFile = state().historyFile;
    if (historyFile.empty()) return;
    if (::write_history(historyFile.c_str()) == 0) ::chmod(historyFile.c_str(), S_IRUSR | S_IWUSR);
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
    initialiseEditor();
    std::string prompt = markInvisible(values::consoleTakePrompt());
    char* line = ::readline(prompt.c_str());
    if (!line) {
        values::checkInterrupt();
        return std::nullopt;
    }
    std::string text(line);
    std::free(line);
    if (!text.empty()) {
        ::add_history(text.c_str());
        saveHistory();
    }
    return text;
}

void keepHistoryFile(const std::string& path) {
    initialiseEditor();
    state().historyFile = path;
    ::stifle_history(kMaxHistoryLines);
    ::read_history(path.c_str());
}

void completeNamesFrom(std::function<std::vector<std::string>()> names) {
    state().completionNames = std::move(names);
    // A word to complete ends at blanks, quotes, brackets, "$" and operators.
    rl_basic_word_break_characters = " \t\n\"'$(){}[]+-*/=<>!:,";
    rl_completion_append_character = '\0';
    rl_attempted_completion_function = completeWord;
}

}  // namespace builtins
