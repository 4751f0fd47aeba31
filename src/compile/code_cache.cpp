/*
 * Finds compiled code by its text, compiling on the first request and sharing the result
 * afterwards. One entry per text holds up to three forms, block, expression and call, each filled
 * when first asked for. Function and class bodies take a shorter way: compiledBodyOf stores the
 * compiled body in the text's own note, and goes through the cache only when the note has none.
 */
#include "compile/code_cache.h"

#include "compile/compile_state.h"
#include "values/errors.h"

namespace compile {
namespace {

// Texts and bytes kept at most; the cache is emptied when either bound would be passed.
constexpr std::size_t kMaxCachedBytes = 64u << 20;
constexpr std::size_t kMaxCachedTexts = 1u << 16;
// A text bigger than this is compiled each time it is asked for: it would empty the cache.
constexpr std::size_t kMaxKeptText = kMaxCachedBytes / 8;

// What a kept text costs: its key, and the compiled forms that hold it again split.
std::size_t footprint(std::string_view text) {
    // Charged once per text, whichever forms are added later: 100 bytes count as 656. The largest
    // text kept, 8 MiB, counts as 32 MiB and 256 bytes, so it fits an emptied cache.
    return 4 * text.size() + 256;
}

bool isUnknownPlace(std::string_view file) {
    return file == "<function>" || file == "<class>";
}

}  // namespace

CodeCache::Entry* CodeCache::entryFor(std::string_view text) {
    auto found = entries_.find(text);
    if (found != entries_.end()) return &found->second;
    if (text.size() > kMaxKeptText) return nullptr;
    const std::size_t size = footprint(text);
    if (bytes_ + size > kMaxCachedBytes || entries_.size() >= kMaxCachedTexts) {
        // Invalidates Entry pointers handed out earlier, while compiled forms survive through the
        // Shared references held elsewhere. names_ is left alone because views into it are still
        // in use.
        entries_.clear();
        bytes_ = 0;
    }
    Entry& made = entries_[std::string(text)];
    bytes_ += size;
    return &made;
}

values::Shared<const Code> CodeCache::code(std::string_view text) {
    Entry* entry = entryFor(text);
    if (!entry) return compileCode(text);
    // If compiling throws, the entry stays with an empty code, and the next request compiles
    // again.
    if (!entry->code) entry->code = compileCode(text);
    return entry->code;
}

values::Shared<const CompiledChain> CodeCache::chain(std::string_view text) {
    Entry* entry = entryFor(text);
    if (!entry) return compileChain(text);
    if (!entry->chain) entry->chain = compileChain(text);
    return entry->chain;
}

values::Shared<const CallForm> CodeCache::call(std::string_view text) {
    Entry* entry = entryFor(text);
    if (!entry) return compileCall(text);
    if (!entry->call) entry->call = compileCall(text);
    return entry->call;
}

std::string_view CodeCache::keptName(std::string_view name) {
    auto found = names_.find(std::string(name));
    // An unordered_set does not move its elements when it rehashes, so the view outlasts later
    // insertions.
    if (found != names_.end()) return *found;
    return *names_.emplace(name).first;
}

CodeCache& codeCache() {
    return state().codeCache;
}

values::Shared<const Code> codePlaced(std::string_view text, std::string_view file, int firstLine) {
    try {
        return codeCache().code(text);
    } catch (values::SplitError& e) {
        e.locate(file, firstLine);
        // Rethrows the same error object, now carrying its place.
        throw;
    }
}

Body compiledBodyOf(const values::SharedText& text, std::string_view unknownFile) {
    values::CodeNote* note = text.note();
    Body body;
    if (note && !note->file.empty()) {
        body.file = note->file;
        body.line = note->line;
    } else {
        body.file = unknownFile;
    }
    // Reached with a body when the note has no file, a case bodyOf passes on; the compiled body is
    // still reused, under unknownFile.
    if (note && note->body) {
        body.code = note->body;
        return body;
    }
    body.code = codePlaced(bodyText(text.get()), body.file, body.line);
    // Without a note the body is still returned, and the next call goes through the cache again.
    if (values::CodeNote* made = text.makeNote()) made->body = body.code;
    return body;
}

void notePlace(const values::SharedText& text, std::string_view file, int line) {
    if (isUnknownPlace(file)) return;
    // Sets only the place and leaves a body already noted, so place and body may be noted in
    // either order.
    values::CodeNote* note = text.makeNote();
    if (!note) return;
    note->file = file;
    note->line = line;
}

}  // namespace compile
