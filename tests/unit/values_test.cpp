// The Value record: kinds, defaults, member-wise copying with shared references, moving, the
// note kept with a text, normalize, reset, the plain-value checks and isNumber.
#include <gtest/gtest.h>

#include <functional>
#include <pthread.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "same_fields.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/text_form.h"
#include "values/value.h"

namespace {

using testing_support::expectSameFields;
using values::Value;
using values::ValueRef;

// Serves as a recognisable address to store in a Value and compare later.
Value dummyNative(values::Scope&) {
    return Value();
}

// Stands in the same order as the array of fixed kinds in the first test, which pairs the two by
// index. "int" is a kind apart from "integer", and the empty name is a kind as well.
const std::vector<std::string> kAllKinds = {"unspecified", "string", "integer", "float",
                                            "list",        "func",   "cfunc",   "bytes",
                                            "scaffold",    "int",    ""};

// A Value of the given kind carrying every payload at once, as conversions can leave it.
Value everyPayload(const std::string& kind) {
    // Each field gets something other than its default, so a copy or move that forgets one is
    // noticed.
    Value v;
    v.setKind(kind);
    v.setHasSelf(true);
    v.mutableSelf() = values::makeRef(values::makeString("owner"));
    v.mutableBytes() = "\x01\x02";
    v.setText("text");
    v.mutableArgNames() = {"a", "b"};
    v.intValue = 7;
    v.setFloatValue(2.5L);
    v.mutableElements().push_back(values::makeRef(values::makeInteger(1)));
    v.mutableAttributes().bind("m", values::makeRef(values::makeInteger(2)));
    v.setNative(dummyNative);
    return v;
}

TEST(Kind, EveryNameIsOneKindAndOnlyTheFixedOnesAreKnownByName) {
    const values::Kind fixed[] = {
        values::kinds::Unspecified, values::kinds::String, values::kinds::Integer,
        values::kinds::Float,       values::kinds::List,   values::kinds::Func,
        values::kinds::CFunc,       values::kinds::Bytes,  values::kinds::Scaffold,
        values::kinds::Int,         values::kinds::Empty};
    // Stops the test if the two lists differ in length, since the loop indexes both with one
    // counter.
    ASSERT_EQ(std::size(fixed), kAllKinds.size());
    for (std::size_t i = 0; i < kAllKinds.size(); ++i) {
        SCOPED_TRACE(kAllKinds[i]);
        EXPECT_EQ(fixed[i].name(), kAllKinds[i]);
        EXPECT_EQ(values::Kind(kAllKinds[i]), fixed[i]);
        values::Kind found = values::kinds::Unspecified;
        ASSERT_TRUE(values::kinds::byName(kAllKinds[i], found));
        EXPECT_EQ(found, fixed[i]);
        // Compares each kind with all those before it, so no two names can share a kind.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(fixed[j], fixed[i]);
    }

    // A failed lookup must leave the variable as it was, so it starts as Float and is checked
    // again afterwards. Names match exactly, in case and without a trailing blank. The constructor
    // has no such way to report an unknown name and throws.
    values::Kind untouched = values::kinds::Float;
    EXPECT_FALSE(values::kinds::byName("Integer", untouched));
    EXPECT_FALSE(values::kinds::byName("integer ", untouched));
    EXPECT_EQ(untouched, values::kinds::Float);
    EXPECT_THROW(values::Kind("Integer"), values::ZorvError);
}

// Every field but the kind at its default.
void expectEveryPayloadEmpty(const Value& v) {
    EXPECT_FALSE(v.hasSelf());
    EXPECT_EQ(v.self().get(), nullptr);
    EXPECT_TRUE(v.bytes().empty());
    EXPECT_TRUE(v.text().empty());
    EXPECT_TRUE(v.argNames().empty());
    EXPECT_EQ(v.intValue, 0);
    EXPECT_EQ(v.floatValue(), 0.0L);
    EXPECT_TRUE(v.elements().empty());
    EXPECT_TRUE(v.attributes().empty());
    EXPECT_EQ(v.native(), nullptr);
}

TEST(Value, StartsUnspecifiedAndEmpty) {
    Value v;
    EXPECT_EQ(v.kind(), "unspecified");
    expectEveryPayloadEmpty(v);
    EXPECT_FALSE(values::isNumber(v));
    EXPECT_EQ(values::toText(v), "");
    EXPECT_TRUE(values::isNormal(v));
}

TEST(Value, CopyAndAssignTakeEveryFieldAndShareTheReferences) {
    const Value source = everyPayload("list");

    Value copied(source);
    expectSameFields(copied, source);

    // The target starts as a different Value, so the assignment has to replace old content and not
    // merely fill an empty one.
    Value assigned = values::makeInteger(99);
    assigned = source;
    expectSameFields(assigned, source);

    Value self = everyPayload("scaffold");
    const Value before = self;
    Value& alias = self;
    // With the same object on both sides, an assignment that let go of its old fields before
    // copying would lose them.
    self = alias;
    expectSameFields(self, before);
}

TEST(Value, MovingTakesTheRecordAndLeavesTheKindAndInteger) {
    Value source = everyPayload("bytes");
    // Copied before the move, as the source can no longer be used for comparison afterwards.
    const Value expected = source;
    Value moved(std::move(source));
    expectSameFields(moved, expected);
    // The kind and the integer are still readable in the source, while everything kept in the
    // record has gone over to the target.
    EXPECT_EQ(source.kind(), values::kinds::Bytes);
    EXPECT_EQ(source.intValue, 7);
    EXPECT_FALSE(source.hasSelf());
    EXPECT_TRUE(source.bytes().empty());
    EXPECT_TRUE(source.elements().empty());

    // The target's own record goes, with the references it held.
    ValueRef heldByTarget = values::makeRef(values::makeInteger(1));
    Value target = values::makeList();
    target.mutableElements().push_back(heldByTarget);
    target = std::move(moved);
    expectSameFields(target, expected);
    // The list in the target held the second reference. A count of 1 shows that the target's
    // former elements were released by the assignment and not handed to the source.
    EXPECT_EQ(heldByTarget.use_count(), 1);
    EXPECT_EQ(moved.kind(), values::kinds::Bytes);
    EXPECT_TRUE(moved.bytes().empty());

    // Onto itself: the record stays (the text is the string's own affair).
    Value& alias = target;
    target = std::move(alias);
    EXPECT_EQ(target.kind(), values::kinds::Bytes);
    EXPECT_EQ(target.bytes(), expected.bytes());
    EXPECT_EQ(target.elements()[0], expected.elements()[0]);

    // A Value without a record moves its kind alone.
    Value plain = values::makeString("s");
    Value fromPlain;
    fromPlain = std::move(plain);
    EXPECT_EQ(fromPlain.kind(), values::kinds::String);
    EXPECT_EQ(fromPlain.text(), "s");
    EXPECT_TRUE(values::isPlainString(fromPlain));
}

// A copy shares the text and the bytes until one side writes them; the other side keeps its own.
TEST(Value, CopiesShareTextAndBytesUntilOneIsWritten) {
    Value original = values::makeString(std::string(1000, 'a'));
    original.mutableBytes() = "bytes";
    Value copy = original;
    EXPECT_TRUE(copy.sharedText().sharesWith(original.sharedText()));
    // The first write to a shared text gives the writer its own one. The original must keep its
    // thousand letters, and its bytes likewise after the next line.
    copy.mutableText() += "b";
    copy.mutableBytes() += "!";
    EXPECT_FALSE(copy.sharedText().sharesWith(original.sharedText()));
    EXPECT_EQ(original.text(), std::string(1000, 'a'));
    EXPECT_EQ(original.bytes(), "bytes");
    EXPECT_EQ(copy.text(), std::string(1000, 'a') + "b");
    EXPECT_EQ(copy.bytes(), "bytes!");

    Value assigned;
    assigned = original;
    original.setText("replaced");
    EXPECT_EQ(assigned.text(), std::string(1000, 'a'));
    // Setting an empty text brings back the same shared empty text that a new Value has, so no
    // buffer is kept for it.
    original.setText("");
    EXPECT_TRUE(original.sharedText().sharesWith(Value().sharedText()));
}

// The kind and the record share a word: changing one leaves the other as it was.
TEST(Value, KindAndRecordChangeIndependently) {
    Value v = values::makeInteger(3);
    v.mutableBytes() = "b";
    v.setKind(values::kinds::Bytes);
    EXPECT_EQ(v.bytes(), "b");
    // The empty kind is the case in which the name is empty but the record still has to be found.
    v.setKind(values::kinds::Empty);
    EXPECT_EQ(v.kind().name(), "");
    EXPECT_EQ(v.bytes(), "b");
    const Value copy = v;
    EXPECT_EQ(copy.kind(), v.kind());
    EXPECT_EQ(copy.bytes(), "b");

    Value assigned = values::makeFloat(1.5L);
    // The target has a float payload and the source has no record. The old payload has to go, or
    // the string would still carry 1.5 and would not count as plain.
    assigned = values::makeString("no record");
    EXPECT_EQ(assigned.kind(), values::kinds::String);
    EXPECT_EQ(assigned.floatValue(), 0.0L);
    EXPECT_TRUE(values::isPlainString(assigned));
    assigned = copy;
    EXPECT_EQ(assigned.kind(), copy.kind());
    EXPECT_EQ(assigned.bytes(), "b");
}

TEST(Value, CopiesShareElementAndAttributeValuesButNotTheirLists) {
    Value source = values::makeScaffold();
    source.mutableElements().push_back(values::makeRef(values::makeInteger(1)));
    source.mutableAttributes().bind("a", values::makeRef(values::makeInteger(2)));

    Value copy = source;
    *copy.elements()[0] = values::makeString("through the copy");
    *copy.attributes().find("a") = values::makeString("also");
    // The copy wrote into the element and the attribute in place. Both sides hold references to
    // the same Values, so the source shows the new texts.
    EXPECT_EQ(values::toText(*source.elements()[0]), "through the copy");
    EXPECT_EQ(values::toText(*source.attributes().find("a")), "also");

    // Now the copy changes its list and its bindings instead of the Values. The source keeps one
    // element, has no "b", and its "a" still refers to the Value that reads "also".
    copy.mutableElements().push_back(values::makeRef(values::makeInteger(3)));
    copy.mutableAttributes().bind("b", values::makeRef(values::makeInteger(4)));
    copy.mutableAttributes().bind("a", values::makeRef(values::makeInteger(5)));
    EXPECT_EQ(source.elements().size(), 1u);
    EXPECT_FALSE(source.attributes().contains("b"));
    EXPECT_EQ(values::toText(*source.attributes().find("a")), "also");
}

TEST(Value, CopiesShareTheNoteOfTheirTextUntilItIsWritten) {
    Value original = values::makeString("{end 1}");
    ASSERT_NE(original.sharedText().makeNote(), nullptr);
    // The note belongs to the text and not to the Value, so a line number set here is found
    // through a copy, and through a copy of that copy, as long as none of them writes the text.
    original.sharedText().note()->line = 12;
    Value copy = original;
    Value assigned;
    assigned = copy;
    ASSERT_NE(assigned.sharedText().note(), nullptr);
    EXPECT_EQ(assigned.sharedText().note()->line, 12);

    // Writing a text, shared or not, leaves no note on it; the other copies keep theirs.
    assigned.mutableText() += " ";
    EXPECT_EQ(assigned.sharedText().note(), nullptr);
    EXPECT_EQ(original.sharedText().note()->line, 12);
    Value alone = values::makeString("{end 2}");
    alone.sharedText().makeNote();
    alone.mutableText() += " ";
    EXPECT_EQ(alone.sharedText().note(), nullptr);
    alone.sharedText().makeNote();
    alone.setText("{end 3}");
    EXPECT_EQ(alone.sharedText().note(), nullptr);

    // An empty text has no buffer to carry a note.
    EXPECT_EQ(Value().sharedText().makeNote(), nullptr);
}

TEST(Value, DestroyingACopyLeavesTheSharedValuesAlone) {
    ValueRef element = values::makeRef(values::makeInteger(5));
    {
        Value holder = values::makeList();
        holder.mutableElements().push_back(element);
        holder.mutableSelf() = element;
    }
    // Inside the block the holder had two more references, one as an element and one as self. Both
    // have to be given back when it is destroyed.
    EXPECT_EQ(element.use_count(), 1);
    EXPECT_EQ(element->intValue, 5);
}

// Values nested a million levels deep, through list elements and through attributes, are
// released on a thread whose stack holds a few thousand native frames at most.
TEST(Value, ReleasingDeeplyNestedValuesNeedsNoDeepStack) {
    constexpr int kLevels = 1000000;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create takes; the constexpr level count can be used without a capture.
    auto releaseNested = [](void*) -> void* {
        ValueRef list = values::makeRef(values::makeList());
        ValueRef instance = values::makeRef(values::makeScaffold());
        for (int i = 0; i < kLevels; ++i) {
            ValueRef outer = values::makeRef(values::makeList());
            // Moving the inner reference into the outer list leaves one reference per level. So
            // dropping the outermost releases the whole chain, and not just its top.
            outer->mutableElements().push_back(std::move(list));
            list = std::move(outer);
            ValueRef holder = values::makeRef(values::makeScaffold());
            holder->mutableAttributes().bind("inner", std::move(instance));
            instance = std::move(holder);
        }
        // Released here, on the small stack. One nested destructor call per level would need a
        // million frames and overflow it.
        list.reset();
        instance.reset();
        return nullptr;
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 256 shifted left by 10 is 262144 bytes, that is 256 KiB.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{256} << 10), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, releaseNested, nullptr), 0);
    // The attributes matter only while the thread is created, so they can be destroyed while it is
    // still running.
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(pthread_join(thread, nullptr), 0);
}

