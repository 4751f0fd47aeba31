// Scope: name order, lookupOrInsert, sharing between copies, mergeScopes, and the built-in
// layer, each checked against a plain ordered map of names to Values.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtins/registry.h"
#include "eval/scope_view.h"
#include "values/convert.h"
#include "values/value.h"

namespace {

using values::Scope;
using values::Value;
using values::ValueRef;

using Listing = std::vector<std::pair<std::string, const Value*>>;
// The plain model: names to the Values they refer to, in unsigned byte order of the names.
using Plain = std::map<std::string, const Value*>;

// Keeps the address of each Value, not its content, so two listings are equal when they name the
// same Values in the same order. An entry with an empty reference is listed with nullptr. The
// addresses own nothing: a listing may be used only while something else holds the Values.
Listing listing(const Scope& s) {
    Listing out;
    s.forEach(
        [&](const std::string& name, const ValueRef& ref) { out.emplace_back(name, ref.get()); });
    return out;
}

// std::map with its default comparison orders std::string keys by their bytes as unsigned char, so
// the model's own iteration already gives the order that Scope has to keep, with "\x80" after
// "\x7f".
Listing listing(const Plain& model) {
    return Listing(model.begin(), model.end());
}

// Goes through listing(), so the names come in the order in which forEach visits them.
std::vector<std::string> names(const Scope& s) {
    std::vector<std::string> out;
    for (const auto& entry : listing(s)) out.push_back(entry.first);
    return out;
}

// Tests that later compare addresses keep the returned reference; the others pass it straight on
// and leave the Value to the scope.
ValueRef integer(std::int64_t i) {
    return values::makeRef(values::makeInteger(i));
}

// Compares a scope with the model in three ways. The listing catches a wrong order, a name listed
// twice and a name the model lacks; size() is checked apart because a scope may have to work it
// out across layers; and each name is looked up by itself. contains() is needed beside find(), as
// find() gives nullptr both for a missing name and for an entry with an empty reference.
void expectMatches(const Scope& s, const Plain& model) {
    EXPECT_EQ(listing(s), listing(model));
    EXPECT_EQ(s.size(), model.size());
    for (const auto& [name, value] : model) {
        EXPECT_TRUE(s.contains(name)) << name;
        EXPECT_EQ(s.find(name), value) << name;
    }
}

TEST(Scope, IteratesInUnsignedByteOrderOfTheNames) {
    struct Case {
        std::vector<std::string> inserted;
        std::vector<std::string> listed;
    };
    // In the second row a comparison by signed char would put "\x80" and "\xff" before "a". In the
    // third, "X" (0x58) comes before "_" (0x5f) and "x1" (0x78 first), and "x10" comes before "x2"
    // because '1' is below '2' at the second byte; numbers inside names have no meaning for the
    // order.
    const Case table[] = {
        {{"b", "B", "a", "ab"}, {"B", "a", "ab", "b"}},
        {{"\xff", "\x80", "z", "a\x80", "a", "", "~", "\x7f", "ab"},
         {"", "a", "ab", "a\x80", "z", "~", "\x7f", "\x80", "\xff"}},
        {{"x1", "x10", "x2", "_x", "X"}, {"X", "_x", "x1", "x10", "x2"}},
    };
    for (const Case& row : table) {
        Scope s;
        // Only the names are compared in this test, so the bound Values need not differ.
        for (const std::string& name : row.inserted) s.bind(name, integer(1));
        EXPECT_EQ(names(s), row.listed);
    }
}

// A name is interned once: equal texts are one Symbol, texts that differ in any byte (a NUL,
// a byte over 0x7f) or in their length alone are two.
TEST(Symbol, EqualTextsAreOneSymbolAndOthersAreNot) {
    // Takes prefixes of every length from the empty text to all twelve letters. With n = 3 the
    // name is "abc", which the check of existingSymbol further down relies on.
    for (std::size_t n = 0; n <= 12; ++n) {
        const std::string name = std::string("abcdefghijkl").substr(0, n);
        EXPECT_EQ(values::intern(name), values::intern(std::string(name)));
        EXPECT_EQ(values::intern(name).text(), name);
        // Lengthening by one byte keeps the whole old text as a prefix, so a comparison that stops
        // at the shorter length would wrongly find the two equal.
        EXPECT_FALSE(values::intern(name + "m") == values::intern(name));
        for (std::size_t at = 0; at < n; ++at) {
            // Changes one byte at each position. With n = 3 and at = 1 the NUL gives "a\0c", which
            // keeps its length of three; code that treated the text as a C string would see just
            // "a".
            for (char c : {'\x80', '\0'}) {
                std::string other = name;
                other[at] = c;
                EXPECT_FALSE(values::intern(other) == values::intern(name)) << n << " " << at;
            }
        }
    }
    // existingSymbol looks a text up without interning it. The check holds as long as nothing else
    // in the test process interns this very text.
    EXPECT_FALSE(values::existingSymbol("never interned by anyone"));
    // The loop above interned "abc" at n = 3, so the result does not depend on which of the two
    // arguments is evaluated first.
    EXPECT_EQ(values::existingSymbol("abc"), values::intern("abc"));
    // The symbols for argument positions are the ordinary symbols of "arg0", "arg1" and so on, so
    // a name bound by position can also be found by its text.
    for (std::size_t i = 0; i < values::kNamedArguments; ++i)
        EXPECT_EQ(values::argumentSymbol(i), values::intern("arg" + std::to_string(i)));
}

TEST(Scope, LookupOrInsertLeavesAnEmptyEntryBehind) {
    Scope s;
    EXPECT_FALSE(s.contains("missing"));
    // Asking for the slot is enough to create the entry, even if nothing is then assigned to it.
    ValueRef& slot = s.lookupOrInsert("missing");
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(s.contains("missing"));
    EXPECT_EQ(s.size(), 1u);
    // find() cannot tell this entry from a missing name. findRef() can: it returns a pointer to
    // the entry's reference, which is itself empty, where a missing name gives nullptr.
    EXPECT_EQ(s.find("missing"), nullptr);
    ASSERT_NE(s.findRef("missing"), nullptr);
    EXPECT_EQ(*s.findRef("missing"), nullptr);

    ValueRef bound = integer(4);
    // The second request finds the entry made before, so the assignment fills it and the size
    // stays at 1.
    s.lookupOrInsert("missing") = bound;
    EXPECT_EQ(s.find("missing"), bound.get());
    EXPECT_EQ(s.size(), 1u);
}

TEST(Scope, CopiesShareValuesButNotBindings) {
    Scope first;
    ValueRef x = integer(1);
    first.bind("x", x);

    Scope copy = first;
    *copy.find("x") = values::makeInteger(2);
    // Both scopes refer to the one Value x, so the 2 written through the copy is read through the
    // first scope.
    EXPECT_EQ(first.find("x")->intValue, 2);

    // These three calls change the bindings of the copy, not the Value behind them: a rebound
    // name, a new name and an empty entry. The first scope must still refer to x, which holds the
    // 2 written above.
    copy.bind("x", integer(3));
    copy.bind("y", integer(4));
    copy.lookupOrInsert("z");
    EXPECT_EQ(first.find("x"), x.get());
    EXPECT_EQ(first.find("x")->intValue, 2);
    EXPECT_FALSE(first.contains("y"));
    EXPECT_FALSE(first.contains("z"));

    // The separation holds in the other direction too: a name added to the source after copying
    // does not turn up in the copy.
    first.bind("w", integer(5));
    EXPECT_FALSE(copy.contains("w"));
    EXPECT_EQ(copy.find("x")->intValue, 3);
}

TEST(Scope, AssignReplacesEntriesAndSelfAssignChangesNothing) {
    Scope source;
    source.bind("a", integer(1));
    Scope target;
    target.bind("b", integer(2));
    // Assignment replaces the whole set of bindings and merges nothing, so "b" is gone afterwards
    // and "a" refers to the same Value in both scopes.
    target = source;
    EXPECT_EQ(names(target), std::vector<std::string>{"a"});
    EXPECT_EQ(target.find("a"), source.find("a"));

    const Listing before = listing(source);
    Scope& alias = source;
    // Both sides are the same object here. An assignment that emptied its target before reading
    // the source would lose the entry.
    source = alias;
    EXPECT_EQ(listing(source), before);
}

TEST(Scope, ClearDropsEntriesAndLeavesTheValues) {
    ValueRef kept = integer(8);
    Scope s;
    s.bind("k", kept);
    // The copy is taken before clear(), so it has to keep its entry for "k" when the original
    // drops its own.
    Scope copy = s;
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.contains("k"));
    EXPECT_EQ(kept->intValue, 8);
    EXPECT_EQ(copy.find("k"), kept.get());
}

