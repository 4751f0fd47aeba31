// Kind conversion (the whole matrix, the accessors), equals across kinds, makeRange, and the
// text forms of lists and scaffolds.
#include "values/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "same_fields.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/text_form.h"
#include "values/value.h"

namespace {

using testing_support::expectSameFields;
using values::Value;
using values::ValueRef;

// Gives cfunc Values something to point to. The tests here compare or carry the pointer and do not
// call the function.
Value dummyNative(values::Scope&) {
    return Value();
}

Value str(const std::string& text) {
    return values::makeString(text);
}
Value integer(std::int64_t i) {
    return values::makeInteger(i);
}
Value flt(long double f) {
    return values::makeFloat(f);
}

// Each item gets a reference of its own, so two lists built from equal items share no elements.
// The equality tests rely on this to tell comparison by content from comparison by identity.
Value list(std::initializer_list<Value> items) {
    Value v = values::makeList();
    for (const Value& item : items) v.mutableElements().push_back(values::makeRef(item));
    return v;
}

// Sets the kind and nothing else, so every payload keeps its default. An empty kind is accepted
// too and appears in the tables as "reset".
Value ofKind(const char* kind) {
    Value v;
    v.setKind(kind);
    return v;
}

Value func(const std::string& text) {
    Value v = ofKind("func");
    v.setText(text);
    return v;
}

Value bytes(const std::string& content) {
    Value v = ofKind("bytes");
    v.mutableBytes() = content;
    return v;
}

Value cfunc() {
    Value v = ofKind("cfunc");
    v.setNative(dummyNative);
    return v;
}

// The kind `int` is not `integer`: the conversions treat it as one of the other kinds, with an
// empty text form and a float value taken from its float payload.
Value intKind(std::int64_t i) {
    Value v = ofKind("int");
    v.intValue = i;
    return v;
}

// Binds the attributes in the order given, which lets the class form test show that the output
// order does not depend on it.
Value scaffold(std::vector<std::pair<std::string, Value>> attributes) {
    Value v = values::makeScaffold();
    for (auto& [name, value] : attributes) v.mutableAttributes().bind(name, values::makeRef(value));
    return v;
}

// Returns the message of a ZorvError, or "no error" when `f` returns normally, so a missing error
// fails the comparison with a readable text. An exception of another type passes through and fails
// the test.
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const values::ZorvError& e) {
        return e.what();
    }
    return "no error";
}

// `kind` and `text` are what the result must hold, not what the source holds. The kind is a column
// because a conversion to func mostly gives a string.
struct TextCase {
    const char* what;
    Value source;
    const char* kind;
    const char* text;
};

TEST(Convert, ToStringGivesTheTextForm) {
    // Strings stand bare at the top level but quoted inside a list. A whole float prints without a
    // decimal point, and kinds with no text form give an empty string instead of an error.
    const TextCase table[] = {
        {"string", str("abc"), "string", "abc"},
        {"integer", integer(-12), "string", "-12"},
        {"float", flt(0.5L), "string", "0.5"},
        {"whole float", values::convert(integer(7), "float"), "string", "7"},
        {"func", func("{ x = 1 }"), "string", "{ x = 1 }"},
        {"list", list({integer(1), str("a")}), "string", "[1, \"a\"]"},
        {"scaffold", scaffold({{"x", integer(1)}}), "string", "C((x 1))"},
        {"bytes", bytes("ab"), "string", ""},
        {"cfunc", cfunc(), "string", ""},
        {"int", intKind(5), "string", ""},
        {"unspecified", Value(), "string", ""},
        {"reset", ofKind(""), "string", ""},
    };
    for (const TextCase& row : table) {
        SCOPED_TRACE(row.what);
        Value out = values::convert(row.source, "string");
        EXPECT_EQ(out.kind(), row.kind);
        EXPECT_EQ(out.text(), row.text);
        // `toText` must agree with the conversion for each row, so the accessor and `convert`
        // cannot drift apart.
        EXPECT_EQ(values::toText(row.source), row.text);
    }
}