// One flag for each payload that normalize may empty; true means that the kind keeps it.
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
    };
    for (const KeptPayloads& row : table) {
        SCOPED_TRACE(row.kind);
        const Value before = everyPayload(row.kind);
        // The untouched original stays at hand for comparison. Both share their elements and
        // attributes, so the test also notices if normalize changes a Value where it should just
        // release it.
        Value v = before;
        EXPECT_FALSE(values::isNormal(v));
        values::normalize(v);
        EXPECT_TRUE(values::isNormal(v));

        EXPECT_EQ(v.bytes(), row.bytes ? before.bytes() : "");
        EXPECT_EQ(v.text(), row.text ? before.text() : "");
        EXPECT_EQ(v.intValue, row.intValue ? before.intValue : 0);
        EXPECT_EQ(v.floatValue(), row.floatValue ? before.floatValue() : 0.0L);
        EXPECT_EQ(v.elements().size(), row.elements ? 1u : 0u);
        EXPECT_EQ(v.attributes().size(), row.attributes ? 1u : 0u);

        // These fields are left alone whatever the kind, even where the kind has no use for them.
        EXPECT_EQ(v.kind(), before.kind());
        EXPECT_EQ(v.argNames(), before.argNames());
        EXPECT_EQ(v.native(), before.native());
        EXPECT_TRUE(v.hasSelf());
        EXPECT_EQ(v.self().get(), before.self().get());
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
    // -0 equals 0 in a comparison, so just the sign bit gives it away, and NaN equals nothing, not
    // even itself. The last row holds a number that is tiny but not zero. For the kind "float" the
    // payload is in use, so -0 and NaN are normal there.
    const Case table[] = {
        {"bytes", 0.0L, true},   {"bytes", -0.0L, false}, {"int", -0.0L, false},
        {"list", nan, false},    {"float", -0.0L, true},  {"float", nan, true},
        {"func", 1e-30L, false},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(std::string(row.kind) + " " +
                     std::to_string(static_cast<double>(row.floatValue)));
        Value v;
        v.setKind(row.kind);
        v.setFloatValue(row.floatValue);
        EXPECT_EQ(values::isNormal(v), row.normal);
        values::normalize(v);
        EXPECT_TRUE(values::isNormal(v));
        if (v.kind() != "float") {
            // The comparison with 0 below would also pass for -0, so the sign is checked by
            // itself.
            EXPECT_FALSE(std::signbit(v.floatValue()));
            EXPECT_EQ(values::toFloat(v), 0.0L);
        }
    }
}

