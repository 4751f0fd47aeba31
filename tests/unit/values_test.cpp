// The Value record: defaults, member-wise copying with shared references, the split cache
// record, normalize, reset, the plain-value checks and isNumber.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "same_fields.h"
#include "values/convert.h"
#include "values/text_form.h"
#include "values/value.h"

namespace {

using testing_support::expectSameFields;
using values::Value;
using values::ValueRef;

Value dummyNative(values::Scope&) {
    return Value();
}

const std::vector<std::string> kAllKinds = {"unspecified", "string", "integer", "float",
                                            "list",        "func",   "cfunc",   "bytes",
                                            "scaffold",    "int",    ""};

// A Value of the given kind carrying every payload at once, as conversions can leave it.
Value everyPayload(const std::string& kind) {
    Value v;
    v.kind = kind;
    v.setHasSelf(true);
    v.mutableSelf() = values::makeRef(values::makeString("owner"));
    v.mutableBytes() = "\x01\x02";
    v.text = "text";
    v.mutableArgNames() = {"a", "b"};
    v.intValue = 7;
    v.setFloatValue(2.5L);
    v.mutableElements().push_back(values::makeRef(values::makeInteger(1)));
    v.mutableAttributes().bind("m", values::makeRef(values::makeInteger(2)));
    v.setNative(dummyNative);
    v.setCacheOwner(values::makeShared<values::SplitCacheRecord>());
    v.cacheOwner()->cacheText = "x = 1";
    v.cacheOwner()->cacheLines =
        values::makeShared<const parse::LineList>(parse::LineList{{"x", "=", "1"}});
    return v;
}

TEST(Value, StartsUnspecifiedAndEmpty) {
    Value v;
    EXPECT_EQ(v.kind, "unspecified");
    EXPECT_FALSE(v.hasSelf());
    EXPECT_EQ(v.self().get(), nullptr);
    EXPECT_TRUE(v.bytes().empty());
    EXPECT_TRUE(v.text.empty());
    EXPECT_TRUE(v.argNames().empty());
    EXPECT_EQ(v.intValue, 0);
    EXPECT_EQ(v.floatValue(), 0.0L);
    EXPECT_TRUE(v.elements().empty());
    EXPECT_TRUE(v.attributes().empty());
    EXPECT_EQ(v.native(), nullptr);
    EXPECT_FALSE(values::isNumber(v));
    EXPECT_EQ(values::toText(v), "");
    EXPECT_TRUE(values::isNormal(v));
}

TEST(Value, CopyAndAssignTakeEveryFieldAndShareTheReferences) {
    const Value source = everyPayload("list");

    Value copied(source);
    expectSameFields(copied, source);

    Value assigned = values::makeInteger(99);
    assigned = source;
    expectSameFields(assigned, source);

    Value self = everyPayload("scaffold");
    const Value before = self;
    Value& alias = self;
    self = alias;
    expectSameFields(self, before);
}

TEST(Value, CopiesShareElementAndAttributeValuesButNotTheirLists) {
    Value source = values::makeScaffold();
    source.mutableElements().push_back(values::makeRef(values::makeInteger(1)));
    source.mutableAttributes().bind("a", values::makeRef(values::makeInteger(2)));

    Value copy = source;
    *copy.elements()[0] = values::makeString("through the copy");
    *copy.attributes().find("a") = values::makeString("also");
    EXPECT_EQ(values::toText(*source.elements()[0]), "through the copy");
    EXPECT_EQ(values::toText(*source.attributes().find("a")), "also");

    copy.mutableElements().push_back(values::makeRef(values::makeInteger(3)));
    copy.mutableAttributes().bind("b", values::makeRef(values::makeInteger(4)));
    copy.mutableAttributes().bind("a", values::makeRef(values::makeInteger(5)));
    EXPECT_EQ(source.elements().size(), 1u);
    EXPECT_FALSE(source.attributes().contains("b"));
    EXPECT_EQ(values::toText(*source.attributes().find("a")), "also");
}

TEST(Value, CopiesShareTheSplitCacheRecordOfTheirSource) {
    Value original = values::makeScaffold();
    ASSERT_NE(original.cacheOwner(), nullptr);
    Value copy = original;
    Value assigned;
    assigned = copy;
    EXPECT_EQ(copy.cacheOwner(), original.cacheOwner());
    EXPECT_EQ(assigned.cacheOwner(), original.cacheOwner());

    assigned.cacheOwner()->cacheText = "filled through a copy of a copy";
    EXPECT_EQ(original.cacheOwner()->cacheText, "filled through a copy of a copy");

    EXPECT_NE(values::makeScaffold().cacheOwner(), original.cacheOwner());
}

TEST(Value, DestroyingACopyLeavesTheSharedValuesAlone) {
    ValueRef element = values::makeRef(values::makeInteger(5));
    {
        Value holder = values::makeList();
        holder.mutableElements().push_back(element);
        holder.mutableSelf() = element;
    }
    EXPECT_EQ(element.use_count(), 1);
    EXPECT_EQ(element->intValue, 5);
}

struct KeptPayloads {
    const char* kind;
    bool bytes, text, intValue, floatValue, elements, attributes;
};

TEST(Value, NormalizeEmptiesEveryPayloadTheKindDoesNotUse) {
    const KeptPayloads table[] = {
        {"unspecified", false, false, false, false, false, false},
        {"string", false, true, false, false, false, false},
        {"integer", false, false, true, false, false, false},
        {"float", false, false, false, true, false, false},
        {"list", false, false, false, false, true, false},
        {"func", false, true, false, false, false, false},
        {"cfunc", false, false, false, false, false, false},
        {"bytes", true, false, false, false, false, false},
        {"scaffold", false, false, false, false, false, true},
        {"int", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
        {"Integer", false, false, false, false, false, false},
    };
    for (const KeptPayloads& row : table) {
        SCOPED_TRACE(row.kind);
        const Value before = everyPayload(row.kind);
        Value v = before;
        EXPECT_FALSE(values::isNormal(v));
        values::normalize(v);
        EXPECT_TRUE(values::isNormal(v));

        EXPECT_EQ(v.bytes(), row.bytes ? before.bytes() : "");
        EXPECT_EQ(v.text, row.text ? before.text : "");
        EXPECT_EQ(v.intValue, row.intValue ? before.intValue : 0);
        EXPECT_EQ(v.floatValue(), row.floatValue ? before.floatValue() : 0.0L);
        EXPECT_EQ(v.elements().size(), row.elements ? 1u : 0u);
        EXPECT_EQ(v.attributes().size(), row.attributes ? 1u : 0u);

        EXPECT_EQ(v.kind, before.kind);
        EXPECT_EQ(v.argNames(), before.argNames());
        EXPECT_EQ(v.native(), before.native());
        EXPECT_TRUE(v.hasSelf());
        EXPECT_EQ(v.self().get(), before.self().get());
        EXPECT_EQ(v.cacheOwner(), before.cacheOwner());
        EXPECT_EQ(v.cacheOwner()->cacheText, "x = 1");
        // The released references leave the shared Values as they were.
        EXPECT_EQ(before.elements()[0]->intValue, 1);
        EXPECT_EQ(before.attributes().find("m")->intValue, 2);
    }
}

// isNormal must agree with normalize bit for bit: a float payload of -0 on another kind is
// turned into +0 by normalize, and a later conversion to "float" would show the difference.
TEST(Value, IsNormalExactlyWhenNormalizeChangesNothing) {
    struct Case {
        const char* kind;
        long double floatValue;
        bool normal;
    };
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const Case table[] = {
        {"bytes", 0.0L, true},   {"bytes", -0.0L, false}, {"int", -0.0L, false},
        {"list", nan, false},    {"float", -0.0L, true},  {"float", nan, true},
        {"func", 1e-30L, false},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(std::string(row.kind) + " " +
                     std::to_string(static_cast<double>(row.floatValue)));
        Value v;
        v.kind = row.kind;
        v.setFloatValue(row.floatValue);
        EXPECT_EQ(values::isNormal(v), row.normal);
        values::normalize(v);
        EXPECT_TRUE(values::isNormal(v));
        if (v.kind != "float") {
            EXPECT_FALSE(std::signbit(v.floatValue()));
            EXPECT_EQ(values::toFloat(v), 0.0L);
        }
    }
}

TEST(Value, OnlyValuesNeedingNormalizeAreRecorded) {
    values::WrittenValues written;
    values::WrittenValues* previous = values::setWrittenValues(&written);

    ValueRef normal = values::makeRef(values::makeInteger(3));
    values::noteWritten(normal);
    EXPECT_TRUE(written.empty());

    Value negativeZero;
    negativeZero.kind = "bytes";
    negativeZero.setFloatValue(-0.0L);
    ValueRef ref = values::makeRef(negativeZero);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].lock(), ref);