TEST(Convert, ToFuncGivesAStringExceptForAFunc) {
    // This text differs from the string form on purpose of the table: floats carry six decimals
    // (0.5 gives 0.500000), list items are split by " ,", strings in a list lose their quotes, and
    // a scaffold gives an empty text. Only a func keeps the kind func.
    const TextCase table[] = {
        {"func", func("{ x }"), "func", "{ x }"},
        {"string", str("abc"), "string", "abc"},
        {"integer", integer(-12), "string", "-12"},
        {"float", flt(0.5L), "string", "0.500000"},
        {"float 1.5", flt(1.5L), "string", "1.500000"},
        {"list", list({integer(1), str("a")}), "string", "[1 ,a]"},
        {"empty list", list({}), "string", "[]"},
        {"scaffold", scaffold({{"x", integer(1)}}), "string", ""},
        {"bytes", bytes("ab"), "string", ""},
        {"cfunc", cfunc(), "string", ""},
        {"int", intKind(5), "string", ""},
        {"unspecified", Value(), "string", ""},
        {"reset", ofKind(""), "string", ""},
    };
    for (const TextCase& row : table) {
        SCOPED_TRACE(row.what);
        Value out = values::convert(row.source, "func");
        EXPECT_EQ(out.kind(), row.kind);
        EXPECT_EQ(out.text(), row.text);
    }
}

TEST(Convert, ToInteger) {
    // The number is set on a Value of kind list to show that converting other kinds changes the
    // kind and leaves `intValue` as it was, here 42.
    Value listWithNumber = list({});
    listWithNumber.intValue = 42;
    Value bytesWithNumber = bytes("x");
    bytesWithNumber.intValue = -3;
    // Strings are read from the front, skipping blanks and stopping at the first character that is
    // no digit, so "12abc" gives 12. Floats lose their fraction toward zero. An integer source
    // passes through unchanged, even at the 64-bit maximum, though strings and floats are held to
    // 32 bits.
    const std::pair<Value, std::int64_t> table[] = {
        {str("12abc"), 12},
        {str("  -7"), -7},
        {str("-2147483648"), -2147483648LL},
        {integer(std::numeric_limits<std::int64_t>::max()),
         std::numeric_limits<std::int64_t>::max()},
        {flt(2.9L), 2},
        {flt(-2.9L), -2},
        {flt(1e10L), -2147483648LL},
        // Other kinds keep the copy's own number.
        {intKind(5), 5},
        {listWithNumber, 42},
        {bytesWithNumber, -3},
        {Value(), 0},
        {func("{ 12 }"), 0},
    };
    for (const auto& [source, number] : table) {
        SCOPED_TRACE(std::string(source.kind().name()) + " " + source.text());
        Value out = values::convert(source, "integer");
        EXPECT_EQ(out.kind(), "integer");
        EXPECT_EQ(out.intValue, number);
        EXPECT_EQ(values::toInteger(source), number);
    }
    // Strings outside 32 bits fail with the same message as strings without digits. Floats differ
    // here: 1e10 gives -2147483648 without an error.
    for (const char* text : {"abc", "", "2147483648", "3000000000", "-2147483649"}) {
        EXPECT_EQ(errorOf([&] { values::convert(str(text), "integer"); }), "stoi") << text;
        EXPECT_EQ(errorOf([&] { values::toInteger(str(text)); }), "stoi") << text;
    }
}

TEST(Convert, FloatToIntegerTruncatesWithin32Bits) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // The fraction is cut before the range is judged. 2147483647.9 becomes 2147483647 and still
    // fits, while 2147483648.0 does not. Everything out of range gives -2147483648 whatever its
    // sign, and so do both infinities and NaN.
    const std::pair<long double, std::int64_t> table[] = {
        {2.9L, 2},
        {-2.9L, -2},
        {-0.5L, 0},
        {2147483647.9L, 2147483647},
        {-2147483648.9L, -2147483648LL},
        {2147483648.0L, -2147483648LL},
        {-2147483649.0L, -2147483648LL},
        {1e10L, -2147483648LL},
        {-1e10L, -2147483648LL},
        {1e4000L, -2147483648LL},
        {inf, -2147483648LL},
        {-inf, -2147483648LL},
        {std::numeric_limits<long double>::quiet_NaN(), -2147483648LL},
    };
    for (const auto& [f, i] : table)
        EXPECT_EQ(values::toInteger(flt(f)), i) << static_cast<double>(f);
}

