#include "exec/block_plan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace exec {
namespace {

struct Keyword {
    std::string_view name;
    KeywordHandler run;
};

constexpr std::array<Keyword, 13> kKeywords = {{
    {"compare", runCompare},
    {"each", runEach},
    {"until", runUntil},
    {"end", runEnd},
    {"add", runAdd},
    {"remove", runRemove},
    {"list", runList},
    {"where", runWhere},
    {"index", runIndex},
    {"exec", runExec},
    {"also", runAlso},
    {"class", runClass},
    {"delete", runDelete},
}};

}  // namespace

KeywordHandler findKeyword(std::string_view token) {
    for (const Keyword& k : kKeywords)
        if (k.name == token) return k.run;
    return nullptr;
}

std::vector<std::string_view> keywordNames() {
    std::vector<std::string_view> names;
    for (const Keyword& k : kKeywords) names.push_back(k.name);
    return names;
}

namespace {

// The line feeds inside the tokens of one statement: a block, group or string that spans
// lines keeps them, so the next statement starts that many lines further down.
int innerLineFeeds(const parse::TokenLine& line) {
    int count = 0;
    for (const std::string& token : line)
        count += static_cast<int>(std::count(token.begin(), token.end(), '\n'));
    return count;
}

values::Shared<const BlockPlan> makePlan(const parse::SharedLines& lines, std::size_t& textBytes) {
    auto plan = values::makeShared<BlockPlan>();
    plan->lines = lines;
    int offset = 0;
    for (const parse::TokenLine& line : *lines) {
        PlannedStatement statement;
        statement.lineOffset = offset;
        offset += 1 + innerLineFeeds(line);
        for (const std::string& token : line) {
            textBytes += token.size();
            if (!token.empty()) statement.tokens.push_back(&token);
        }
        if (statement.tokens.empty()) continue;
        statement.keyword = findKeyword(*statement.tokens[0]);
        if (!statement.keyword && statement.tokens.size() >= 2)
            statement.compound = eval::compoundOperator(*statement.tokens[1]);
        const char targetStart = statement.tokens[0]->front();
        statement.compoundOnName = statement.compound != eval::Operator::None &&
                                   statement.tokens.size() >= 3 && targetStart != '[' &&
                                   targetStart != '(';
        plan->statements.push_back(std::move(statement));
    }
    return plan;
}

// Plans kept, found by the address of their lines; a slot keeps its lines alive, so the
// address names those lines alone while the slot holds them.
constexpr std::size_t kSlots = 1024;
// Blocks with more text than this are planned on each run (they are seldom run again, and a
// slot must not keep much memory alive).
constexpr std::size_t kMaxKeptText = 64u << 10;

struct Slot {
    parse::SharedLines lines;
    values::Shared<const BlockPlan> plan;
};

}  // namespace

values::Shared<const BlockPlan> blockPlan(const parse::SharedLines& lines) {
    static Slot slots[kSlots];
    auto address = reinterpret_cast<std::uintptr_t>(lines.get());
    Slot& slot = slots[((address >> 4) ^ (address >> 14)) % kSlots];
    if (slot.lines == lines) return slot.plan;
    std::size_t textBytes = 0;
    values::Shared<const BlockPlan> plan = makePlan(lines, textBytes);
    if (textBytes <= kMaxKeptText) {
        slot.lines = lines;
        slot.plan = plan;
    }
    return plan;
}

}  // namespace exec
