#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "compile/code_cache.h"
#include "exec/exec_state.h"
#include "exec/frame.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/output.h"
#include "values/stack_guard.h"
#include "values/warnings.h"
#include "values/whole_file.h"

namespace exec {
namespace {

// exec and also texts nested deeper than this end the run with "recursion too deep" (a file
// that runs itself with also, a text that runs itself with exec), long before their frames
// exhaust memory. As deep as the nesting of calls may go, so a function using exec can recurse.
constexpr int kMaxCodeDepth = 200000;

bool entryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The whole file; a missing file reads as empty, one that exists but cannot be read (a folder,
// no permission, a read error) is an error, so that a program is never lost silently.
std::string readWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        values::cannotReadFile(path, errno);
    }
    std::string content;
    values::readWholeFile(fd, path, content);  // a folder fails here: reading it is EISDIR
    return content;
}

// Reads the file as `also` does, line by line with CR LF read as LF, showing the counter of
// lines read.
std::string readProgram(const std::string& path) {
    std::string content = readWhole(path);
    values::consoleWrite("reading file...\n");
    std::string program;
    long long count = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        values::consoleWrite("line " + std::to_string(count++) + "\r");
        program += line;
        program += '\n';
        start = end + 1;
    }
    values::consoleWrite("\nOK.\n");
    values::consoleFlush();
    return program;
}

void runInBlockScopes(Frame& f, std::string_view text, Place place) {
    values::NestingLevel level(state().codeDepth, kMaxCodeDepth);
    const values::Shared<const compile::Code> code =
        compile::codePlaced(text, place.file, place.firstLine);
    runBlock(*code, &f.outer, &f.local, place);
}

}  // namespace

void runExec(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    std::string text = values::toText(evaluate(f, s, 0));
    runInBlockScopes(f, text, Place{"<exec>", 1});
}

void runAlso(Frame& f, const Statement& s) {
    requireOperands(s, 1);
    std::string name = values::toText(evaluate(f, s, 0)) + ".ZORV";
    values::requireReadablePath(name);
    std::string library = "lib/" + name;
    std::string path = entryExists(library) ? library : name;
    if (values::warningsEnabled() && path == name && !entryExists(name)) {
        values::warn(values::WarningKind::MissingAlso, [&] {
            return "also finds no file " + values::shownPath(library) + " or " +
                   values::shownPath(name) + ": nothing runs";
        });
    }
    std::string program = readProgram(path);
    // The file's name is kept for the error reports of what it defines.
    runInBlockScopes(f, program, Place{compile::codeCache().keptName(path), 1});
}

}  // namespace exec
