// LZ77 compression: the token search, the stream format (an 8-byte count, then 9 bytes a
// token, little-endian) and expansion, with the natives _lz77compress and _lz77decompress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace builtins {

// A back-reference followed by one literal byte. A literal alone has offset 0 and length 0.
struct Lz77Token {
    std::int32_t offset = 0;  // how far back the run starts, 1 to kLz77Window
    std::int32_t length = 0;  // bytes copied, 0 to kLz77MaxRun
    unsigned char next = 0;   // the literal after the run

    bool operator==(const Lz77Token&) const = default;
};

// A run starts at most this many bytes before the current position.
inline constexpr std::size_t kLz77Window = 4096;
// A run copies at most this many bytes.
inline constexpr std::size_t kLz77MaxRun = 18;
// Stream layout: the token count, then each token's offset, length and next byte.
inline constexpr std::size_t kLz77CountSize = 8;
inline constexpr std::size_t kLz77TokenSize = 9;

// The tokens of s: at every position the longest run in the window (never taking the last byte
// of s), the farthest of equally long runs, then the byte after it. The same tokens as trying
// every window position in turn, found through per-prefix position lists. Throws
// ZorvError("out of memory") for an input of 4 GiB or more.
std::vector<Lz77Token> lz77Compress(std::string_view s);

// The stream of the tokens: count, then 9 bytes a token.
std::string writeTokens(const std::vector<Lz77Token>& tokens);

// The tokens of a stream; bytes after the last counted token are ignored. Throws
// ZorvError("invalid LZ77 stream") when the stream is shorter than its count says.
std::vector<Lz77Token> readTokens(std::string_view stream);

// The bytes the tokens stand for. Throws ZorvError("invalid LZ77 stream") for a negative
// field, a length above kLz77MaxRun, or a run whose offset is 0, above kLz77Window or beyond
// the output made so far; nothing is expanded then.
std::string expandTokens(const std::vector<Lz77Token>& tokens);

}  // namespace builtins
