#include "builtins/lz77.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "builtins/args.h"
#include "builtins/registry.h"
#include "values/errors.h"

namespace builtins {
namespace {

// ---- The run search ----

using Position = std::uint32_t;
constexpr Position kNoPosition = std::numeric_limits<Position>::max();

// Window positions live in a ring of successor links. Twice the window leaves room for the
// positions skipped by one run before the oldest ones are dropped; a short input needs no
// more slots than it has bytes.
constexpr std::size_t kLargestRing = 2 * kLz77Window;
static_assert(kLargestRing >= kLz77Window + kLz77MaxRun + 1, "a ring holds the window and a run");

// Hash buckets for the wider prefixes: two to four for every position the window can hold,
// so that the tables of a short input cost no more than its bytes.
constexpr unsigned kMinBucketBits = 6;
constexpr unsigned kMaxBucketBits = 14;

unsigned bucketBits(std::size_t n) {
    const auto held = static_cast<unsigned>(std::bit_width(std::min(n, kLz77Window)));
    return std::clamp(held + 1, kMinBucketBits, kMaxBucketBits);
}

// The window positions filed under each key, each list in ascending order, so that a walk
// meets the farthest candidate first.
class PositionLists {
public:
    PositionLists(std::size_t keys, std::size_t ringSize)
        : head_(keys, kNoPosition),
          tail_(keys, kNoPosition),
          next_(ringSize, kNoPosition),
          keyOf_(ringSize, 0),
          ringMask_(ringSize - 1) {}

    Position first(std::size_t key) const { return head_[key]; }
    Position after(Position p) const { return next_[p & ringMask_]; }

    // Files p, which is above every position held.
    void append(std::size_t key, Position p) {
        next_[p & ringMask_] = kNoPosition;
        keyOf_[p & ringMask_] = static_cast<std::uint32_t>(key);
        if (tail_[key] == kNoPosition)
            head_[key] = p;
        else
            next_[tail_[key] & ringMask_] = p;
        tail_[key] = p;
    }

    // Removes p, which is the lowest position held.
    void dropFirst(Position p) {
        const std::size_t key = keyOf_[p & ringMask_];
        head_[key] = after(p);
        if (head_[key] == kNoPosition) tail_[key] = kNoPosition;
    }

private:
    std::vector<Position> head_;
    std::vector<Position> tail_;
    std::vector<Position> next_;
    std::vector<std::uint32_t> keyOf_;
    std::size_t ringMask_;
};

struct Run {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The prefix widths the window is filed by, widest first. Every candidate whose run is at
// least as long as a width is on that width's list, so the lists are searched in this order
// and the first that holds a run gives the answer; the widest one keeps the lists short on
// inputs of few distinct bytes.
constexpr std::array<std::size_t, 4> kPrefixWidths = {8, 3, 2, 1};
static_assert(kPrefixWidths[0] <= sizeof(std::uint64_t), "a prefix fits the hashed word");

// The window positions filed by their first `width` bytes: exactly for one byte, hashed
// (candidates are checked) for more.
struct PrefixLevel {
    std::size_t width;
    unsigned bits;
    PositionLists lists;
};

class WindowIndex {
public:
    WindowIndex(const unsigned char* s, std::size_t n) : s_(s), n_(n) {
        const std::size_t ring = std::bit_ceil(std::min(n, kLargestRing));
        levels_.reserve(kPrefixWidths.size());
        for (std::size_t width : kPrefixWidths) {
            const unsigned bits = width == 1 ? 8 : bucketBits(n);
            levels_.push_back({width, bits, PositionLists(std::size_t{1} << bits, ring)});
        }
    }

    // The longest run for pos, the farthest of equally long ones; length 0 when none.
    Run longestRun(std::size_t pos) {
        advanceTo(pos);
        std::size_t limit = std::min(kLz77MaxRun, n_ - 1 - pos);
        for (const PrefixLevel& level : levels_) {
            if (level.width > limit) continue;
            const Run best = farthestLongest(level, pos, limit);
            if (best.length > 0) return best;
            limit = level.width - 1;  // no candidate matches this many bytes
        }
        return {};
    }

private:
    // The longest run of at least level.width bytes and at most limit, the farthest first.
    Run farthestLongest(const PrefixLevel& level, std::size_t pos, std::size_t limit) const {
        Run best;
        for (Position i = level.lists.first(key(level, pos)); i != kNoPosition;
             i = level.lists.after(i)) {
            // Only a candidate that also matches the byte after the best run can beat it.
            if (best.length > 0 && s_[i + best.length] != s_[pos + best.length]) continue;
            std::size_t length = 0;
            while (length < limit && s_[i + length] == s_[pos + length]) ++length;
            if (length >= level.width && length > best.length) {
                best = {pos - i, length};
                if (length == limit) break;  // a nearer candidate can only tie
            }
        }
        return best;
    }

    std::size_t key(const PrefixLevel& level, std::size_t p) const {
        if (level.width == 1) return s_[p];
        std::uint64_t bytes = 0;
        for (std::size_t k = 0; k < level.width; ++k) bytes = bytes << 8 | s_[p + k];
        return (bytes * 0x9E3779B97F4A7C15u) >> (64 - level.bits);
    }

