#include "builtins/encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "builtins/args.h"
#include "builtins/registry.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace builtins {
namespace {

// ---- Base64 ----

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit half of a three-byte group, side by side: a group is
// encoded with two lookups instead of four.
constexpr auto kCharacterPairs = [] {
    std::array<char, 2 * 4096> pairs{};
    for (std::size_t half = 0; half < 4096; ++half) {
        pairs[2 * half] = kAlphabet[half >> 6];
        pairs[2 * half + 1] = kAlphabet[half & 63];
    }
    return pairs;
}();

// Set in a table entry for a character outside the alphabet. Every valid group of four sums
// to less than this, so one OR of the four lookups both decodes the group and flags it.
constexpr std::uint32_t kInvalidMark = 1u << 24;

// One table per place in the group of four: the character's 6-bit value already shifted to
// that place in the 24-bit group, or kInvalidMark.
using DecodeTables = std::array<std::array<std::uint32_t, 256>, 4>;

// Fills each place's table with the mark first, then overwrites the 64 alphabet entries. "B" has
// value 1, so it is stored as 1 << 18 for place 0 and as 1 for place 3. "=" keeps the mark, since
// it is not in the alphabet.
constexpr DecodeTables makeDecodeTables() {
    DecodeTables tables{};
    for (std::size_t place = 0; place < 4; ++place) {
        tables[place].fill(kInvalidMark);
        for (std::uint32_t value = 0; value < 64; ++value)
            tables[place][static_cast<unsigned char>(kAlphabet[value])] =
                value << (18 - 6 * place);
    }
    return tables;
}

constexpr DecodeTables kDecodeTables = makeDecodeTables();

[[noreturn]] void invalidBase64(std::string_view reason) {
    throw values::ZorvError("Invalid base64 encoded data - " + std::string(reason));
}

// The 24-bit group of the first `count` characters at `in`, the missing places zero.
std::uint32_t decodeGroup(const unsigned char* in, std::size_t count) {
    std::uint32_t group = 0;
    // The bytes are unsigned, so an index stays within 0 to 255 even for non-ASCII text.
    for (std::size_t place = 0; place < count; ++place) group |= kDecodeTables[place][in[place]];
    if (group & kInvalidMark) invalidBase64("Invalid character");
    return group;
}

// ---- Natives ----

values::Value base64EncodeNative(values::Scope& args) {
    std::string formed;
    return values::makeString(base64Encode(argTextView(args, "arg0", formed)));
}

values::Value base64DecodeNative(values::Scope& args) {
    // Declared here so that it outlives the view: the text stays valid until decoding is done,
    // should argTextView have formed it in this string.
    std::string formed;
    return values::makeString(base64Decode(argTextView(args, "arg0", formed)));
}

values::Value encodeBytesNative(values::Scope& args) {
    return values::makeString(encodeDecimalBytes(argBytes(args, "arg0")));
}

// Gives a Bytes value, where base64DecodeNative gives a string.
values::Value decodeBytesNative(values::Scope& args) {
    values::Value result;
    result.setKind(values::kinds::Bytes);
    std::string formed;
    result.mutableBytes() = decodeDecimalBytes(argTextView(args, "arg0", formed));
    return result;
}

constexpr BuiltinEntry kEncodings[] = {
    {"encodebytes", encodeBytesNative, 0, 1},
    {"decodebytes", decodeBytesNative, 0, 1},
    {"_base64encode", base64EncodeNative, 0, 1},
    {"_base64decode", base64DecodeNative, 0, 1},
};

}  // namespace

std::string base64Encode(std::string_view bytes) {
    const std::size_t n = bytes.size();
    const std::size_t outSize = (n + 2) / 3 * 4;
    values::checkTextSize(outSize);
    std::string out(outSize, '=');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, o += 4) {
        const std::uint32_t group = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
        std::memcpy(o, &kCharacterPairs[2 * (group >> 12)], 2);
        std::memcpy(o + 2, &kCharacterPairs[2 * (group & 0xfff)], 2);
    }
    if (i < n) {
        const std::uint32_t group = in[i] << 16 | (i + 1 < n ? in[i + 1] << 8 : 0);
        o[0] = kAlphabet[group >> 18];
        o[1] = kAlphabet[group >> 12 & 63];
        if (i + 1 < n) o[2] = kAlphabet[group >> 6 & 63];
    }
    return out;
}

std::string base64Decode(std::string_view text) {
    const std::size_t length = text.size();
    // Must come before the count below, which steps back four characters from the end.
    if (length == 0) return {};
    if (length % 4 != 0) invalidBase64("Size not divisible by 4");
    // Counts "=" anywhere in the last four characters. A misplaced one, as in "=AAA", passes here
    // but lands among the characters decodeGroup reads, and is refused as invalid.
    const auto padding = static_cast<std::size_t>(std::count(text.end() - 4, text.end(), '='));
    if (padding > 2) invalidBase64("Found more than 2 padding signs");

    std::string out(length / 4 * 3 - padding, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* o = out.data();
    // A padded last group is held back from the loop, which writes three bytes a group and would
    // run past the end of out.
    const std::size_t fullGroups = length / 4 - (padding > 0 ? 1 : 0);
    for (std::size_t g = 0; g < fullGroups; ++g, in += 4, o += 3) {
        const std::uint32_t group = decodeGroup(in, 4);
        o[0] = static_cast<char>(group >> 16);
        o[1] = static_cast<char>(group >> 8);
        o[2] = static_cast<char>(group);
    }
    if (padding > 0) {
        // The padded group: only the characters before the padding are read again.
        const std::uint32_t group = decodeGroup(in, 4 - padding);
        o[0] = static_cast<char>(group >> 16);
        if (padding == 1) o[1] = static_cast<char>(group >> 8);
    }
    return out;
}

std::string encodeDecimalBytes(std::string_view bytes) {
    values::checkTextSize(3ULL * bytes.size());
    std::string out(3 * bytes.size(), '0');
    char* o = out.data();
    // Unsigned, so bytes above 127 give 128 to 255 and not negative digits; 7 becomes "007".
    for (unsigned char b : bytes) {
        *o++ = static_cast<char>('0' + b / 100);
        *o++ = static_cast<char>('0' + b / 10 % 10);
        *o++ = static_cast<char>('0' + b % 10);
    }
    return out;
}

std::string decodeDecimalBytes(std::string_view text) {
    std::string out;
    out.reserve((text.size() + 2) / 3);
    std::string piece;
    for (std::size_t at = 0; at < text.size(); at += 3) {
        // substr stops at the end of the text, so "0651" is read as "065" and "1".
        piece.assign(text.substr(at, 3));
        // The narrowing keeps the low eight bits: 300 becomes 44.
        out.push_back(static_cast<char>(static_cast<unsigned char>(values::parseInteger(piece))));
    }
    return out;
}

// The span refers to a static array, so it stays valid for the whole run.
std::span<const BuiltinEntry> encodingBuiltins() { return kEncodings; }

}  // namespace builtins
