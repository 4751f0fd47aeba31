// LZ77: the exact tokens and stream bytes of small inputs, the indexed search against a plain
// scan of every window position, round trips, and the rejection of malformed streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "builtins/lz77.h"
#include "plain_scan.h"
#include "values/errors.h"

namespace {

using builtins::Lz77Token;
using lz77bench::plainScan;
using namespace std::string_literals;

std::string expand(const std::string& stream) {
    return builtins::expandTokens(builtins::readTokens(stream));
}

std::string compress(const std::string& s) {
    return builtins::writeTokens(builtins::lz77Compress(s));
}

Lz77Token literal(char c) { return {0, 0, static_cast<unsigned char>(c)}; }
Lz77Token run(std::int32_t offset, std::int32_t length, char c) {
    return {offset, length, static_cast<unsigned char>(c)};
}

TEST(Lz77Stream, SmallInputsGiveTheseExactBytes) {
    EXPECT_EQ(compress(""), std::string(8, '\0'));
    EXPECT_EQ(compress("a"), "\x01\0\0\0\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "a"s);
    EXPECT_EQ(compress("aaaa"), "\x02\0\0\0\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "a"
                                "\x01\0\0\0" "\x02\0\0\0" "a"s);
    // Fields are little-endian; a negative field is written as its two's complement.
    EXPECT_EQ(builtins::writeTokens({{0x01020304, -2, 0xab}}),
              "\x01\0\0\0\0\0\0\0" "\x04\x03\x02\x01" "\xfe\xff\xff\xff" "\xab"s);
}

struct TokenCase {
    std::string input;
    std::vector<Lz77Token> tokens;
};

class Lz77Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Lz77Tokens, FindsTheLongestFarthestRun) {
    EXPECT_EQ(builtins::lz77Compress(GetParam().input), GetParam().tokens) << GetParam().input;
    EXPECT_EQ(expand(compress(GetParam().input)), GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lz77Tokens,
    ::testing::Values(
        TokenCase{"", {}}, TokenCase{"a", {literal('a')}},
        TokenCase{"aaaa", {literal('a'), run(1, 2, 'a')}},
        TokenCase{"abcabc", {literal('a'), literal('b'), literal('c'), run(3, 2, 'c')}},
        // The runs 8 and 4 bytes back are equally long: the farther one wins.
        TokenCase{"abcXabcYabc",
                  {literal('a'), literal('b'), literal('c'), literal('X'), run(4, 3, 'Y'),
                   run(8, 2, 'c')}},
        // The run stops one byte before the end.
        TokenCase{std::string(19, 'z'), {literal('z'), run(1, 17, 'z')}},
        TokenCase{std::string(21, 'z'), {literal('z'), run(1, 18, 'z'), literal('z')}},
        TokenCase{"ab\0ab\0"s, {literal('a'), literal('b'), literal('\0'), run(3, 2, '\0')}}));

// Inputs chosen to stress the index: random bytes of several sizes, small alphabets, long
// runs, short and long periods, runs across the window's edge, and varied text.
std::vector<std::string> stressInputs() {
    std::mt19937 random(20240229);
    auto text = [&](std::size_t n, std::string_view alphabet) {
        std::string s(n, '\0');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);

    std::vector<std::string> inputs;
    inputs.push_back(text(20000, bytes));
    // Short inputs use small hash tables, where many keys share a bucket.
    for (std::size_t n : {100, 300, 1000, 3000}) {
        inputs.push_back(text(n, bytes));
        inputs.push_back(text(n, "abcdefghijklmnop"));
    }
    for (const std::string& alphabet : {"ab"s, "abc"s, "acgt"s, "\0\xff"s})
        inputs.push_back(text(9000, alphabet));
    inputs.push_back(std::string(10000, 'a'));
    std::string runs;
    while (runs.size() < 12000) runs += std::string(random() % 40 + 1, "xyz"[random() % 3]);
    inputs.push_back(runs);
    for (std::size_t period : {2, 3, 7, 17, 18, 19, 100, 4095, 4096, 4097}) {
        const std::string unit = text(period, bytes);
        std::string s;
        while (s.size() < 10000) s += unit;
        inputs.push_back(s + "!");
    }
    // Long runs of one byte broken by other bytes: many candidates just short of the limit.
    std::string broken;
    for (int k = 0; broken.size() < 20000; ++k)
        broken += std::string(17, 'x') + static_cast<char>(k % 251);
    inputs.push_back(broken);
    // Words over a small vocabulary: about 100 KB of varied text.
    const std::vector<std::string> words = {"the ", "lazy ", "window ", "of ", "tokens ",
                                            "compress", "ed ", "run ", "\n", ", ", "ZORV ",
                                            "byte", "s ", "a ", "farther "};
    std::string prose;
    while (prose.size() < 100000) prose += words[random() % words.size()];
    inputs.push_back(prose);
    return inputs;
}

TEST(Lz77Compress, EmitsTheTokensOfThePlainScan) {
    for (const std::string& input : stressInputs()) {
        const std::vector<Lz77Token> tokens = builtins::lz77Compress(input);
        ASSERT_EQ(tokens, plainScan(input)) << "input of " << input.size() << " bytes starting "
                                            << input.substr(0, 20);
        EXPECT_EQ(builtins::expandTokens(tokens), input);
    }
}

TEST(Lz77Compress, AgreesWithThePlainScanOnShortInputs) {
    // Every text of up to 9 letters over a, b and c.
    for (std::size_t n = 0; n <= 9; ++n) {
        std::size_t combinations = 1;
        for (std::size_t k = 0; k < n; ++k) combinations *= 3;
        for (std::size_t code = 0; code < combinations; ++code) {
            std::string s;
            for (std::size_t c = code, k = 0; k < n; ++k, c /= 3) s += "abc"[c % 3];
            ASSERT_EQ(builtins::lz77Compress(s), plainScan(s)) << s;
        }
    }
    // Many random texts over few or all byte values: small tables, keys sharing a bucket.
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string s(random() % 300, '\0');
        const std::size_t values = round % 2 ? 256 : 2 + random() % 14;
        for (char& c : s) c = static_cast<char>('a' + random() % values);
        ASSERT_EQ(builtins::lz77Compress(s), plainScan(s)) << s;
    }
}

TEST(Lz77Compress, KeepsTheFarthestOfShortRunsWhateverBytesFollow) {
    // Three equal pairs, the last two followed by every choice of bytes: the last pair takes
    // the longest run, the farthest of equally long ones, even between runs of two.
    for (int y = 0; y < 256; ++y) {
        for (int z = 0; z < 256; ++z) {
            const std::string s =
                "abcab"s + static_cast<char>(y) + "ab" + static_cast<char>(z) + "!";
            ASSERT_EQ(builtins::lz77Compress(s), plainScan(s)) << y << " " << z;
        }
    }
}

TEST(Lz77Compress, ReachesExactlyToTheWindowEdge) {
    std::mt19937 random(7);
    std::string block(4096, '\0');
    for (char& c : block) c = static_cast<char>('a' + random() % 26);
    // The repeat 4096 bytes back is in the window, 4097 back it is not.
    const std::string near = block + block.substr(0, 40);
    const std::vector<Lz77Token> nearTokens = builtins::lz77Compress(near);
    EXPECT_EQ(nearTokens, plainScan(near));
    EXPECT_TRUE(std::any_of(nearTokens.begin(), nearTokens.end(),
                            [](const Lz77Token& t) { return t.offset == 4096 && t.length == 18; }));
    const std::string far = block + "#" + block.substr(0, 40);
    const std::vector<Lz77Token> farTokens = builtins::lz77Compress(far);
    EXPECT_EQ(farTokens, plainScan(far));
    for (const Lz77Token& token : farTokens) EXPECT_LE(token.offset, 4096);
}

TEST(Lz77Expand, RunsNearerThanTheirLengthRepeat) {
    EXPECT_EQ(builtins::expandTokens({literal('a'), literal('b'), run(2, 5, 'c')}), "abababac");
    EXPECT_EQ(builtins::expandTokens({literal('x'), run(1, 5, 'y')}), "xxxxxxy");
}

TEST(Lz77Expand, IgnoresBytesAfterTheLastCountedToken) {
    EXPECT_EQ(expand(compress("abab") + "extra"), "abab");
}

std::string stream(std::uint64_t count, const std::vector<Lz77Token>& tokens) {
    std::string s = builtins::writeTokens(tokens);
    for (std::size_t k = 0; k < 8; ++k) s[k] = static_cast<char>(count >> (8 * k));
    return s;
}

class Lz77Malformed : public ::testing::TestWithParam<std::string> {};

TEST_P(Lz77Malformed, IsRejected) {
    try {
        expand(GetParam());
        FAIL() << "no error";
    } catch (const values::ZorvError& e) {
        EXPECT_STREQ(e.what(), "invalid LZ77 stream");
    }
}

std::vector<Lz77Token> manyRuns() {
    std::vector<Lz77Token> tokens = {literal('a')};
    for (int k = 0; k < 230; ++k) tokens.push_back(run(1, 18, 'a'));
    return tokens;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lz77Malformed,
    ::testing::Values(
        // Shorter than its count says, down to no count at all.
        ""s, "\0\0\0\0\0\0\0"s, stream(1, {}), stream(2, {literal('a')}),
        stream(1, {literal('a')}).substr(0, 16), stream(~0ULL, {literal('a')}),
        stream(1ULL << 61, {literal('a')}),
        // Runs reaching before the output, or not reaching back at all.
        stream(1, {run(1, 1, 'a')}), stream(2, {literal('a'), run(2, 1, 'b')}),
        stream(2, {literal('a'), run(0, 3, 'b')}),
        // Negative fields and fields beyond the format's limits.
        stream(1, {run(-1, 0, 'a')}), stream(2, {literal('a'), run(1, -1, 'b')}),
        stream(2, {literal('a'), run(1, 19, 'b')}),
        stream(2, {literal('a'), run(-2147483647 - 1, 5, 'b')}), [] {
            std::vector<Lz77Token> tokens = manyRuns();
            tokens.push_back(run(4097, 1, 'b'));
            return stream(tokens.size(), tokens);
        }()));

TEST(Lz77Expand, DamagedStreamsExpandOrFailCleanly) {
    const std::string good = compress("abracadabra, abracadabra: cadabra!");
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::string damaged = good;
        for (int k = 0; k <= round % 3; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        if (round % 7 == 0) damaged.resize(random() % damaged.size());
        try {
            const std::vector<Lz77Token> tokens = builtins::readTokens(damaged);
            const std::string out = builtins::expandTokens(tokens);
            std::size_t size = 0;
            for (const Lz77Token& token : tokens) size += token.length + 1;
            EXPECT_EQ(out.size(), size);
        } catch (const values::ZorvError& e) {
            EXPECT_STREQ(e.what(), "invalid LZ77 stream");
        }
    }
}

TEST(Lz77Expand, AcceptsTheLargestFieldsThatFit) {
    std::vector<Lz77Token> tokens = manyRuns();
    tokens.push_back(run(4096, 18, 'b'));
    const std::string out = expand(stream(tokens.size(), tokens));
    EXPECT_EQ(out, std::string(1 + 230 * 19 + 18, 'a') + "b");
}

}  // namespace
