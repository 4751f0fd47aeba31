#include "startup/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "exec/run_block.h"
#include "compile/code_cache.h"
#include "values/whole_file.h"

namespace startup {
namespace {

// The whole file, or standard input (path "-"), as bytes.
std::string readSource(const std::string& path) {
    values::requireReadablePath(path);
    // Standard input is duplicated, so closing fd leaves the process's own descriptor 0 open.
    int fd = path == "-" ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) values::cannotReadFile(path, errno);
    std::string text;
    values::readWholeFile(fd, path, text);
    return text;
}

// CR LF read as LF, as `also` reads a file.
std::string withoutCarriageReturns(const std::string& text) {
    // Only a CR directly before an LF is dropped; a lone CR, or one ending the text, stays.
    // "a\r\r\nb" becomes "a\r\nb".
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') out += text[i];
    return out;
}

// The text with a first "#!" line emptied (its line feed kept).
std::string withoutInterpreterLine(std::string text) {
    // With no line feed, find returns npos and the whole text is erased.
    if (text.rfind("#!", 0) == 0) text.erase(0, text.find('\n'));
    return text;
}

}  // namespace

ProgramSource programSource(const CommandLine& line) {
    switch (line.form) {
        case RunForm::Text:
            // The text of the command line is taken as it stands, with neither CR LF nor "#!"
            // treatment.
            return {"<command line>", line.program};
        case RunForm::StandardInput:
            return {"<stdin>", withoutInterpreterLine(withoutCarriageReturns(readSource("-")))};
        default:
            return {line.program,
                    withoutInterpreterLine(withoutCarriageReturns(readSource(line.program)))};
    }
}

// Each argument stays a string, even one that looks like a number; no arguments give an empty
// list.
values::Value argumentList(const std::vector<std::string>& arguments) {
    values::Value list = values::makeList();
    for (const std::string& argument : arguments)
        list.mutableElements().push_back(values::makeRef(values::makeString(argument)));
    return list;
}

void runProgram(const ProgramSource& source, const std::vector<std::string>& arguments) {
    values::Scope topLevel;
    values::Scope locals;
    topLevel.bind("__ARGS__", values::makeRef(argumentList(arguments)));
    const std::string_view name = compile::codeCache().keptName(source.name);
    // This handle keeps the compiled code alive until runBlock returns.
    const values::Shared<const compile::Code> code = compile::codePlaced(source.text, name, 1);
    exec::runBlock(*code, &topLevel, &locals, exec::Place{name, 1});
}

}  // namespace startup