// A Value counts itself in abnormalWrites when a script may see it not normal: made shared,
// bound or assigned so, or given an element or member its kind does not use. A Value made or
// changed on its way (not yet shared), normal Values, normalizing and resetting count nothing.
TEST(Value, CountsItselfWhenLeftNotNormal) {
    auto abnormal = [] {
        // Gives a string that still carries the integer 1, which the kind "string" does not use.
        Value v = values::makeInteger(1);
        v.setKind(values::kinds::String);  // the integer payload stays
        return v;
    };
    const Value odd = abnormal();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool counted;
    };
    // The rows come in pairs around one question, whether the Value has been seen yet. A local
    // copy of an abnormal Value does not count, but assigning or binding one does. For elements
    // and attributes the kind decides: asking a string for its writable element list counts,
    // asking a list does not.
    const Case table[] = {
        {"normal made shared", [] { values::makeRef(values::makeInteger(3)); }, false},
        {"negative zero made shared",
         [] {
             Value v;
             v.setKind(values::kinds::Bytes);
             v.setFloatValue(-0.0L);
             values::makeRef(v);
         },
         true},
        {"kind set on a new Value", [] { Value().setKind(values::kinds::List); }, false},
        {"kind set over a payload, not yet seen", [&] { abnormal(); }, false},
        {"normalized made shared",
         [&] {
             static Value v;
             v = values::makeString("s");
             values::makeRef(values::makeList());
         },
         false},
        {"abnormal assigned", [&] { static Value v; v = odd; }, true},
        {"abnormal copied, not yet seen", [&] { Value v(odd); }, false},
        {"element added to a list", [] { values::makeList().mutableElements(); }, false},
        {"element added to a string", [] { values::makeString("s").mutableElements(); }, true},
        {"member of a scaffold", [] { values::makeScaffold().mutableAttributes(); }, false},
        {"member of an integer", [] { values::makeInteger(1).mutableAttributes(); }, true},
        {"text of an integer, not yet seen", [] { values::makeInteger(1).setText("t"); }, false},
        {"negative zero bound",
         [] {
             Value v;
             v.setKind(values::kinds::Bytes);
             v.setFloatValue(-0.0L);
             values::Scope().bind("z", values::makeShared<Value>(v));
         },
         true},
        {"abnormal bound",
         [&] {
             values::Scope s;
             ValueRef ref = values::makeShared<Value>(odd);
             s.bind("x", ref);
         },
         true},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        const std::uint64_t before = values::abnormalWrites();
        row.change();
        // The check is whether the counter moved at all and not by how much, so one action may
        // count more than once.
        EXPECT_EQ(values::abnormalWrites() != before, row.counted);
    }
    Value v = abnormal();
    // Read after the abnormal Value is made, so that just normalize and reset are measured.
    const std::uint64_t before = values::abnormalWrites();
    values::normalize(v);
    values::reset(v);
    EXPECT_EQ(values::abnormalWrites(), before);
}

