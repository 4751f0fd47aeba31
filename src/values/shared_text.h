// SharedText: the text payload of a Value ("string", "func" text and "bytes"). Copies share one
// buffer until one of them writes (copy on write), so passing, copying or comparing a big text
// costs a count, not a copy of its bytes. An empty text holds no buffer.
// A buffer whose text is code may carry a CodeNote: the code compiled from it and where it was
// written. Writing the text drops the note; copies of the text share it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "values/shared.h"

namespace compile {
struct Code;
}  // namespace compile

namespace values {

// What is known of a text that is code (a function or class body with its braces): the code
// compiled from the text inside its braces, once it has been, and the file and line the text
// was written at (an empty file: not known).
struct CodeNote {
    Shared<const compile::Code> body;
    std::string_view file;  // kept for the whole run by the one who notes it
    int line = 1;
};

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string text) { assign(std::move(text)); }

    const std::string& get() const { return data_ ? data_->text : kEmpty; }
    bool empty() const { return !data_ || data_->text.empty(); }
    std::size_t size() const { return data_ ? data_->text.size() : 0; }

    // The text for changing in place; detaches it from every copy first. The reference is this
    // text's alone only until the text is copied again.
    std::string& mutate() {
        if (!data_) {
            data_ = makeShared<Buffer>();
        } else if (data_.use_count() > 1) {
            data_ = makeShared<Buffer>(data_->text);
        } else {
            data_->note.reset();
        }
        return data_->text;
    }
    void assign(std::string text) {
        if (text.empty()) {
            data_.reset();
        } else if (data_ && data_.use_count() == 1) {
            data_->text = std::move(text);
            data_->note.reset();
        } else {
            data_ = makeShared<Buffer>(std::move(text));
        }
    }
    void clear() { data_.reset(); }

    // True when both share one buffer (or both are empty): then their texts are equal.
    bool sharesWith(const SharedText& other) const { return data_ == other.data_; }

    // The note of the text; nullptr when it has none.
    CodeNote* note() const { return data_ ? data_->note.get() : nullptr; }
    // The note of the text, made when it has none; nullptr for an empty text, which has no
    // buffer to carry one. Every copy of the text sees it.
    CodeNote* makeNote() const {
        if (!data_) return nullptr;
        if (!data_->note) data_->note = makeShared<CodeNote>();
        return data_->note.get();
    }

  private:
    struct Buffer {
        Buffer() = default;
        explicit Buffer(std::string&& t) noexcept : text(std::move(t)) {}
        explicit Buffer(const std::string& t) : text(t) {}
        std::string text;
        Shared<CodeNote> note;
    };
    Shared<Buffer> data_;
    static inline const std::string kEmpty;
};

}  // namespace values
