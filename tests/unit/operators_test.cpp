// The operators' shortcuts. The in-place arithmetic and appending of compound assignments:
// whenever it acts, the target ends exactly as the operator's fresh Value would be (every field
// compared), and it leaves alone what it cannot do that way. The ordering of two integers: it
// gives what their float forms give.
#include "eval/operators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "same_fields.h"
#include "values/convert.h"
#include "values/value.h"

namespace {

using testing_support::expectSameFields;
using values::Value;

TEST(ApplyOperatorInPlace, MatchesTheFreshValueOrDoesNothing) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    Value named = values::makeInteger(5);
    named.mutableArgNames() = {"a"};
    Value floating = values::makeInteger(5);
    floating.setFloatValue(1.5L);
    Value counted = values::makeString("ab");
    counted.intValue = 4;
    Value intKind = values::makeInteger(3);
    intKind.setKind(values::kinds::Int);
    struct Case {
        const char* what;
        Value target;
        Value right;
        const char* op;
        bool inPlace;
    };
    const Case table[] = {
        {"add", values::makeInteger(2), values::makeInteger(40), "+", true},
        {"subtract", values::makeInteger(2), values::makeInteger(40), "-", true},
        {"multiply", values::makeInteger(-6), values::makeInteger(7), "*", true},
        {"add wraps", values::makeInteger(kMax), values::makeInteger(1), "+", true},
        {"append", values::makeString("ab"), values::makeString("cd"), "+", true},
        {"append nothing", values::makeString(""), values::makeString(""), "+", true},
        {"string plus integer", values::makeString("1"), values::makeInteger(2), "+", false},
        {"string target with an integer payload", counted, values::makeString("c"), "+", false},
        {"string minus string", values::makeString("5"), values::makeString("2"), "-", false},
        {"divide", values::makeInteger(8), values::makeInteger(2), "/", false},
        {"compare", values::makeInteger(8), values::makeInteger(2), "<", false},
        {"float right", values::makeInteger(2), values::makeFloat(0.5L), "+", false},
        {"string right", values::makeInteger(2), values::makeString("3"), "+", false},
        {"int kind right", values::makeInteger(2), intKind, "*", false},
        {"string target", values::makeString("12"), values::makeInteger(1), "+", false},
        {"target with argument names", named, values::makeInteger(1), "+", false},
        {"target with a float payload", floating, values::makeInteger(1), "-", false},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        Value expected = eval::applyOperator(row.target, row.right, row.op);
        Value target = row.target;
        EXPECT_EQ(eval::applyOperatorInPlace(target, row.right, row.op), row.inPlace);
        expectSameFields(target, row.inPlace ? expected : row.target);
    }
    Value twice = values::makeString("ab");
    EXPECT_TRUE(eval::applyOperatorInPlace(twice, twice, "+"));
    EXPECT_EQ(twice.text(), "abab");
}

// Integers are ordered as integers; the result must be the one their float forms give, at the
// ends of the range too, and the same with a float on one side.
TEST(ApplyOperator, OrdersIntegersAsTheirFloatFormsDo) {
    const std::int64_t ints[] = {std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::min() + 1,
                                 -1, 0, 1,
                                 std::numeric_limits<std::int64_t>::max() - 1,
                                 std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t a : ints) {
        for (std::int64_t b : ints) {
            const long double fa = static_cast<long double>(a), fb = static_cast<long double>(b);
            const std::pair<const char*, bool> cases[] = {
                {"<", fa < fb}, {"<=", fa <= fb}, {">", fa > fb}, {">=", fa >= fb}};
            for (const auto& [op, expected] : cases) {
                const values::Value ints = eval::applyOperator(values::makeInteger(a),
                                                               values::makeInteger(b), op);
                const values::Value mixed =
                    eval::applyOperator(values::makeInteger(a), values::makeFloat(fb), op);
                EXPECT_EQ(ints.intValue, expected ? 1 : 0) << a << ' ' << op << ' ' << b;
                EXPECT_EQ(mixed.intValue, expected ? 1 : 0) << a << ' ' << op << ' ' << b;
            }
        }
    }
}

}  // namespace