// A scope's first few own entries are kept in the scope itself; the scope lists, finds,
// copies and rebinds them exactly as entries of a map, also after they have moved into one (a
// fourth name) and over a shared layer beneath.
TEST(Scope, FewEntriesBehaveAsAnyOtherEntries) {
    struct Step {
        const char* name;
    };
    // The second row reaches a fourth distinct name in its last step. The last row binds "arg0"
    // three times, so it ends with two own names, "arg0" holding 3 and "self" holding 2.
    const std::vector<std::vector<Step>> table = {
        {{"self"}, {"arg0"}, {"arg1"}},
        {{"arg1"}, {"arg0"}, {"self"}, {"arg2"}},
        {{"arg0"}, {"x"}, {"self"}},
        {{"arg0"}, {"arg0"}, {"self"}, {"arg0"}},
    };
    for (const auto& steps : table) {
        // Each row runs once on an empty scope and once over a layer holding "arg1" and "z". In
        // the first row over the layer the size goes from 2 to 3 with "self" and to 4 with "arg0",
        // and then stays at 4, since "arg1" hides the name beneath instead of adding one.
        for (bool onLayer : {false, true}) {
            Scope beneath;
            beneath.bind("arg1", integer(-1));
            beneath.bind("z", integer(-2));
            Scope s = onLayer ? beneath.layered() : Scope();
            Plain model;
            if (onLayer) model = {{"arg1", beneath.find("arg1")}, {"z", beneath.find("z")}};
            // Holds every Value bound in this run, so an address in the model stays valid and is
            // not reused after a rebinding has made the scope drop its reference.
            std::vector<ValueRef> kept;
            for (const Step& step : steps) {
                // The size is read before the push, so the steps bind the numbers 0, 1, 2 and so
                // on.
                kept.push_back(integer(static_cast<std::int64_t>(kept.size())));
                s.bind(step.name, kept.back());
                model[step.name] = kept.back().get();
                expectMatches(s, model);
            }
            const Plain before = model;
            Scope copy = s;
            // Writes to the copy by both routes, a rebinding and a slot. The source has to match
            // the state from before, whether its entries lie in itself, in a map or in a layer
            // beneath.
            copy.bind("arg0", integer(99));
            copy.lookupOrInsert("self") = integer(98);
            expectMatches(s, before);
            Scope moved = std::move(copy);
            EXPECT_EQ(moved.find("arg0")->intValue, 99);
            EXPECT_EQ(moved.find("self")->intValue, 98);
            // What a move leaves behind is empty: it finds no name, not even an empty entry.
            EXPECT_EQ(copy.findRef("arg0"), nullptr);
            EXPECT_EQ(copy.findRef("self"), nullptr);
            // The target starts with an entry of its own, which the move assignment has to drop
            // instead of keeping it beside the entries it takes over.
            Scope assigned;
            assigned.bind("q", integer(1));
            assigned = std::move(moved);
            EXPECT_EQ(assigned.find("self")->intValue, 98);
            EXPECT_EQ(assigned.findRef("q"), nullptr);
            EXPECT_EQ(moved.findRef("self"), nullptr);
            EXPECT_TRUE(moved.empty());
            // clear() also removes what was seen through the layer: in the runs over the layer
            // "arg1" and "z" disappear from this scope together with its own entries.
            s.clear();
            EXPECT_TRUE(s.empty());
            EXPECT_EQ(s.find("arg0"), nullptr);
        }
    }
}

