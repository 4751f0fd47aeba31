// expectSameFields: a check shared by the tests of Values, comparing every field.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "values/value.h"

namespace testing_support {

// Every field of a and b holds the same contents, and the references are the very same.
inline void expectSameFields(const values::Value& a, const values::Value& b) {
    EXPECT_EQ(a.kind(), b.kind());
    EXPECT_EQ(a.hasSelf(), b.hasSelf());
    EXPECT_EQ(a.self().get(), b.self().get());
    EXPECT_EQ(a.bytes(), b.bytes());
    EXPECT_EQ(a.text(), b.text());
    EXPECT_EQ(a.argNames(), b.argNames());
    EXPECT_EQ(a.intValue, b.intValue);
    EXPECT_TRUE(a.floatValue() == b.floatValue() ||
                (std::isnan(a.floatValue()) && std::isnan(b.floatValue())));
    ASSERT_EQ(a.elements().size(), b.elements().size());
    for (std::size_t i = 0; i < a.elements().size(); ++i)
        EXPECT_EQ(a.elements()[i], b.elements()[i]);
    ASSERT_EQ(a.attributes().size(), b.attributes().size());
    a.attributes().forEach([&](const std::string& name, const values::ValueRef& ref) {
        const values::ValueRef* other = b.attributes().findRef(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_EQ(*other, ref) << name;
    });
    EXPECT_EQ(a.native(), b.native());
    EXPECT_EQ(a.nativeArguments(), b.nativeArguments());
}

}  // namespace testing_support
