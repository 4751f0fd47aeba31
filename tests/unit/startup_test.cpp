// The start-up's memory budget: the sizes ZORV_MEMORY_LIMIT accepts and the default.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "startup/memory_limit.h"

namespace {

TEST(MemoryBudget, ReadsSizesWithBinaryUnits) {
    // The units are powers of 1024. 16777216T is 2^24 times 2^40, which is 2^64 and no longer fits
    // 64 bits, while one unit less does. Without a unit, 2^64 - 2 is the largest number taken.
    // Only "off" in small letters lifts the limit, and blanks, signs, fractions and longer units
    // are refused.
    const std::pair<std::string_view, std::optional<unsigned long long>> table[] = {
        {"0", 0},
        {"1048576", 1048576},
        {"512k", 512ULL << 10},
        {"512K", 512ULL << 10},
        {"256M", 256ULL << 20},
        {"4g", 4ULL << 30},
        {"2T", 2ULL << 40},
        {"off", startup::kNoMemoryLimit},
        {"18446744073709551614", 18446744073709551614ULL},
        {"18446744073709551615", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"16777216T", std::nullopt},
        {"16777215T", 16777215ULL << 40},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"1.5G", std::nullopt},
        {"-1", std::nullopt},
        {" 1G", std::nullopt},
        {"1G ", std::nullopt},
        {"1GB", std::nullopt},
        {"1 G", std::nullopt},
        {"OFF", std::nullopt},
        {"lots", std::nullopt},
    };
    for (const auto& [text, budget] : table)
        EXPECT_EQ(startup::parseMemoryBudget(text), budget) << text;
}

TEST(MemoryBudget, DefaultIsThreeQuartersOfThePhysicalMemory) {
    // Reads a key and its number and skips the rest of the line, until the wanted key is found
    // with its number still in kib.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    while (meminfo >> key >> kib && key != "MemTotal:") meminfo.ignore(1 << 10, '\n');
    ASSERT_EQ(key, "MemTotal:");
    // The file counts in units of 1024 bytes and the budget in bytes, so a machine with 16 GiB
    // should get about 12 GiB.
    const double fraction = static_cast<double>(startup::defaultMemoryBudget()) / (kib * 1024.0);
    EXPECT_NEAR(fraction, 0.75, 0.01);
}

}  // namespace