TEST(MergeScopes, PrimaryWinsAndTheResultSharesTheValues) {
    ValueRef x1 = integer(1), x2 = integer(2), y = integer(3), z = integer(4);
    struct Case {
        const char* what;
        Plain primary;
        Plain secondary;
        Plain merged;
    };
    // In "overlap" both sides have "x", so the result keeps x1 and takes only "y" from the
    // secondary. The last two rows show that an entry counts by its presence: an empty reference
    // for "x" in the primary still hides x2.
    const Case table[] = {
        {"overlap",
         {{"x", x1.get()}},
         {{"x", x2.get()}, {"y", y.get()}},
         {{"x", x1.get()}, {"y", y.get()}}},
        {"empty secondary",
         {{"x", x1.get()}, {"z", z.get()}},
         {},
         {{"x", x1.get()}, {"z", z.get()}}},
        {"empty primary", {}, {{"x", x2.get()}, {"y", y.get()}}, {{"x", x2.get()}, {"y", y.get()}}},
        {"both empty", {}, {}, {}},
        {"empty reference", {{"x", nullptr}}, {{"x", x2.get()}}, {{"x", nullptr}}},
        {"empty reference over more",
         {{"x", nullptr}},
         {{"x", x2.get()}, {"y", y.get()}},
         {{"x", nullptr}, {"y", y.get()}}},
    };
    // The model holds bare addresses, so the owning reference is looked up among the four Values
    // of the test. A nullptr in the model matches none of them, and the slot stays the empty entry
    // that lookupOrInsert made.
    auto build = [&](const Plain& model) {
        Scope s;
        for (const auto& [name, value] : model) {
            ValueRef& slot = s.lookupOrInsert(name);
            for (const ValueRef& ref : {x1, x2, y, z})
                if (ref.get() == value) slot = ref;
        }
        return s;
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        Scope primary = build(row.primary);
        Scope secondary = build(row.secondary);
        Scope merged = values::mergeScopes(primary, secondary);
        expectMatches(merged, row.merged);

        // The result must be independent of both inputs even where it has the same entries as one
        // of them, as in the rows with an empty side. A binding added to it may not reach either
        // input.
        merged.bind("added", integer(9));
        EXPECT_FALSE(primary.contains("added"));
        EXPECT_FALSE(secondary.contains("added"));
        expectMatches(primary, row.primary);
        expectMatches(secondary, row.secondary);
    }
    // Here both arguments are the same object, and the result has to be its entries once.
    Scope one = build({{"x", x1.get()}});
    expectMatches(values::mergeScopes(one, one), {{"x", x1.get()}});
}