TEST(Convert, ToFloat) {
    Value intWithFloat = intKind(5);
    // Both payloads are set, 5 as the integer and 2.5 as the float, so the expected 2.5 shows
    // which of them the conversion reads.
    intWithFloat.setFloatValue(2.5L);
    Value funcWithFloat = func("{ }");
    funcWithFloat.setFloatValue(-1.25L);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the row fails if the conversion
    // passes through double. A hexadecimal string is accepted: " 0x10" gives 16.
    const std::pair<Value, long double> table[] = {
        {str("1.5abc"), 1.5L},
        {str(" 0x10"), 16.0L},
        {integer(7), 7.0L},
        {integer(9007199254740993), 9007199254740993.0L},
        {integer(std::numeric_limits<std::int64_t>::min()), -0x1p63L},
        {flt(-0.25L), -0.25L},
        // Other kinds keep the copy's own float payload, not their integer one.
        {intKind(5), 0.0L},
        {intWithFloat, 2.5L},
        {funcWithFloat, -1.25L},
        {list({integer(3)}), 0.0L},
    };
    for (const auto& [source, number] : table) {
        SCOPED_TRACE(std::string(source.kind().name()) + " " + source.text());
        Value out = values::convert(source, "float");
        EXPECT_EQ(out.kind(), "float");
        EXPECT_EQ(out.floatValue(), number);
        EXPECT_EQ(values::toFloat(source), number);
    }
    EXPECT_EQ(values::toText(values::convert(integer(7), "float")), "7");
    // 1e5000 has valid digits but lies beyond the range of long double, and it fails with the same
    // message as a text that is no number.
    for (const char* text : {"abc", "", "1e5000"})
        EXPECT_EQ(errorOf([&] { values::convert(str(text), "float"); }), "stold") << text;
}

TEST(Convert, ToBytesIsEmptyUnlessAlreadyBytes) {
    // No content is carried over: the text "abc" does not become three bytes. The accessor agrees
    // with the conversion and also gives an empty string for these kinds.
    for (const Value& source : {str("abc"), integer(5), list({str("a")}), Value(), intKind(1)}) {
        Value out = values::convert(source, "bytes");
        EXPECT_EQ(out.kind(), "bytes") << source.kind();
        EXPECT_EQ(out.bytes(), "") << source.kind();
        EXPECT_EQ(values::toBytes(source), "") << source.kind();
    }
    // A string Value can still carry bytes in its other payload. The conversion has to clear them,
    // since changing only the kind would bring "left over" to light as the content.
    Value dirty = str("abc");
    dirty.mutableBytes() = "left over";
    EXPECT_EQ(values::convert(dirty, "bytes").bytes(), "");
    EXPECT_EQ(values::convert(bytes("\x01\xff"), "bytes").bytes(), "\x01\xff");
    EXPECT_EQ(values::toBytes(bytes("\x01\xff")), "\x01\xff");
}

TEST(Convert, TargetsThatConvertNothingGiveAnUnchangedCopy) {
    // The argument names and the self reference are filled in so that the field comparison would
    // notice a copy that dropped them.
    Value func1 = func("{ x }");
    func1.mutableArgNames() = {"a"};
    func1.setHasSelf(true);
    func1.mutableSelf() = values::makeRef(scaffold({}));
    const Value sources[] = {
        integer(5), str("x"),   list({integer(1)}),           func1,   bytes("b"),
        cfunc(),    intKind(3), scaffold({{"o", str("{}")}}), Value(), ofKind("")};
    // Asking for one of these kinds is not an error and does not even change the kind: an integer
    // converted to "list" is still an integer with the same fields.
    for (const char* target :
         {"list", "scaffold", "cfunc", "int", "unspecified", ""}) {
        for (const Value& source : sources) {
            SCOPED_TRACE(std::string(target) + " from " + std::string(source.kind().name()));
            expectSameFields(values::convert(source, target), source);
        }
    }
    // Converting to the kind a Value already has is also a plain copy. For a bytes source this
    // means its content is kept, not cleared.
    for (const Value& source : sources)
        expectSameFields(values::convert(source, source.kind()), source);
}

