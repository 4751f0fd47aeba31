/*
 * Writes caught failures to standard error through C stdio. Each function flushes the console
 * output first, so that what the program printed comes before the report, and flushes standard
 * error last.
 */
#include "startup/report.h"

#include <cstdio>

#include "values/output.h"

namespace startup {

// The report is written piece by piece: the memory may have run out.
void reportError(const values::ZorvError& e) {
    values::consoleFlush();
    std::fputs("error: ", stderr);
    std::fputs(e.what(), stderr);
    if (!e.detail.empty()) {
        std::fputs(": ", stderr);
        std::fputs(e.detail.c_str(), stderr);
    }
    std::fputc('\n', stderr);
    if (e.located) {
        std::fprintf(stderr, "  at %s:%d: %s\n", e.file.c_str(), e.line, e.statement.c_str());
    }
    for (const std::string& place : e.calledFrom)
        std::fprintf(stderr, "  called from %s\n", place.c_str());
    if (e.moreCalls) std::fputs("  ...\n", stderr);
    std::fflush(stderr);
}

void reportNeverClosed(const values::SplitError& e) {
    values::consoleFlush();
    // Unlike the other reports, this one builds a string first, in neverClosed().
    std::fprintf(stderr, "error: %s\n", e.neverClosed().c_str());
    std::fflush(stderr);
}

void reportOutOfMemory() {
    values::consoleFlush();
    std::fputs("error: out of memory\n", stderr);
    std::fflush(stderr);
}

}  // namespace startup