// Whatever the table holds (nothing before registration), a scope with the built-in layer
// lists exactly the table's entries.
TEST(BuiltinLayerAlone, ListsExactlyTheTable) {
    Scope s;
    s.overlayBuiltins();
    EXPECT_EQ(listing(s), listing(values::builtinTable()));
    EXPECT_EQ(s.size(), values::builtinTable().size());
    Scope other;
    other.bind("x", integer(1));
    Scope merged = values::mergeScopes(other, s);
    EXPECT_EQ(merged.size(), values::builtinTable().size() + (merged.contains("x") ? 1u : 0u));
}

class BuiltinLayer : public ::testing::Test {
  protected:
    // GoogleTest runs this once, before the first test of this suite. Nothing here removes the
    // built-ins again, so tests that run later in the same process see the filled table as well.
    static void SetUpTestSuite() { builtins::registerBuiltins(); }

    // What a plain scope holds after every BuiltinTable entry was written over it.
    static Plain overlaid(Plain model) {
        // Assigning through the index operator replaces a name the model already has, so the
        // built-in wins. The model was taken by value, and the caller's map stays as it was.
        values::builtinTable().forEach(
            [&](const std::string& name, const ValueRef& ref) { model[name] = ref.get(); });
        return model;
    }

    // Gives the address of the Value in the table itself, so a comparison with it shows that the
    // Value is shared and not merely equal.
    static const Value* builtin(const char* name) { return values::builtinTable().find(name); }
};

