// The console built-ins: print with its line-end modes, input, getchar, setcurspos, _beep and
// the credit banner. Standard input is read through one buffer shared by input and getchar.
#include "builtins/console.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "builtins/args.h"
#include "builtins/builtins_state.h"
#include "builtins/line_editor.h"
#include "builtins/registry.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/output.h"

namespace builtins {
namespace {

InputStream& standardInput() {
    return state().input;
}

// Flushes with the line end, so a finished line does not wait in the output buffer.
void lineEnd() {
    values::consoleWrite("\n");
    values::consoleFlush();
}

values::Value print(values::Scope& args) {
    // Declared out here because the view may point into it and must not outlive it.
    std::string formed;
    values::consoleWrite(argTextView(args, "arg0", formed));
    if (!args.contains("arg1")) {
        lineEnd();
        return nothing();
    }
    // Only "r" and "nah" suppress the line end, and neither flushes here; another mode, even an
    // empty one, ends the line as if arg1 were absent.
    std::string mode = argText(args, "arg1");
    if (mode == "r")
        values::consoleWrite("\r");
    else if (mode != "nah")
        lineEnd();
    return nothing();
}

// One line read byte by byte, its CR LF or LF dropped; nullopt when the end meets no byte.
std::optional<std::string> readPlainLine() {
    std::string line;
    for (;;) {
        int c = standardInput().next();
        // A last line without LF is still given: "ab" and then the end returns "ab", and the next
        // call returns nullopt.
        if (c < 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == '\n') {
            // Just the one CR directly before the LF goes: "a\r\r\n" gives "a\r". An empty line
            // gives an empty string, which callers can tell from nullopt.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            break;
        }
        line += static_cast<char>(c);
    }
    return line;
}

values::Value input(values::Scope&) {
    values::consoleFlush();
    // Tested after the flush, so output still waiting is written before the run ends.
    if (state().inputEnded) throw values::EndOfRun{0};
    std::optional<std::string> line = readConsoleLine();
    // The first end of input reads as an empty string, like an empty line, but sets the flag.
    if (!line) state().inputEnded = true;
    return values::makeString(line.value_or(std::string()));
}

// One key from the terminal without echo or Enter: raw mode for this one read.
int readKeyRaw() {
    termios saved;
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return standardInput().next();
    termios raw = saved;
    // With ICANON off, bytes arrive without waiting for Enter. ISIG keeps its setting, so Ctrl-C
    // can still raise its signal.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    // A key that sends several bytes, such as an arrow key, gives just the first here; the others
    // are left for later reads.
    int c = standardInput().next();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return c;
}

values::Value getchar(values::Scope&) {
    int c = ::isatty(STDIN_FILENO) ? readKeyRaw() : standardInput().next();
    // Testing c < 0 keeps a zero byte apart from the end: the byte gives a one-character string,
    // the end an empty one.
    return values::makeString(c < 0 ? std::string() : std::string(1, static_cast<char>(c)));
}

values::Value setcurspos(values::Scope& args) {
    // The escape sequence takes the row first, so arg1 precedes arg0: arg0 = 10 and arg1 = 5 write
    // ESC[5;10H, column 10 of row 5.
    values::consoleWrite("\x1b[");
    values::consoleWrite(values::integerText(argInteger(args, "arg1")));
    values::consoleWrite(";");
    values::consoleWrite(values::integerText(argInteger(args, "arg0")));
    values::consoleWrite("H");
    return nothing();
}

values::Value beep(values::Scope&) {
    values::consoleWrite("\a");
    return nothing();
}

// Three empty lines, then 23 lines of art; the credit line follows after one empty line.
constexpr const char* kBanner =
    "\n\n\n"
    " /*************************************************/\n"
    "*                                                   *\n"
    "*   #######   #####   ######   ##   ##    #####     *\n"
    "*        ##  ##   ##  ##   ##  ##   ##   ##   ##    *\n"
    "*       ##   ##   ##  ##   ##  ##   ##        ##    *\n"
    "*      ##    ##   ##  ######   ##   ##     ####     *\n"
    "*     ##     ##   ##  ## ##     ## ##         ##    *\n"
    "*    ##      ##   ##  ##  ##     ###     ##   ##    *\n"
    "*   #######   #####   ##   ##     #       #####     *\n"
    "*                                                   *\n"
    "*  .  ,    .  ,    .  ,    .  ,    .  ,    .  ,    .*\n"
    "*.          .          .          .          .      *\n"
    "*         .          .          .          .        *\n"
    "*       .          .          .          .          *\n"
    "*&&&& .          .          &&&&&&&&   .          . *\n"
    "*&&&.          .       &&&&&&&&&&&&  .          .   *\n"
    "*&&&         .  &&&&&&&&&&&&&&&&&&&.          . &&&&*\n"
    "*&&        &&&&&&&&&&&&&&&&&&&&&&&         &&&&&&&&&*\n"
    "*&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&*\n"
    "*%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(*\n"
    "*&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@%&(@*\n"
    "*                                                   *\n"
    " /*************************************************/\n";

values::Value credits(values::Scope&) {
    values::consoleWrite(kBanner);
    // kBanner ends its own last line, so this adds the empty line before the credit.
    lineEnd();
    values::consoleWrite("ZORV 3 - written with care by the ZORV developers.");
    lineEnd();
    return nothing();
}

constexpr BuiltinEntry kConsole[] = {
    {"print", print, 0, 2},
    {"input", input, 0, 0},
    {"getchar", getchar, 0, 0},
    {"setcurspos", setcurspos, 0, 2},
    {"_beep", beep, 0, 0},
    {"werhatdasgemacht", credits, 0, 0},
};

}  // namespace

std::optional<std::string> readConsoleLine() {
    // Flushing first shows a prompt printed with "nah" before the read blocks.
    values::consoleFlush();
    return lineEditingAvailable() ? readEditedLine() : readPlainLine();
}

std::span<const BuiltinEntry> consoleBuiltins() { return kConsole; }

}  // namespace builtins
