// CodeCache: the one cache of compiled code. Each code text is compiled once and found again by
// its content (a hash and a compare): as a block (Code), as an expression (CompiledChain) or as
// a call (CallForm). It is bounded: when it would hold too much it is emptied, and code still
// running keeps what it uses. A function's text carries its compiled body beside it (CodeNote),
// so calling a function looks nothing up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "compile/call_form.h"
#include "compile/chain.h"
#include "compile/code.h"
#include "values/shared_text.h"
#include "values/text_hash.h"

namespace compile {

class CodeCache {
  public:
    // The text compiled as a block, an expression, a call. Throw what splitting throws.
    values::Shared<const Code> code(std::string_view text);
    values::Shared<const CompiledChain> chain(std::string_view text);
    values::Shared<const CallForm> call(std::string_view text);

    // The file name kept for as long as the cache lives (places of compiled code point to it).
    std::string_view keptName(std::string_view name);

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        values::Shared<const Code> code;
        values::Shared<const CompiledChain> chain;
        values::Shared<const CallForm> call;
    };
    // The entry of the text, made when there is none (the cache emptied first when it would
    // pass its bounds); nullptr for a text too big to keep.
    Entry* entryFor(std::string_view text);

    std::unordered_map<std::string, Entry, values::TextHash, std::equal_to<>> entries_;
    std::size_t bytes_ = 0;
    std::unordered_set<std::string> names_;
};

// The cache the current interpreter compiles its code through (its CompileState's).
CodeCache& codeCache();

// codeCache().code(text) for a text whose place is known: a splitting error it throws is placed
// there, the text's first line being line `firstLine` of `file`.
values::Shared<const Code> codePlaced(std::string_view text, std::string_view file, int firstLine);

// A function's or a class's body, with the place it was written at.
struct Body {
    values::Shared<const Code> code;
    std::string_view file;
    int line = 1;
};

// bodyOf out of line: a body not kept with its text yet, or one of no known place.
Body compiledBodyOf(const values::SharedText& text, std::string_view unknownFile);

// The compiled body of a function or class text (braces included): taken from the text's note,
// else compiled and noted there. A text of unknown place is placed at line 1 of `unknownFile`
// ("<function>", "<class>"). Inline: a function called again finds its body so.
[[gnu::always_inline]] inline Body bodyOf(const values::SharedText& text,
                                          std::string_view unknownFile) {
    const values::CodeNote* note = text.note();
    if (note && note->body && !note->file.empty()) return Body{note->body, note->file, note->line};
    return compiledBodyOf(text, unknownFile);
}

// Notes on a function text the place its block was written at ("<function>" and "<class>",
// which name no known place, are not noted). The file's name must live as long as the run: a
// literal, or a name the code cache keeps.
void notePlace(const values::SharedText& text, std::string_view file, int line);

}  // namespace compile