TEST_F(BuiltinLayer, ListsBuiltinsMergedInNameOrder) {
    // The names used below only test the merging if these two really are in the table, so the test
    // stops here when one is missing.
    ASSERT_NE(builtin("print"), nullptr);
    ASSERT_NE(builtin("__RED"), nullptr);
    ValueRef mine = integer(1), other = integer(2);
    Scope s;
    Plain model;
    // The names fall before, between and after those of the built-ins. "printx" and "__RED_" are
    // built-in names with one more character, which must neither be taken for the shorter name nor
    // be listed ahead of it.
    for (const char* name : {"zz", "A", "\x80", "_", "printx", "a", "", "__RED_"}) {
        s.bind(name, other);
        model[name] = other.get();
    }
    // This binding is left out of the model on purpose, because laying the built-ins over the
    // scope replaces it.
    s.bind("print", mine);
    s.overlayBuiltins();
    expectMatches(s, overlaid(model));

    // Names bound after the layer go beside it; a built-in name rebound stays listed once.
    s.bind("print", mine);
    s.bind("m", mine);
    // The built-ins go into the model first and the two later bindings after them; the other way
    // round the built-in would overwrite "print" again.
    model = overlaid(model);
    model["print"] = mine.get();
    model["m"] = mine.get();
    expectMatches(s, model);
}

TEST_F(BuiltinLayer, RebindingABuiltinNameInACopyTouchesNeitherTheSourceNorTheTable) {
    const Value* print = builtin("print");
    Scope source;
    source.overlayBuiltins();
    Scope copy = source;

    // For a name held only by the layer, the slot comes filled with the built-in's Value and not
    // empty, as it would for a name that is nowhere.
    EXPECT_EQ(copy.lookupOrInsert("print").get(), print);
    ValueRef mine = integer(1);
    // Writing through the slot must give the copy an entry of its own. Written into the layer, it
    // would change "print" for the source and for the table.
    copy.lookupOrInsert("print") = mine;
    copy.bind("__RED", mine);

    EXPECT_EQ(copy.find("print"), mine.get());
    EXPECT_EQ(source.find("print"), print);
    EXPECT_EQ(builtin("print"), print);
    EXPECT_EQ(values::builtinTable().find("__RED")->kind(), "string");
    EXPECT_EQ(source.size(), values::builtinTable().size());
    // Rebinding two built-in names hides them and adds nothing, so the copy has as many names as
    // the source.
    EXPECT_EQ(copy.size(), values::builtinTable().size());
    expectMatches(source, overlaid({}));
}

TEST_F(BuiltinLayer, BindNewOfNamesNotHeldMatchesBind) {
    // A built-in's name among them, and more names than are kept in the scope itself.
    for (const std::vector<const char*>& names :
         {std::vector<const char*>{"arg0"}, {"arg0", "print", "arg1"},
          {"b", "a", "print", "", "c", "d"}}) {
        // bindNew takes the Symbol of a name that the scope does not hold yet, so no row contains
        // a name twice.
        Scope s;
        Plain model;
        for (const char* name : names) {
            ValueRef ref = integer(static_cast<std::int64_t>(model.size()));
            model[name] = ref.get();
            s.bindNew(values::intern(name), ref);
        }
        expectMatches(s, model);
        // The built-ins laid over it take the place of its entry of a built-in's name.
        s.overlayBuiltins();
        // Once the built-ins are laid over the scope, the old Value of "print" may be gone, and
        // its address in the model with it. overlaid() replaces that address before anything is
        // compared.
        Plain overlaidModel = overlaid(model);
        expectMatches(s, overlaidModel);
    }
}

TEST_F(BuiltinLayer, OverlayReplacesOwnEntriesOfBuiltinNamesOnly) {
    ValueRef mine = integer(1);
    Scope s;
    s.bind("print", mine);
    s.bind("x", mine);
    s.overlayBuiltins();
    EXPECT_EQ(s.find("print"), builtin("print"));
    EXPECT_EQ(s.find("x"), mine.get());
    // Of the two own entries only "x" remains beside the built-ins, hence one more than the table
    // holds.
    EXPECT_EQ(s.size(), values::builtinTable().size() + 1);

    Scope copy = s;
    // A built-in name rebound above the layer is taken back by laying the built-ins a second time,
    // while "x" survives this too.
    copy.bind("print", mine);
    copy.overlayBuiltins();
    EXPECT_EQ(copy.find("print"), builtin("print"));
    expectMatches(copy, overlaid({{"x", mine.get()}}));
}

