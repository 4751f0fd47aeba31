// The in-place arithmetic and appending of compound assignments: whenever it acts, the target ends exactly as
// the operator's fresh Value would be (every field compared), and it leaves alone what it
// cannot do that way.
#include "eval/operators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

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
    intKind.kind = values::kinds::Int;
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
    EXPECT_EQ(twice.text, "abab");
}

}  // namespace
