// TextHash: the hash of the caches keyed by a text's content, which hashes a key and a
// looked-up view alike, so that a lookup makes no copy of the text.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace values {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace values