TEST_F(BuiltinLayer, MergeWithTheLayerOnEitherSideMatchesThePlainMerge) {
    ValueRef p = integer(1), q = integer(2), x = integer(3), y = integer(4);
    using Bindings = std::vector<std::pair<const char*, ValueRef>>;
    // Describes how to build one side of a merge. A built-in name in the first list is replaced if
    // the layer follows, while one in the last list hides the built-in.
    struct Side {
        Bindings before;  // bound before the layer is laid
        bool layer;
        Bindings after;
    };
    struct Case {
        const char* what;
        Side primary;
        Side secondary;
    };
    // In the first row "print" ends as p, from the primary. In the second the primary lacks it, so
    // q comes through and not the built-in that q hides. In the third the primary's built-in beats
    // q. In the last, p wins for "print", x for "x" and the primary's built-in for "__RED".
    const Case table[] = {
        {"layer in secondary, built-in name bound in both",
         {{{"print", p}, {"x", x}}, false, {}},
         {{{"y", y}}, true, {{"print", q}}}},
        {"layer in secondary, built-in name rebound there",
         {{{"x", x}}, false, {}},
         {{{"y", y}}, true, {{"print", q}}}},
        {"layer in primary, built-in name bound in secondary",
         {{{"x", x}}, true, {}},
         {{{"print", q}, {"y", y}}, false, {}}},
        {"layer on both sides",
         {{{"x", x}}, true, {{"print", p}}},
         {{{"x", y}, {"y", y}}, true, {{"__RED", q}}}},
    };
    // Carries out the same steps on the scope and on the model, so that the model is made without
    // using any layer.
    auto build = [](const Side& side, Plain& model) {
        Scope s;
        for (const auto& [name, ref] : side.before) {
            s.bind(name, ref);
            model[name] = ref.get();
        }
        if (side.layer) {
            s.overlayBuiltins();
            model = overlaid(model);
        }
        for (const auto& [name, ref] : side.after) {
            s.bind(name, ref);
            model[name] = ref.get();
        }
        return s;
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        Plain primaryModel, secondaryModel;
        Scope primary = build(row.primary, primaryModel);
        Scope secondary = build(row.secondary, secondaryModel);
        Plain merged = primaryModel;
        // std::map::insert leaves a key that is already present alone, which is exactly the rule
        // that the primary wins.
        for (const auto& entry : secondaryModel) merged.insert(entry);
        expectMatches(values::mergeScopes(primary, secondary), merged);
        expectMatches(primary, primaryModel);
        expectMatches(secondary, secondaryModel);
    }
}



// A layered scope behaves as a copy of the scope beneath: the same bindings in the same order,
// rebinding and new names stay its own, and laying a layer on a layer keeps both correct.
TEST_F(BuiltinLayer, LayeredScopeIsACopyOfTheScopeBeneath) {
    ValueRef a = integer(1), b = integer(2), mine = integer(3);
    Scope beneath;
    beneath.bind("b", b);
    beneath.bind("a", a);
    beneath.overlayBuiltins();
    beneath.bind("print", b);
    // Taken before the rebinding of "print" is added, which goes in on the next lines because it
    // happened after the built-ins were laid.
    const Plain before = overlaid({{"a", a.get()}, {"b", b.get()}});
    Plain model = before;
    model["print"] = b.get();

    // From here on the layer must keep its changes to itself: it rebinds "a" and "b", which lie
    // beneath, and adds "c".
    Scope layer = beneath.layered();
    expectMatches(layer, model);
    layer.bind("a", mine);
    layer.bind("c", mine);
    layer.lookupOrInsert("b") = mine;
    model["a"] = model["b"] = model["c"] = mine.get();
    expectMatches(layer, model);
    EXPECT_EQ(beneath.find("a"), a.get());
    EXPECT_FALSE(beneath.contains("c"));

    // A third level: "d" is its own, "a", "b" and "c" come from the layer below, and "print" comes
    // from the lowest scope.
    Scope second = layer.layered();
    second.bind("d", a);
    Plain secondModel = model;
    secondModel["d"] = a.get();
    expectMatches(second, secondModel);
    expectMatches(layer, model);

    // Laying the built-ins again hides the rebound built-in name beneath as well.
    second.overlayBuiltins();
    secondModel["print"] = builtin("print");
    expectMatches(second, secondModel);

    Listing walked;
    Scope plain = beneath.layered();
    plain.bind("c", mine);
    // forEachOwn leaves out the built-ins but does go through the shared layer: "a" and "b" lie
    // beneath and "c" lies on top. "print" is listed too, since beneath has rebound it to b.
    plain.forEachOwn(
        [&](const std::string& name, const ValueRef& ref) { walked.emplace_back(name, ref.get()); });
    EXPECT_EQ(walked,
              (Listing{{"a", a.get()}, {"b", b.get()}, {"c", mine.get()}, {"print", b.get()}}));
}

