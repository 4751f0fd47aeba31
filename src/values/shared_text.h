// SharedText: the text payload of a Value ("string", "func" text and "bytes"). Copies share one
// buffer until one of them writes (copy on write), so passing, copying or comparing a big text
// costs a count, not a copy of its bytes. An empty text holds no buffer.
#pragma once

#include <string>
#include <utility>

#include "values/shared.h"

namespace values {

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string text) { assign(std::move(text)); }

    const std::string& get() const { return data_ ? *data_ : kEmpty; }
    bool empty() const { return !data_ || data_->empty(); }
    std::size_t size() const { return data_ ? data_->size() : 0; }

    // The text for changing in place; detaches it from every copy first. The reference is this
    // text's alone only until the text is copied again.
    std::string& mutate() {
        if (!data_)
            data_ = makeShared<std::string>();
        else if (data_.use_count() > 1)
            data_ = makeShared<std::string>(*data_);
        return *data_;
    }
    void assign(std::string text) {
        if (text.empty())
            data_.reset();
        else if (data_ && data_.use_count() == 1)
            *data_ = std::move(text);
        else
            data_ = makeShared<std::string>(std::move(text));
    }
    void clear() { data_.reset(); }

    // True when both share one buffer (or both are empty): then their texts are equal.
    bool sharesWith(const SharedText& other) const { return data_ == other.data_; }

  private:
    Shared<std::string> data_;
    static inline const std::string kEmpty;
};

}  // namespace values
