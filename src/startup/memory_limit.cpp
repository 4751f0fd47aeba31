/*
 * Settles how many bytes a run may use and imposes that on the process. memoryBudget takes the
 * environment's figure, or else a share of physical memory, and lowers it to a limit already in
 * force; limitMemory applies the result as the soft RLIMIT_DATA. The sentinel kNoMemoryLimit is
 * the largest 64-bit value, so it passes through the same comparisons as real sizes. Bad settings
 * and failed limit calls end in a ZorvError.
 */
#include "startup/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "values/errors.h"

namespace startup {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Returns 0 for a character that is no unit, which is how parseMemoryBudget tells a suffix from a
// final digit.
unsigned long long unitBytes(char unit) {
    switch (unit) {
        case 'k':
        case 'K':
            return 1ULL << 10;
        case 'm':
        case 'M':
            return 1ULL << 20;
        case 'g':
        case 'G':
            return 1ULL << 30;
        case 't':
        case 'T':
            return 1ULL << 40;
        default:
            return 0;
    }
}

// Reads errno, so it must be called directly after the system call that failed.
[[noreturn]] void cannotLimit() {
    throw values::ZorvError(std::string("cannot limit memory: ") + std::strerror(errno));
}

unsigned long long budgetFromEnvironment() {
    const char* text = std::getenv(kMemoryLimitVariable);
    if (text == nullptr || *text == '\0') return defaultMemoryBudget();
    std::optional<unsigned long long> budget = parseMemoryBudget(text);
    if (!budget) {
        throw values::ZorvError(std::string(kMemoryLimitVariable) +
                                " must be a size such as 512M or 4G, or off: '" + text + "'");
    }
    if (*budget < kMinimumMemoryBudget) {
        throw values::ZorvError(std::string(kMemoryLimitVariable) + " must be at least " +
                                std::to_string(kMinimumMemoryBudget >> 20) + "M: '" + text + "'");
    }
    return *budget;
}

}  // namespace

std::optional<unsigned long long> parseMemoryBudget(std::string_view text) {
    if (text == "off") return kNoMemoryLimit;
    unsigned long long scale = 1;
    if (!text.empty() && unitBytes(text.back()) != 0) {
        scale = unitBytes(text.back());
        text.remove_suffix(1);
    }
    // Reached by an empty text and by a unit alone, such as "M".
    if (text.empty()) return std::nullopt;
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        unsigned long long digit = static_cast<unsigned long long>(c - '0');
        // Tested before multiplying, since unsigned overflow would wrap silently. The top value is
        // kept out as well, so no typed number can pass for kNoMemoryLimit: 18446744073709551614
        // is read, one more is refused.
        if (value > (kNoMemoryLimit - 1 - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value > (kNoMemoryLimit - 1) / scale) return std::nullopt;
    // "512M" gives 512 * 1048576 = 536870912.
    return value * scale;
}

unsigned long long defaultMemoryBudget() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return kNoMemoryLimit;
    // Whole quarters of the page count: 4194304 pages of 4096 bytes (16 GiB) give 3145728 pages,
    // 12 GiB.
    return static_cast<unsigned long long>(pages) / 4 * 3 *
           static_cast<unsigned long long>(pageSize);
}

unsigned long long memoryBudget() {
    unsigned long long budget = budgetFromEnvironment();
    for (int resource : {RLIMIT_DATA, RLIMIT_AS}) {
        rlimit current;
        if (::getrlimit(resource, &current) != 0) cannotLimit();
        if (current.rlim_cur != RLIM_INFINITY && current.rlim_cur < budget)
            budget = current.rlim_cur;
    }
    return budget;
}

void limitMemory(unsigned long long budget) {
    if (kSanitized || budget == kNoMemoryLimit) return;
    rlimit current;
    if (::getrlimit(RLIMIT_DATA, &current) != 0) cannotLimit();
    // Past this line the budget is below the soft limit, hence below the hard one too, so the call
    // only ever lowers the limit.
    if (current.rlim_cur != RLIM_INFINITY && current.rlim_cur <= budget) return;
    current.rlim_cur = budget;
    if (::setrlimit(RLIMIT_DATA, &current) != 0) cannotLimit();
}

}  // namespace startup
