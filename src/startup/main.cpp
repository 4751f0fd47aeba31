// zorv: runs the interpreter in the current directory as the command line asks.
#include <string_view>
#include <vector>

#include "startup/command_line.h"
#include "startup/entry.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    return startup::runInterpreter(startup::parseCommandLine(words));
}