// Many names are found through an index: binding, rebinding, inserting empty entries, and the
// built-ins taking away own entries of their names all keep it right, in a map alone and as a
// shared layer beneath a copy.
TEST_F(BuiltinLayer, ManyNamesAreFoundAsThePlainModelFindsThem) {
    Scope s;
    Plain model;
    std::vector<ValueRef> kept;
    for (int i = 0; i < 300; ++i) {
        std::string name = "v";
        // 7919 and 300 have no common factor, so the 300 turns give every number from 0 to 299
        // once, in a scattered order: 0, 119, 238, 57 and so on. The largest product is 2367781,
        // which fits an int.
        name += std::to_string((i * 7919) % 300);
        kept.push_back(integer(i));
        // Every fifth name goes in as an empty entry that is then filled, the others by bind, so
        // both ways of adding a name have to keep the index right.
        if (i % 5 == 0) {
            s.lookupOrInsert(name) = kept.back();
        } else {
            s.bind(name, kept.back());
        }
        model[name] = kept.back().get();
    }
    for (const char* name : {"print", "size", "str"}) {
        s.bind(name, integer(-1));
        // The Value was made inside the bind call, so its address is taken from the scope, which
        // now holds it.
        model[name] = s.find(name);
    }
    expectMatches(s, model);
    Scope above = s.layered();
    // "v7" is among the names beneath, so this hides an entry, while "w" is new. Right after this
    // the scope beneath is compared again to show that neither reached it.
    above.bind("v7", integer(7000));
    above.bind("w", integer(1));
    Plain aboveModel = model;
    aboveModel["v7"] = above.find("v7");
    aboveModel["w"] = above.find("w");
    expectMatches(above, aboveModel);
    expectMatches(s, model);
    above.overlayBuiltins();
    // The scope beneath changes here while the other still rests on its entries. Both are compared
    // afterwards, so the change must not show through.
    s.overlayBuiltins();
    expectMatches(above, overlaid(aboveModel));
    expectMatches(s, overlaid(model));
    // Adds an empty entry after the built-ins are laid; in the model it is a name with nullptr,
    // which contains() has to find.
    s.lookupOrInsert("fresh");
    model = overlaid(model);
    model["fresh"] = nullptr;
    expectMatches(s, model);
}

// A scope tells whether a binding may have changed since it was last asked to forget: binding,
// an entry's slot handed out, clearing and assigning count; reading and changes to a copy do not.
TEST(Scope, TellsWhetherABindingMayHaveChanged) {
    Scope s;
    s.bind("a", integer(1));
    struct Case {
        const char* what;
        std::function<void(Scope&)> change;
        bool changed;
    };
    // The answer leans to the side of yes: handing out a slot counts though nothing is written
    // through it, and assigning counts though the entries are the same. Copying the scope in order
    // to change the copy does not count for the source.
    const Case table[] = {
        {"read", [](Scope& t) { EXPECT_NE(t.find("a"), nullptr); }, false},
        {"copy changed", [](Scope& t) { Scope(t).bind("a", integer(2)); }, false},
        {"layered changed", [](Scope& t) { t.layered().bind("b", integer(2)); }, false},
        {"bind", [](Scope& t) { t.bind("a", integer(2)); }, true},
        {"new name", [](Scope& t) { t.bind("c", integer(2)); }, true},
        {"slot", [](Scope& t) { t.lookupOrInsert("a"); }, true},
        {"assigned", [](Scope& t) { t = Scope(t); }, true},
        {"cleared", [](Scope& t) { t.clear(); }, true},
    };
    for (const Case& row : table) {
        SCOPED_TRACE(row.what);
        // Every row works on a fresh copy, so no change carries over into the next, and forgetting
        // first means that just the row's own action is measured.
        Scope t = s;
        t.forgetChanges();
        row.change(t);
        EXPECT_EQ(t.bindingsChanged(), row.changed);
    }
}

}  // namespace
