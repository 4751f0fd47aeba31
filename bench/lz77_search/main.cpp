// Times the LZ77 token search of _lz77compress against the plain scan of every window position
// (built with -O2) on a few kinds of input, checks that both give the same tokens, and prints
// per input the median time of each and the speed-up.
// Usage: lz77_search [BYTES] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "builtins/lz77.h"
#include "plain_scan.h"

namespace {

using Tokens = std::vector<builtins::Lz77Token>;

// The text of the lz77 workload: its words, picked by the same generator.
std::string words(std::size_t bytes) {
    static const char* const kWords[] = {
        "the ",  "quick ", "brown ", "fox ",     "jumps ", "over ",  "a ",      "lazy ",
        "dog, ", "while ", "seven ", "wizards ", "hex ",   "every ", "jovial ", "sphinx. "};
    std::string text;
    std::int64_t x = 1;
    while (text.size() < bytes) {
        const std::int64_t y = x * 75 + 74;
        x = y - (y / 65537) * 65537;
        text += kWords[x - (x / 16) * 16];
    }
    text.resize(bytes);
    return text;
}

std::string randomBytes(std::size_t bytes) {
    std::mt19937 generator(12345);
    std::string text(bytes, '\0');
    for (char& c : text) c = static_cast<char>(generator() & 0xff);
    return text;
}

// Decimal numbers counted up, one per line: short repeats at every distance.
std::string counting(std::size_t bytes) {
    std::string text;
    for (unsigned i = 0; text.size() < bytes; ++i) text += std::to_string(i) + "\n";
    text.resize(bytes);
    return text;
}

// The longest run at every candidate: the plain scan's slowest case.
std::string oneByte(std::size_t bytes) {
    return std::string(bytes, 'a');
}

// The median wall time of `runs` calls, in seconds; `tokens` gets the result of the last.
double medianSeconds(int runs, const std::function<Tokens()>& search, Tokens& tokens) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        tokens = search();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        times.push_back(taken.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t bytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1u << 19;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    struct Input {
        const char* name;
        std::string text;
    };
    const Input inputs[] = {{"words", words(bytes)},
                            {"counting", counting(bytes)},
                            {"random", randomBytes(bytes)},
                            {"one byte", oneByte(bytes)}};
    std::printf("LZ77 token search, median of %d run(s), %zu bytes each\n", runs, bytes);
    std::printf("%-10s %10s %14s %12s %10s\n", "input", "tokens", "plain scan s", "indexed s",
                "speed-up");
    bool same = true;
    for (const Input& input : inputs) {
        Tokens plain;
        Tokens indexed;
        const double plainTime = medianSeconds(
            runs, [&] { return lz77bench::plainScan(input.text); }, plain);
        const double indexedTime = medianSeconds(
            runs, [&] { return builtins::lz77Compress(input.text); }, indexed);
        if (plain != indexed) {
            std::printf("%-10s the two searches give different tokens\n", input.name);
            same = false;
            continue;
        }
        std::printf("%-10s %10zu %14.4f %12.4f %9.1fx\n", input.name, indexed.size(), plainTime,
                    indexedTime, plainTime / indexedTime);
    }
    return same ? 0 : 1;
}