    // Files the positions below pos and drops those that fell out of the window; a position
    // is on a level's list when the input holds its whole prefix.
    void advanceTo(std::size_t pos) {
        const std::size_t start = pos > kLz77Window ? pos - kLz77Window : 0;
        for (; dropped_ < start; ++dropped_) {
            for (PrefixLevel& level : levels_)
                if (dropped_ + level.width <= n_)
                    level.lists.dropFirst(static_cast<Position>(dropped_));
        }
        for (; filed_ < pos; ++filed_) {
            for (PrefixLevel& level : levels_)
                if (filed_ + level.width <= n_)
                    level.lists.append(key(level, filed_), static_cast<Position>(filed_));
        }
    }

    const unsigned char* s_;
    std::size_t n_;
    std::size_t filed_ = 0;
    std::size_t dropped_ = 0;
    std::vector<PrefixLevel> levels_;
};

// ---- The stream ----

[[noreturn]] void invalidStream() { throw values::ZorvError("invalid LZ77 stream"); }

template <class Unsigned>
void putLittleEndian(char* out, Unsigned value) {
    for (std::size_t k = 0; k < sizeof(Unsigned); ++k)
        out[k] = static_cast<char>(static_cast<unsigned char>(value >> (8 * k)));
}

template <class Unsigned>
Unsigned getLittleEndian(const char* in) {
    Unsigned value = 0;
    for (std::size_t k = 0; k < sizeof(Unsigned); ++k)
        value |= static_cast<Unsigned>(static_cast<unsigned char>(in[k])) << (8 * k);
    return value;
}

// ---- Natives ----

values::Value compressNative(values::Scope& args) {
    std::string formed;
    return values::makeString(writeTokens(lz77Compress(argTextView(args, "arg0", formed))));
}

values::Value decompressNative(values::Scope& args) {
    std::string formed;
    return values::makeString(expandTokens(readTokens(argTextView(args, "arg0", formed))));
}

constexpr BuiltinEntry kLz77[] = {
    {"_lz77compress", compressNative, 0, 1},
    {"_lz77decompress", decompressNative, 0, 1},
};

}  // namespace

std::vector<Lz77Token> lz77Compress(std::string_view s) {
    const std::size_t n = s.size();
    std::vector<Lz77Token> tokens;
    if (n == 0) return tokens;
    if (n >= kNoPosition) throw values::ZorvError("out of memory");
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    WindowIndex index(bytes, n);
    for (std::size_t pos = 0; pos < n;) {
        const Run run = index.longestRun(pos);
        tokens.push_back({static_cast<std::int32_t>(run.offset),
                          static_cast<std::int32_t>(run.length), bytes[pos + run.length]});
        pos += run.length + 1;
    }
    return tokens;
}

std::string writeTokens(const std::vector<Lz77Token>& tokens) {
    const unsigned long long size = kLz77CountSize + kLz77TokenSize * tokens.size();
    values::checkTextSize(size);
    std::string stream(size, '\0');
    char* out = stream.data();
    putLittleEndian<std::uint64_t>(out, tokens.size());
    out += kLz77CountSize;
    for (const Lz77Token& token : tokens) {
        putLittleEndian(out, static_cast<std::uint32_t>(token.offset));
        putLittleEndian(out + 4, static_cast<std::uint32_t>(token.length));
        out[8] = static_cast<char>(token.next);
        out += kLz77TokenSize;
    }
    return stream;
}

std::vector<Lz77Token> readTokens(std::string_view stream) {
    if (stream.size() < kLz77CountSize) invalidStream();
    const auto count = getLittleEndian<std::uint64_t>(stream.data());
    if (count > (stream.size() - kLz77CountSize) / kLz77TokenSize) invalidStream();
    std::vector<Lz77Token> tokens;
    tokens.reserve(static_cast<std::size_t>(count));
    const char* in = stream.data() + kLz77CountSize;
    for (std::uint64_t k = 0; k < count; ++k, in += kLz77TokenSize) {
        tokens.push_back({static_cast<std::int32_t>(getLittleEndian<std::uint32_t>(in)),
                          static_cast<std::int32_t>(getLittleEndian<std::uint32_t>(in + 4)),
                          static_cast<unsigned char>(in[8])});
    }
    return tokens;
}

std::string expandTokens(const std::vector<Lz77Token>& tokens) {
    // Every token is checked against the output length before anything is made.
    unsigned long long total = 0;
    for (const Lz77Token& token : tokens) {
        if (token.offset < 0 || token.length < 0 ||
            static_cast<std::size_t>(token.length) > kLz77MaxRun)
            invalidStream();
        if (token.length > 0 &&
            (token.offset == 0 || static_cast<std::size_t>(token.offset) > kLz77Window ||
             static_cast<unsigned long long>(token.offset) > total))
            invalidStream();
        total += static_cast<unsigned long long>(token.length) + 1;
    }
    values::checkTextSize(total);
    std::string out(static_cast<std::size_t>(total), '\0');
    std::size_t at = 0;
    for (const Lz77Token& token : tokens) {
        if (token.length > 0) {
            // Byte by byte: a run nearer than its length repeats the bytes it is writing.
            const std::size_t from = at - static_cast<std::size_t>(token.offset);
            for (std::int32_t k = 0; k < token.length; ++k) out[at++] = out[from + k];
        }
        out[at++] = static_cast<char>(token.next);
    }
    return out;
}

std::span<const BuiltinEntry> lz77Builtins() { return kLz77; }

}  // namespace builtins
