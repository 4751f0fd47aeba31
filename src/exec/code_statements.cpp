#include <sys/stat.h>

#include <fstream>
#include <string>

#include "exec/frame.h"
#include "parse/split.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/output.h"
#include "values/stack_guard.h"

namespace exec {
namespace {

// exec and also texts nested deeper than this end the run with "recursion too deep" (a file
// that runs itself with also, a text that runs itself with exec), long before their frames
// exhaust memory. As deep as the nesting of calls may go, so a function using exec can recurse.
constexpr int kMaxCodeDepth = 200000;

int codeDepth = 0;

bool entryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Reads the file line by line as `also` does, showing the counter of lines read.
std::string readProgram(const std::string& path) {
    values::consoleWrite("reading file...\n");
    std::ifstream in(path, std::ios::binary);
    std::string program;
    std::string line;
    long long count = 0;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        values::consoleWrite("line " + std::to_string(count++) + "\r");
        program += line;
        program += '\n';
    }
    values::consoleWrite("\nOK.\n");
    values::consoleFlush();
    return program;
}

void runInBlockScopes(Frame& f, std::string_view text, Place place) {
    values::NestingLevel level(codeDepth, kMaxCodeDepth);
    parse::SharedLines lines = parse::splitCached(text);
    runBlock(*lines, &f.outer, &f.local, place);
}

}  // namespace

void runExec(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    std::string text = values::toText(evaluate(f, s.operand(0)));
    runInBlockScopes(f, text, Place{"<exec>", 1});
}

void runAlso(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    std::string name = values::toText(evaluate(f, s.operand(0))) + ".ZORV";
    std::string library = "lib/" + name;
    std::string path = entryExists(library) ? library : name;
    std::string program = readProgram(path);
    // The file's own name is kept alive for error reports while it runs.
    runInBlockScopes(f, program, Place{path, 1});
}

}  // namespace exec