TEST(Convert, CarriesEveryOtherFieldAndLeavesTheSourceAlone) {
    // Every payload is filled, including those that the kind list does not use, so any field a
    // conversion loses or overwrites differs from the source.
    Value source = list({integer(1), str("a")});
    source.mutableBytes() = "b";
    source.setText("old");
    source.mutableArgNames() = {"p"};
    source.intValue = 3;
    source.setFloatValue(4.5L);
    source.mutableAttributes().bind("m", values::makeRef(integer(6)));
    source.setHasSelf(true);
    source.mutableSelf() = values::makeRef(scaffold({}));
    source.setNative(dummyNative);
    // Taken before the first conversion and compared after each one, which catches a conversion
    // that writes into storage it shares with its source.
    const Value saved = source;

    struct Case {
        const char* target;
        const char* kind;
        const char* text;  // the text the result holds
    };
    // Only the string and func targets write the text. The numeric and bytes targets leave "old"
    // in place, because a list has its own `intValue` and float payload and these are kept as they
    // are.
    for (const Case& row : {Case{"string", "string", "[1, \"a\"]"},
                            Case{"func", "string", "[1 ,a]"}, Case{"integer", "integer", "old"},
                            Case{"float", "float", "old"}, Case{"bytes", "bytes", "old"}}) {
        SCOPED_TRACE(row.target);
        Value out = values::convert(source, row.target);
        expectSameFields(source, saved);
        EXPECT_EQ(out.kind(), row.kind);
        EXPECT_EQ(out.text(), row.text);
        // The bytes payload is emptied only when bytes is the target. Each other target carries
        // "b" along.
        EXPECT_EQ(out.bytes(), std::string(row.target) == "bytes" ? "" : "b");
        // With the kind and the two converted payloads put back, every field is the source's.
        out.setKind(source.kind());
        out.setText(source.text());
        out.mutableBytes() = source.bytes();
        expectSameFields(out, source);
    }
}

TEST(Convert, ToListGivesTheOwnElements) {
    Value l = list({integer(1), integer(2)});
    // The result is a separate list holding the same element references. The checks below compare
    // references, and the element pushed onto the result must not appear in `l`.
    values::ElementList elements = values::toList(l);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], l.elements()[0]);
    EXPECT_EQ(elements[1], l.elements()[1]);
    elements.push_back(values::makeRef(integer(3)));
    EXPECT_EQ(l.elements().size(), 2u);

    EXPECT_TRUE(values::toList(integer(5)).empty());
    EXPECT_TRUE(values::toList(str("abc")).empty());
    Value dirty = str("abc");
    // `toList` returns whatever elements the Value holds and does not look at the kind, so a
    // string with one stray element gives a list of one.
    dirty.mutableElements().push_back(values::makeRef(integer(9)));
    EXPECT_EQ(values::toList(dirty).size(), 1u);
}

