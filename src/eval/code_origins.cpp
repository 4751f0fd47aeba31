#include "eval/code_origins.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "values/text_hash.h"

namespace eval {
namespace {

// Texts and bytes noted at most; the table is emptied when either bound would be passed, and
// the bodies noted before are then reported as of unknown origin.
constexpr std::size_t kMaxOrigins = 1u << 14;
constexpr std::size_t kMaxOriginBytes = 16u << 20;

// The last text noted from each place in memory: the same block token noted again at the same
// place (a function defined in a loop, a method at each instance) is not looked up again.
struct RecentNote {
    const char* data = nullptr;
    std::size_t size = 0;
    std::string_view file;  // as kept in Origins::files
    int line = 0;
    std::uint64_t generation = 0;
};
constexpr std::size_t kRecentNotes = 256;

// The last texts looked up, by where they lie: a class is looked up at each instance made.
struct RecentLookup {
    const char* data = nullptr;
    std::string text;
    CodeOrigin origin;
    std::uint64_t generation = 0;
};
constexpr std::size_t kRecentLookups = 64;

struct Origins {
    std::unordered_map<std::string, CodeOrigin, values::TextHash, std::equal_to<>> byText;
    std::size_t bytes = 0;
    std::uint64_t generation = 1;  // counts the times origins were dropped or changed
    std::unordered_set<std::string> files;
    RecentNote recent[kRecentNotes];
    RecentLookup looked[kRecentLookups];
};

std::size_t slotOf(const char* data, std::size_t slots) {
    auto address = reinterpret_cast<std::uintptr_t>(data);
    return ((address >> 3) ^ (address >> 12)) % slots;
}

Origins& origins() {
    static Origins o;
    return o;
}

std::string_view keptFile(Origins& o, std::string_view file) {
    return *o.files.emplace(file).first;
}

bool isUnknownPlace(std::string_view file) {
    return file == "<function>" || file == "<class>";
}

}  // namespace

void noteOrigin(const std::string& text, std::string_view file, int line) {
    if (isUnknownPlace(file)) return;
    Origins& o = origins();
    RecentNote& recent = o.recent[slotOf(text.data(), kRecentNotes)];
    if (recent.data == text.data() && recent.size == text.size() && recent.file == file &&
        recent.line == line && recent.generation == o.generation)
        return;
    if (o.byText.size() >= kMaxOrigins || o.bytes + text.size() > kMaxOriginBytes) {
        o.byText.clear();
        o.bytes = 0;
        ++o.generation;
    }
    const CodeOrigin origin{keptFile(o, file), line};
    auto [entry, added] = o.byText.try_emplace(text, origin);
    if (added) {
        o.bytes += text.size();
    } else if (entry->second.file != origin.file || entry->second.line != origin.line) {
        entry->second = origin;
        ++o.generation;  // the lookups remembered may hold the old origin
    }
    recent = RecentNote{text.data(), text.size(), origin.file, line, o.generation};
}

CodeOrigin originOf(std::string_view text, std::string_view unknown) {
    Origins& o = origins();
    RecentLookup& recent = o.looked[slotOf(text.data(), kRecentLookups)];
    if (recent.data == text.data() && recent.generation == o.generation && recent.text == text &&
        recent.origin.file.data() != nullptr)
        return recent.origin;
    auto found = o.byText.find(text);
    if (found == o.byText.end()) return CodeOrigin{unknown, 1};
    recent.data = text.data();
    recent.text.assign(text);
    recent.origin = found->second;
    recent.generation = o.generation;
    return found->second;
}

}  // namespace eval
