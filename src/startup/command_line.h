// The command line of zorv: which form of run it asks for (the built-in start-up, a file, a
// text, standard input, the interactive prompt, help, version), the program's arguments and
// whether warnings are on. Nothing here touches a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace startup {

enum class RunForm {
    StartupScript,  // no program named: the start-up script, main.ZORV and the REPL as ever
    File,           // zorv FILE [ARG...]
    Text,           // zorv -e TEXT [ARG...]
    StandardInput,  // zorv - [ARG...]
    Prompt,         // zorv -i [ARG...]
    Help,           // zorv --help
    Version,        // zorv --version
    Misuse,         // an unknown option or a missing operand: usage on standard error, status 2
};

struct CommandLine {
    RunForm form = RunForm::StartupScript;
    std::string program;                 // the FILE path, or the TEXT of -e
    std::vector<std::string> arguments;  // what the program finds in __ARGS__
    bool warnings = false;               // -W, and always at the prompt
    std::string problem;                 // why the command line is a misuse
};

// Reads the arguments after the program name. Options come first; the first operand that is
// not an option (FILE, or the TEXT of -e, or "-") ends them, and "--" ends them explicitly.
CommandLine parseCommandLine(const std::vector<std::string_view>& words);

// The usage text, ending with a line feed.
std::string_view usageText();

// The version line, ending with a line feed.
std::string_view versionText();

}  // namespace startup