TEST(Equals, AcrossKinds) {
    // These two references are bound into several scaffolds below, so that the rows can tell the
    // same Value from another Value with equal content.
    ValueRef shared = values::makeRef(integer(1));
    ValueRef origin = values::makeRef(str("{ x = 1 }"));
    Value instance = values::makeScaffold();
    instance.mutableAttributes().bind("origin", origin);
    instance.mutableAttributes().bind("x", shared);
    // The copy holds the same attribute references as the instance, which is what makes the two
    // equal.
    Value copyOfInstance = instance;
    Value sameContents = values::makeScaffold();
    sameContents.mutableAttributes().bind("origin", origin);
    // The content is equal but the reference is new. That is enough to make the scaffolds unequal,
    // while lists with equal but separate elements do compare equal.
    sameContents.mutableAttributes().bind("x", values::makeRef(integer(1)));
    Value otherName = values::makeScaffold();
    otherName.mutableAttributes().bind("origin", origin);
    otherName.mutableAttributes().bind("y", shared);
    Value fewer = values::makeScaffold();
    fewer.mutableAttributes().bind("origin", origin);
    const long double nan = std::numeric_limits<long double>::quiet_NaN();

    struct Case {
        const char* what;
        Value a;
        Value b;
        bool equal;
    };
    // When one side is a number, the other is read as a float: "1abc" equals 1. Two strings are
    // compared as texts, so "1" and "1.0" differ. Other kinds compare by their text form, so two
    // bytes Values are equal whatever they hold. An `int` is read through its float payload, which
    // is 0 here, so it equals 0 and not 1.
    const Case table[] = {
        {"integer and float", integer(1), flt(1.0L), true},
        {"integer and other float", integer(2), flt(2.5L), false},
        {"string parsed as number", str("1"), integer(1), true},
        {"number string with tail", str("1abc"), integer(1), true},
        {"float string", str("0.1"), flt(values::parseFloat("0.1")), true},
        {"texts differ", str("1"), str("1.0"), false},
        {"same texts", str("a b"), str("a b"), true},
        {"nan", flt(nan), flt(nan), false},
        {"lists with the same elements", list({integer(1), str("a")}), list({integer(1), str("a")}),
         true},
        {"list and its text form", list({integer(1), str("a")}), str("[1, \"a\"]"), true},
        {"lists differ", list({integer(1)}), list({str("1")}), false},
        {"func and its text", func("{ x }"), str("{ x }"), true},
        {"unspecified and empty string", Value(), str(""), true},
        {"bytes compare as empty text", bytes("a"), bytes("b"), true},
        {"int and integer: the int's float payload", intKind(1), integer(1), false},
        {"int and zero", intKind(1), integer(0), true},
        {"instance and its copy", instance, copyOfInstance, true},
        {"two instances with equal contents", instance, sameContents, false},
        {"same Values under other names", instance, otherName, false},
        {"fewer attributes", instance, fewer, false},
        {"scaffold and its class form", instance, str(values::classForm(instance)), true},
        {"empty scaffolds", scaffold({}), scaffold({}), true},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        // Copies taken before the call, compared afterwards to show that neither operand was
        // changed by the conversions inside `equals`. Each row is also asked in both orders.
        const Value a = row.a, b = row.b;
        EXPECT_EQ(values::equals(row.a, row.b), row.equal);
        EXPECT_EQ(values::equals(row.b, row.a), row.equal);
        expectSameFields(row.a, a);
        expectSameFields(row.b, b);
    }
    // Against a number, a string that does not parse is an error and not merely unequal, on
    // whichever side it stands.
    EXPECT_EQ(errorOf([] { values::equals(str("abc"), integer(1)); }), "stold");
    EXPECT_EQ(errorOf([] { values::equals(flt(1.0L), str("")); }), "stold");
}

TEST(MakeRange, CountsUpAndHandlesTheOpenEnd) {
    struct Case {
        std::int32_t start, end;
        std::vector<std::int64_t> items;
    };
    // The end is excluded, and a start at or past the end gives an empty list. An end of -1 is
    // special: the list first takes the start and -1, then counts up as usual. So -3 : -1 gives
    // -3, -1 and then -3, -2, while 3 : -1 stops after the first two.
    const Case table[] = {
        {2, 5, {2, 3, 4}},
        {5, 2, {}},
        {3, 3, {}},
        {0, 0, {}},
        {0, 1, {0}},
        {-2, 1, {-2, -1, 0}},
        {3, -1, {3, -1}},
        {-3, -1, {-3, -1, -3, -2}},
        {-1, -1, {-1, -1}},
        {2147483646, 2147483647, {2147483646}},
        {-2147483648, -2147483647, {-2147483648LL}},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(std::to_string(row.start) + " : " + std::to_string(row.end));
        Value range = values::makeRange(row.start, row.end);
        EXPECT_EQ(range.kind(), "list");
        ASSERT_EQ(range.elements().size(), row.items.size());
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            EXPECT_EQ(range.elements()[i]->kind(), "integer");
            EXPECT_EQ(range.elements()[i]->intValue, row.items[i]);
            // Each position needs a Value of its own, or changing one element would change
            // another. All pairs are compared, which stays cheap because the rows are short.
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(range.elements()[i], range.elements()[j]);
        }
    }
}

TEST(MakeRange, RefusesARangeLongerThanTheLongestBeforeMakingIt) {
    // The first two rows both span 12782641 elements, so the length decides and not the end
    // points. The last spans 4294967295, which a 32-bit signed difference cannot hold, so the
    // length must be worked out in a wider type.
    const std::pair<std::int32_t, std::int32_t> table[] = {
        {0, 12782641},
        {-12782641, 0},
        {-2147483648, 2147483647},
    };
    for (const auto& range : table)
        EXPECT_EQ(errorOf([&] { values::makeRange(range.first, range.second); }), "out of memory")
            << range.first << " : " << range.second;
}

