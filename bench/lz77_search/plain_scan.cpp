/*
 * Compares the text at the current position with every earlier start in the window, emits the best
 * run plus the byte after it, and jumps past both.
 */
#include "plain_scan.h"

#include <cstdint>

namespace lz77bench {

std::vector<builtins::Lz77Token> plainScan(std::string_view s) {
    std::vector<builtins::Lz77Token> tokens;
    const std::size_t n = s.size();
    for (std::size_t pos = 0; pos < n;) {
        const std::size_t start = pos > builtins::kLz77Window ? pos - builtins::kLz77Window : 0;
        std::size_t bestLength = 0;
        std::size_t bestOffset = 0;
        for (std::size_t i = start; i < pos; ++i) {
            // Stopping at n - 1 leaves a literal for each token: "aaaa" gives (0, 0, 'a'), then
            // (1, 2, 'a'), whose run overlaps pos.
            std::size_t k = 0;
            while (k < builtins::kLz77MaxRun && pos + k < n - 1 && s[i + k] == s[pos + k]) ++k;
            if (k > bestLength) {
                bestLength = k;
                bestOffset = pos - i;
            }
        }
        tokens.push_back({static_cast<std::int32_t>(bestOffset),
                          static_cast<std::int32_t>(bestLength),
                          static_cast<unsigned char>(s[pos + bestLength])});
        pos += bestLength + 1;
    }
    return tokens;
}

}  // namespace lz77bench