    values::normalize(*ref);
    values::noteWritten(ref);
    EXPECT_EQ(written.size(), 1u);

    values::setWrittenValues(nullptr);
    values::makeRef(everyPayload("string"));
    EXPECT_EQ(written.size(), 1u);
    values::setWrittenValues(previous);
}

TEST(Value, ResetEmptiesEverythingButKeepsTheCacheRecord) {
    for (const std::string& kind : kAllKinds) {
        SCOPED_TRACE(kind);
        Value v = everyPayload(kind);
        ValueRef self = v.self().get();
        auto record = v.cacheOwner();
        values::reset(v);
        EXPECT_EQ(v.kind, "");
        EXPECT_FALSE(v.hasSelf());
        EXPECT_EQ(v.self().get(), nullptr);
        EXPECT_TRUE(v.bytes().empty());
        EXPECT_TRUE(v.text.empty());
        EXPECT_TRUE(v.argNames().empty());
        EXPECT_EQ(v.intValue, 0);
        EXPECT_EQ(v.floatValue(), 0.0L);
        EXPECT_TRUE(v.elements().empty());
        EXPECT_TRUE(v.attributes().empty());
        EXPECT_EQ(v.native(), nullptr);
        EXPECT_EQ(v.cacheOwner(), record);
        EXPECT_TRUE(v.cacheOwner()->cacheText.empty());
        EXPECT_EQ(v.cacheOwner()->cacheLines, nullptr);
        EXPECT_EQ(values::toText(v), "");
        EXPECT_TRUE(values::isNormal(v));
        EXPECT_EQ(values::toText(*self), "owner");
    }
}