TEST(TextForms, BracketForm) {
    // Quotes inside a string are not escaped, so the form cannot always be read back. Elements
    // without a text form leave nothing between the separators, and the separators stay: three of
    // them give "[, , ]".
    const std::pair<Value, const char*> table[] = {
        {list({}), "[]"},
        {list({integer(1), str("x"), flt(2.5L)}), "[1, \"x\", 2.5]"},
        {list({list({})}), "[[]]"},
        {list({integer(1), list({integer(2), str("b")})}), "[1, [2, \"b\"]]"},
        {list({str("say \"hi\"")}), "[\"say \"hi\"\"]"},
        {list({func("{ x }"), scaffold({{"x", integer(1)}})}), "[{ x }, C((x 1))]"},
        {list({bytes("zz"), Value(), intKind(4)}), "[, , ]"},
        {list({str("")}), "[\"\"]"},
    };
    for (const auto& [v, text] : table) EXPECT_EQ(values::bracketForm(v.elements()), text);

    // An empty reference is written as nothing instead of being followed, and its separator stays.
    Value withEmptyReference = list({integer(1)});
    withEmptyReference.mutableElements().push_back(nullptr);
    EXPECT_EQ(values::bracketForm(withEmptyReference.elements()), "[1, ]");
}

TEST(TextForms, ParenForm) {
    // Items are split by a single space and nested lists use parentheses as well. Two elements
    // without text leave just that space, hence "( )".
    const std::pair<Value, const char*> table[] = {
        {list({}), "()"},
        {list({list({})}), "(())"},
        {list({str("a b")}), "(\"a b\")"},
        {list({integer(1), str("ab"), list({integer(2), integer(3)})}), "(1 \"ab\" (2 3))"},
        {list({list({list({str("")})}), flt(0.5L)}), "(((\"\")) 0.5)"},
        {list({func("{ x }"), scaffold({{"s", str("hi")}})}), "({ x } C((s \"hi\")))"},
        {list({bytes("zz"), Value()}), "( )"},
    };
    for (const auto& [v, text] : table) EXPECT_EQ(values::parenForm(v.elements()), text);
}

TEST(TextForms, ClassForm) {
    // Attributes come out in byte order of their names, not in binding order: b, a, B is written
    // as B, a, b, since capitals sort first. List values use the parenthesis form. An attribute
    // without text keeps the space after its name, as in "(n )".
    const std::pair<Value, const char*> table[] = {
        {scaffold({}), "C()"},
        {scaffold({{"x", integer(1)}}), "C((x 1))"},
        {scaffold({{"s", str("hi")}}), "C((s \"hi\"))"},
        {scaffold({{"b", str("x")}, {"a", list({integer(1), list({})})}, {"B", flt(2.5L)}}),
         "C((B 2.5) (a (1 ())) (b \"x\"))"},
        {scaffold({{"in", scaffold({{"x", integer(1)}})}, {"f", func("{ y }")}}),
         "C((f { y }) (in C((x 1))))"},
        {scaffold({{"origin", str("{\n  x = 1\n}")}, {"n", Value()}}),
         "C((n ) (origin \"{\n  x = 1\n}\"))"},
    };
    for (const auto& [v, text] : table) {
        EXPECT_EQ(values::classForm(v), text);
        EXPECT_EQ(values::toText(v), text);
    }
}

TEST(TextForms, FuncListText) {
    // Only the outermost level uses " ,", and leaves strings unquoted. A nested list falls back to
    // the bracket form, so "b" is quoted inside it while c beside it is not.
    const std::pair<Value, const char*> table[] = {
        {list({}), "[]"},
        {list({integer(1), str("a")}), "[1 ,a]"},
        {list({list({integer(1), str("b")}), str("c")}), "[[1, \"b\"] ,c]"},
        {list({list({})}), "[[]]"},
        {list({flt(0.5L), func("{ x }")}), "[0.5 ,{ x }]"},
    };
    for (const auto& [v, text] : table) EXPECT_EQ(values::funcListText(v.elements()), text);
}

}  // namespace
