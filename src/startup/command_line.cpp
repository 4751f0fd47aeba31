/*
 * Reads the words from left to right in one pass and fills a CommandLine. -W only sets a flag and
 * lets the loop go on, while a word that settles the form of run returns at once. If the loop
 * stops without a form, the word it stopped at, if there is one, names the program file.
 */
#include "startup/command_line.h"

namespace startup {
namespace {

constexpr std::string_view kUsage =
    "usage: zorv [-W] [FILE | -e TEXT | - | -i] [ARG...]\n"
    "  (nothing)   run main.ZORV of this folder; the first start writes the REPL into it\n"
    "  FILE        run the program in FILE; the ARGs are in the list __ARGS__\n"
    "  -e TEXT     run TEXT as a program\n"
    "  -           run the program read from standard input\n"
    "  -i          start the interactive prompt (warnings on)\n"
    "  -W          warn of silent mistakes on standard error: names bound nowhere, calls\n"
    "              of what cannot be called, ignored arguments, files found nowhere\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

constexpr std::string_view kVersion = "zorv " ZORV_VERSION " (ZORV 3)\n";

// Starts from a fresh CommandLine, so a -W read before the mistake is not carried over.
CommandLine misuse(std::string problem) {
    CommandLine line;
    line.form = RunForm::Misuse;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& words) {
    CommandLine line;
    std::size_t i = 0;
    // `from` may equal words.size(), which gives an empty list, but must not exceed it.
    auto takeRest = [&](std::size_t from) {
        line.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(from), words.end());
    };
    for (; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "-W") {
            line.warnings = true;
        } else if (word == "--help" || word == "-h") {
            line.form = RunForm::Help;
            return line;
        } else if (word == "--version") {
            line.form = RunForm::Version;
            return line;
        } else if (word == "-i") {
            line.form = RunForm::Prompt;
            line.warnings = true;
            takeRest(i + 1);
            return line;
        } else if (word == "-e") {
            // Keeps words[i + 1] and takeRest(i + 2) in range. The TEXT is taken as it stands,
            // even when it looks like an option.
            if (i + 1 == words.size()) return misuse("option -e needs a TEXT");
            line.form = RunForm::Text;
            line.program = words[i + 1];
            takeRest(i + 2);
            return line;
        } else if (word == "-") {
            line.form = RunForm::StandardInput;
            takeRest(i + 1);
            return line;
        } else if (word == "--") {
            // Steps past "--" so that the next word is the file even with a leading dash: "-- -x
            // a" gives program "-x" and arguments {"a"}.
            ++i;
            break;
        } else if (word.size() > 1 && word.front() == '-') {
            return misuse("unknown option '" + std::string(word) + "'");
        } else {
            break;
        }
    }
    // With no word left, as after "-W" alone, the form stays StartupScript.
    if (i < words.size()) {
        line.form = RunForm::File;
        line.program = words[i];
        takeRest(i + 1);
    }
    return line;
}

std::string_view usageText() {
    return kUsage;
}

std::string_view versionText() {
    return kVersion;
}

}  // namespace startup