TEST(Value, ResetOfAListElementIsSeenThroughTheList) {
    Value list = values::makeList();
    ValueRef element = values::makeRef(values::makeString("gone"));
    list.mutableElements().push_back(element);
    const Value copyOfList = list;
    values::reset(*element);
    EXPECT_EQ(copyOfList.elements()[0]->kind, "");
    EXPECT_EQ(values::toText(copyOfList), "[]");
    EXPECT_EQ(values::bracketForm(list.elements()), "[]");
}

// A field written back to its default leaves an empty record behind, which must not count.
TEST(Value, PlainIntegerAndStringAreWhatTheMakersMake) {
    struct Case {
        const char* what;
        void (*change)(Value&);
        bool plainInteger, plainString;
    };
    const Case table[] = {
        {"as made", [](Value&) {}, true, true},
        {"float set and cleared",
         [](Value& v) {
             v.setFloatValue(2.5L);
             v.setFloatValue(0.0L);
         },
         true, true},
        {"empty lists written",
         [](Value& v) {
             v.mutableElements().clear();
             v.mutableAttributes().clear();
             v.mutableBytes().clear();
         },
         true, true},
        {"element added, then normalized away",
         [](Value& v) {
             v.mutableElements().push_back(values::makeRef(values::makeInteger(1)));
             values::normalize(v);
         },
         true, true},
        {"float -0", [](Value& v) { v.setFloatValue(-0.0L); }, false, false},
        {"bytes", [](Value& v) { v.mutableBytes() = "b"; }, false, false},
        {"argument name", [](Value& v) { v.mutableArgNames() = {"a"}; }, false, false},
        {"has self", [](Value& v) { v.setHasSelf(true); }, false, false},
        {"self", [](Value& v) { v.mutableSelf() = values::makeRef(values::makeInteger(1)); }, false,
         false},
        {"native", [](Value& v) { v.setNative(dummyNative); }, false, false},
        {"cache record",
         [](Value& v) { v.setCacheOwner(values::makeShared<values::SplitCacheRecord>()); }, false,
         false},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        Value integer = values::makeInteger(4);
        Value string = values::makeString("s");
        row.change(integer);
        row.change(string);
        EXPECT_EQ(values::isPlainInteger(integer), row.plainInteger);
        EXPECT_EQ(values::isPlainString(string), row.plainString);
        EXPECT_EQ(values::isPlainInteger(Value(integer)), row.plainInteger);
        EXPECT_FALSE(values::isPlainString(integer));
        EXPECT_FALSE(values::isPlainInteger(string));
    }
    Value textOnInteger = values::makeInteger(4);
    textOnInteger.text = "4";
    EXPECT_FALSE(values::isPlainInteger(textOnInteger));
    Value integerOnString = values::makeString("s");
    integerOnString.intValue = 1;
    EXPECT_FALSE(values::isPlainString(integerOnString));
}

TEST(Value, IsNumberOnlyForIntegerAndFloat) {
    for (const std::string& kind : kAllKinds) {
        Value v = everyPayload(kind);
        EXPECT_EQ(values::isNumber(v), kind == "integer" || kind == "float") << kind;
    }
    Value upper;
    upper.kind = "Integer";
    EXPECT_FALSE(values::isNumber(upper));
}

}  // namespace
