/*
 * Decides whether a silent mistake is worth a warning and writes it to standard error, at most
 * once for each kind, file and line. The switch, the places already warned and the facts noted
 * about natives live in the current interpreter's state. Name suggestions are pure computation:
 * they rank candidates by edit distance and touch no state.
 */
#include "values/warnings.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "values/output.h"

namespace values {
namespace {

// The edits (insert, delete, replace, swap of two neighbours) that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the cost of turning the first i characters of a into the first j of b, so row and
    // column 0 are pure inserts and deletes.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours count as one edit: "pritn" to "print" is 1, where two
            // replacements would make 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

void enableWarnings() {
    state().warnings.on = true;
}

void setWarningPlaceFinder(WarningPlace (*finder)()) {
    state().warnings.placeFinder = finder;
}

void warn(WarningKind kind, const std::function<std::string()>& message) {
    if (!warningsEnabled()) return;
    WarningsState& warnings = state().warnings;
    WarningPlace place = warnings.placeFinder ? warnings.placeFinder() : WarningPlace{};
    // The place is recorded before the message is built, so a repeat costs no message. With no
    // finder every warning shares the empty place, and each kind is written once.
    if (!warnings.placesWarned.emplace(kind, place.file, place.line).second) return;
    const std::string text = message();
    consoleFlush();
    std::fprintf(stderr, "warning: %s\n", text.c_str());
    if (!place.file.empty()) {
        std::fprintf(stderr, "  at %s:%d", place.file.c_str(), place.line);
        if (!place.statement.empty()) std::fprintf(stderr, ": %s", place.statement.c_str());
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

std::string closestName(std::string_view name, const std::vector<std::string_view>& candidates) {
    // Up to a third of the name may be wrong, at least one character, at most two.
    const std::size_t allowed = std::clamp<std::size_t>(name.size() / 3, 1, 2);
    std::string_view best;
    std::size_t bestDistance = allowed + 1;
    for (std::string_view candidate : candidates) {
        if (candidate == name || candidate.empty()) continue;
        const std::size_t d = editDistance(name, candidate);
        // Strictly less keeps the earliest of equally close candidates. The length bound stops a
        // one-letter name, where one replacement would match any other letter.
        if (d < bestDistance && d < name.size()) {
            best = candidate;
            bestDistance = d;
        }
    }
    return std::string(best);
}

std::string suggestion(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::string closest = closestName(name, candidates);
    return closest.empty() ? std::string() : "; did you mean '" + closest + "'?";
}

bool warnsOfUnboundName(std::string_view name) {
    if (!warningsEnabled() || state().warnings.quietReads > 0 || name.empty()) return false;
    // Digits must follow: "arg12" is quiet, while "arg" and "argx" are warned of.
    const bool argument = name.size() > 3 && name.substr(0, 3) == "arg" &&
                          name.find_first_not_of("0123456789", 3) == std::string_view::npos;
    return !argument;
}

void noteNameProbe(NativeFunction native) {
    state().warnings.nameProbes.insert(native);
}

bool isNameProbe(NativeFunction native) {
    return state().warnings.nameProbes.count(native) != 0;
}

void noteArgumentLimit(NativeFunction native, int most) {
    state().warnings.argumentLimits[native] = most;
}

int argumentLimit(NativeFunction native) {
    const std::unordered_map<NativeFunction, int>& limits = state().warnings.argumentLimits;
    auto found = limits.find(native);
    return found == limits.end() ? -1 : found->second;
}

}  // namespace values
