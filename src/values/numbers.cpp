/*
 * Turns text into numbers and numbers into text. Both parsers skip leading white space, take the
 * longest valid prefix and ignore the rest; a text without a number, or with one out of range,
 * ends in notConverted, which throws with the text quoted. Both float writers go through
 * formatLongDouble.
 */
#include "values/numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "values/errors.h"

namespace values {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// snprintf returns the length the whole text needs even when it was cut. At 64 or more, which
// "%Lf" reaches for large values, the text is formatted again with room for the closing null,
// which resize then drops.
std::string formatLongDouble(const char* format, long double f) {
    char small[64];
    int n = std::snprintf(small, sizeof small, format, f);
    if (n < static_cast<int>(sizeof small)) return std::string(small, n);
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, f);
    big.resize(n);
    return big;
}

// The longest excerpt of a text a conversion error shows.
constexpr std::size_t kShownTextLength = 40;

// The text in quotes as an error shows it: line ends and tabs escaped, a long text cut.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShownTextLength; ++i) {
        switch (text[i]) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += text[i];
        }
    }
    if (text.size() > kShownTextLength) out += "...";
    return out + "\"";
}

[[noreturn]] void notConverted(const char* message, const std::string& text, const char* what) {
    throw ZorvError(message, quoted(text) + what);
}

}  // namespace

// A lone "-" is no literal. The range is not checked: "99999999999" passes here, and parseInteger
// refuses it.
bool isIntegerLiteral(std::string_view token) {
    if (!token.empty() && token.front() == '-') token.remove_prefix(1);
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}

std::int64_t parseInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    // Only a negative number may reach the limit: "-2147483648" is read, "2147483648" is out of
    // range.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    bool tooLarge = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the limit no more digits are added, so a long run cannot overflow the 64-bit
        // magnitude.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (text[i] - '0');
            if (magnitude > kLimit) tooLarge = true;
        }
    }
    if (i == digitsStart) notConverted("stoi", text, " is not an integer");
    if (tooLarge || (!negative && magnitude == kLimit))
        notConverted("stoi", text, " is out of the integer range");
    return negative ? -magnitude : magnitude;
}

long double parseFloat(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtold does not clear errno on success, so an older ERANGE would be taken for this call's.
    errno = 0;
    long double result = std::strtold(start, &end);
    if (end == start) notConverted("stold", text, " is not a number");
    if (errno == ERANGE) notConverted("stold", text, " is out of the float range");
    return result;
}

std::string integerText(std::int64_t i) { return std::to_string(i); }

std::string floatText(long double f) { return formatLongDouble("%.20Lg", f); }

std::string fixedFloatText(long double f) { return formatLongDouble("%Lf", f); }

std::string repeatText(const std::string& t, std::int32_t n) {
    // A negative n must end here, since the casts to unsigned below would make it a huge count.
    if (n <= 0 || t.empty()) return {};
    checkTextSize(static_cast<unsigned long long>(t.size()) * static_cast<unsigned long long>(n));
    std::string out;
    out.reserve(t.size() * static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) out += t;
    return out;
}

}  // namespace values