TEST(Value, ResetEmptiesEverything) {
    for (const std::string& kind : kAllKinds) {
        SCOPED_TRACE(kind);
        Value v = everyPayload(kind);
        // Holds the self Value beyond the reset, to show at the end that the reset dropped the
        // reference and left the Value's own text alone.
        ValueRef self = v.self().get();
        values::reset(v);
        // The kind after a reset is the empty one, not the "unspecified" of a new Value.
        EXPECT_EQ(v.kind(), "");
        expectEveryPayloadEmpty(v);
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
    // Works on the element in place, so the list and its copy, which refer to the same Value, both
    // see it. The list still has its one element, but an element of the empty kind adds nothing to
    // the printed form.
    values::reset(*element);
    EXPECT_EQ(copyOfList.elements()[0]->kind(), "");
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
    // The change is made to an integer and to a string alike. Rows that end with every field at
    // its default stay plain, however they got there. A float of -0 is not the default although it
    // equals 0, and a set self flag or a native function is enough by itself to spoil plainness.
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
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        Value integer = values::makeInteger(4);
        Value string = values::makeString("s");
        row.change(integer);
        row.change(string);
        EXPECT_EQ(values::isPlainInteger(integer), row.plainInteger);
        EXPECT_EQ(values::isPlainString(string), row.plainString);
        // A copy must get the same answer as the Value it was made from.
        EXPECT_EQ(values::isPlainInteger(Value(integer)), row.plainInteger);
        EXPECT_FALSE(values::isPlainString(integer));
        EXPECT_FALSE(values::isPlainInteger(string));
    }
    // A payload that belongs to the other kind spoils plainness too, even when the text "4" says
    // the same as the number.
    Value textOnInteger = values::makeInteger(4);
    textOnInteger.setText("4");
    EXPECT_FALSE(values::isPlainInteger(textOnInteger));
    Value integerOnString = values::makeString("s");
    integerOnString.intValue = 1;
    EXPECT_FALSE(values::isPlainString(integerOnString));
}

TEST(Value, IsNumberOnlyForIntegerAndFloat) {
    for (const std::string& kind : kAllKinds) {
        Value v = everyPayload(kind);
        // Every Value here carries both the integer 7 and the float 2.5, so the answer can come
        // only from the kind. "int" is not a number.
        EXPECT_EQ(values::isNumber(v), kind == "integer" || kind == "float") << kind;
    }
}

}  // namespace
