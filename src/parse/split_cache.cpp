#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "parse/split.h"
#include "values/errors.h"
#include "values/text_hash.h"

namespace parse {
namespace {

// Texts and lines kept at most; the cache is emptied when either bound would be passed.
constexpr std::size_t kMaxCachedBytes = 64u << 20;
constexpr std::size_t kMaxCachedTexts = 1u << 16;

// The texts split most recently, found by where they lie in memory: the executor splits the
// same block and expression tokens again and again, and those lie still. An entry is used only
// when its text is byte for byte the text asked for.
constexpr std::size_t kRecentSlots = 1024;
// Longer texts are not kept there (each slot keeps a copy of its text).
constexpr std::size_t kMaxRecentText = 4096;

struct RecentEntry {
    const char* data = nullptr;
    std::string text;
    SharedLines lines;
};

struct Cache {
    std::unordered_map<std::string, SharedLines, values::TextHash, std::equal_to<>> entries;
    std::size_t bytes = 0;
    RecentEntry recent[kRecentSlots];
};

std::size_t recentSlot(std::string_view text) {
    auto address = reinterpret_cast<std::uintptr_t>(text.data());
    return ((address >> 3) ^ (address >> 13) ^ text.size()) % kRecentSlots;
}

Cache& cache() {
    static Cache c;
    return c;
}

std::size_t footprint(std::string_view text, const LineList& lines) {
    std::size_t total = 2 * text.size() + 64;
    for (const TokenLine& line : lines) total += 32 + line.size() * 32;
    return total;
}

}  // namespace

SharedLines splitCached(std::string_view text) {
    Cache& c = cache();
    RecentEntry& recent = c.recent[recentSlot(text)];
    if (recent.lines && recent.data == text.data() && recent.text == text) return recent.lines;
    auto it = c.entries.find(text);
    SharedLines lines =
        it != c.entries.end() ? it->second : values::makeShared<const LineList>(splitSource(text, 0));
    if (text.size() <= kMaxRecentText) {
        recent.data = text.data();
        recent.text.assign(text);
        recent.lines = lines;
    }
    if (it != c.entries.end()) return lines;
    std::size_t size = footprint(text, *lines);
    if (size > kMaxCachedBytes / 4) return lines;
    if (c.bytes + size > kMaxCachedBytes || c.entries.size() >= kMaxCachedTexts) {
        c.entries.clear();
        c.bytes = 0;
    }
    c.entries.emplace(std::string(text), lines);
    c.bytes += size;
    return lines;
}

SharedLines splitPlaced(std::string_view text, std::string_view file, int firstLine) {
    try {
        return splitCached(text);
    } catch (values::SplitError& e) {
        e.locate(file, firstLine);
        throw;
    }
}

}  // namespace parse
