// Scope: name order, lookupOrInsert, sharing between copies, mergeScopes, and the built-in
// layer, each checked against a plain ordered map of names to Values.
#include <gtest/gtest.h>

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

Listing listing(const Scope& s) {
    Listing out;
    s.forEach(
        [&](const std::string& name, const ValueRef& ref) { out.emplace_back(name, ref.get()); });
    return out;
}

Listing listing(const Plain& model) {
    return Listing(model.begin(), model.end());
}

std::vector<std::string> names(const Scope& s) {
    std::vector<std::string> out;
    for (const auto& entry : listing(s)) out.push_back(entry.first);
    return out;
}

ValueRef integer(std::int64_t i) {
    return values::makeRef(values::makeInteger(i));
}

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
    const Case table[] = {
        {{"b", "B", "a", "ab"}, {"B", "a", "ab", "b"}},
        {{"\xff", "\x80", "z", "a\x80", "a", "", "~", "\x7f", "ab"},
         {"", "a", "ab", "a\x80", "z", "~", "\x7f", "\x80", "\xff"}},
        {{"x1", "x10", "x2", "_x", "X"}, {"X", "_x", "x1", "x10", "x2"}},
    };
    for (const Case& row : table) {
        Scope s;
        for (const std::string& name : row.inserted) s.bind(name, integer(1));
        EXPECT_EQ(names(s), row.listed);
    }
}

// Names are compared in pieces by their length: a difference at any byte of any length, or
// in the length alone, tells two names apart.
TEST(Scope, NamesDifferingInAnyOneByteAreDifferent) {
    for (std::size_t n = 1; n <= 12; ++n) {
        const std::string name = std::string("abcdefghijkl").substr(0, n);
        EXPECT_TRUE(values::detail::sameName(std::string(name), name));
        EXPECT_FALSE(values::detail::sameName(name + "m", name));
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = name;
            other[at] = '\x80';
            EXPECT_FALSE(values::detail::sameName(other, name)) << n << " " << at;
        }
    }
}

TEST(Scope, LookupOrInsertLeavesAnEmptyEntryBehind) {
    Scope s;
    EXPECT_FALSE(s.contains("missing"));
    ValueRef& slot = s.lookupOrInsert("missing");
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(s.contains("missing"));
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.find("missing"), nullptr);
    ASSERT_NE(s.findRef("missing"), nullptr);
    EXPECT_EQ(*s.findRef("missing"), nullptr);

    ValueRef bound = integer(4);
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
    EXPECT_EQ(first.find("x")->intValue, 2);

    copy.bind("x", integer(3));
    copy.bind("y", integer(4));
    copy.lookupOrInsert("z");
    EXPECT_EQ(first.find("x"), x.get());
    EXPECT_EQ(first.find("x")->intValue, 2);
    EXPECT_FALSE(first.contains("y"));
    EXPECT_FALSE(first.contains("z"));

    first.bind("w", integer(5));
    EXPECT_FALSE(copy.contains("w"));
    EXPECT_EQ(copy.find("x")->intValue, 3);
}

TEST(Scope, AssignReplacesEntriesAndSelfAssignChangesNothing) {
    Scope source;
    source.bind("a", integer(1));
    Scope target;
    target.bind("b", integer(2));
    target = source;
    EXPECT_EQ(names(target), std::vector<std::string>{"a"});
    EXPECT_EQ(target.find("a"), source.find("a"));

    const Listing before = listing(source);
    Scope& alias = source;
    source = alias;
    EXPECT_EQ(listing(source), before);
}

TEST(Scope, ClearDropsEntriesAndLeavesTheValues) {
    ValueRef kept = integer(8);
    Scope s;
    s.bind("k", kept);
    Scope copy = s;
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.contains("k"));
    EXPECT_EQ(kept->intValue, 8);
    EXPECT_EQ(copy.find("k"), kept.get());
}

// Names bound as lasting names are kept in the scope itself while they are few; the scope
// lists, finds, copies and rebinds them exactly as entries of a map, also after they have
// moved into one (a fourth lasting name, any other name, a shared layer beneath).
TEST(Scope, LastingNamesBehaveAsAnyOtherEntries) {
    struct Step {
        const char* name;
        bool lasting;
    };
    const std::vector<std::vector<Step>> table = {
        {{"self", true}, {"arg0", true}, {"arg1", true}},
        {{"arg1", true}, {"arg0", true}, {"self", true}, {"arg2", true}},
        {{"arg0", true}, {"x", false}, {"self", true}},
        {{"arg0", true}, {"arg0", true}, {"self", true}, {"arg0", true}},
    };
    for (const auto& steps : table) {
        for (bool onLayer : {false, true}) {
            Scope beneath;
            beneath.bind("arg1", integer(-1));
            beneath.bind("z", integer(-2));
            Scope s = onLayer ? beneath.layered() : Scope();
            Plain model;
            if (onLayer) model = {{"arg1", beneath.find("arg1")}, {"z", beneath.find("z")}};
            std::vector<ValueRef> kept;
            for (const Step& step : steps) {
                kept.push_back(integer(static_cast<std::int64_t>(kept.size())));
                if (step.lasting)
                    s.bindLastingName(step.name, kept.back());
                else
                    s.bind(step.name, kept.back());
                model[step.name] = kept.back().get();
                expectMatches(s, model);
            }
            const Plain before = model;
            Scope copy = s;
            copy.bindLastingName("arg0", integer(99));
            copy.lookupOrInsert("self") = integer(98);
            expectMatches(s, before);
            Scope moved = std::move(copy);
            EXPECT_EQ(moved.find("arg0")->intValue, 99);
            EXPECT_EQ(moved.find("self")->intValue, 98);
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

        merged.bind("added", integer(9));
        EXPECT_FALSE(primary.contains("added"));
        EXPECT_FALSE(secondary.contains("added"));
        expectMatches(primary, row.primary);
        expectMatches(secondary, row.secondary);
    }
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
    static void SetUpTestSuite() { builtins::registerBuiltins(); }

    // What a plain scope holds after every BuiltinTable entry was written over it.
    static Plain overlaid(Plain model) {
        values::builtinTable().forEach(
            [&](const std::string& name, const ValueRef& ref) { model[name] = ref.get(); });
        return model;
    }

    static const Value* builtin(const char* name) { return values::builtinTable().find(name); }
};

TEST_F(BuiltinLayer, ListsBuiltinsMergedInNameOrder) {
    ASSERT_NE(builtin("print"), nullptr);
    ASSERT_NE(builtin("__RED"), nullptr);
    ValueRef mine = integer(1), other = integer(2);
    Scope s;
    Plain model;
    for (const char* name : {"zz", "A", "\x80", "_", "printx", "a", "", "__RED_"}) {
        s.bind(name, other);
        model[name] = other.get();
    }
    s.bind("print", mine);
    s.overlayBuiltins();
    expectMatches(s, overlaid(model));

    // Names bound after the layer go beside it; a built-in name rebound stays listed once.
    s.bind("print", mine);
    s.bind("m", mine);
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

    EXPECT_EQ(copy.lookupOrInsert("print").get(), print);
    ValueRef mine = integer(1);
    copy.lookupOrInsert("print") = mine;
    copy.bind("__RED", mine);

    EXPECT_EQ(copy.find("print"), mine.get());
    EXPECT_EQ(source.find("print"), print);
    EXPECT_EQ(builtin("print"), print);
    EXPECT_EQ(values::builtinTable().find("__RED")->kind(), "string");
    EXPECT_EQ(source.size(), values::builtinTable().size());
    EXPECT_EQ(copy.size(), values::builtinTable().size());
    expectMatches(source, overlaid({}));
}

TEST_F(BuiltinLayer, OverlayReplacesOwnEntriesOfBuiltinNamesOnly) {
    ValueRef mine = integer(1);
    Scope s;
    s.bind("print", mine);
    s.bind("x", mine);
    s.overlayBuiltins();
    EXPECT_EQ(s.find("print"), builtin("print"));
    EXPECT_EQ(s.find("x"), mine.get());
    EXPECT_EQ(s.size(), values::builtinTable().size() + 1);

    Scope copy = s;
    copy.bind("print", mine);
    copy.overlayBuiltins();
    EXPECT_EQ(copy.find("print"), builtin("print"));
    expectMatches(copy, overlaid({{"x", mine.get()}}));
}

TEST_F(BuiltinLayer, MergeWithTheLayerOnEitherSideMatchesThePlainMerge) {
    ValueRef p = integer(1), q = integer(2), x = integer(3), y = integer(4);
    using Bindings = std::vector<std::pair<const char*, ValueRef>>;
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
        for (const auto& entry : secondaryModel) merged.insert(entry);
        expectMatches(values::mergeScopes(primary, secondary), merged);
        expectMatches(primary, primaryModel);
        expectMatches(secondary, secondaryModel);
    }
}

}  // namespace

// A layered scope behaves as a copy of the scope beneath: the same bindings in the same order,
// rebinding and new names stay its own, and laying a layer on a layer keeps both correct.
TEST_F(BuiltinLayer, LayeredScopeIsACopyOfTheScopeBeneath) {
    ValueRef a = integer(1), b = integer(2), mine = integer(3);
    Scope beneath;
    beneath.bind("b", b);
    beneath.bind("a", a);
    beneath.overlayBuiltins();
    beneath.bind("print", b);
    const Plain before = overlaid({{"a", a.get()}, {"b", b.get()}});
    Plain model = before;
    model["print"] = b.get();

    Scope layer = beneath.layered();
    expectMatches(layer, model);
    layer.bind("a", mine);
    layer.bind("c", mine);
    layer.lookupOrInsert("b") = mine;
    model["a"] = model["b"] = model["c"] = mine.get();
    expectMatches(layer, model);
    EXPECT_EQ(beneath.find("a"), a.get());
    EXPECT_FALSE(beneath.contains("c"));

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
    plain.forEachOwn(
        [&](const std::string& name, const ValueRef& ref) { walked.emplace_back(name, ref.get()); });
    EXPECT_EQ(walked,
              (Listing{{"a", a.get()}, {"b", b.get()}, {"c", mine.get()}, {"print", b.get()}}));
}

// A name map of more than a few names remembers lookups by where the name lies; the same place
// holding another name, or an erased entry, must never be answered from memory.
TEST(NameMap, RemembersLookupsOnlyForTheSameName) {
    values::NameMap map;
    ValueRef alpha = integer(1), beta = integer(2);
    map.emplace("alpha", alpha);
    map.emplace("beta", beta);
    for (const char* other : {"gamma", "delta", "epsilon", "zeta"}) map.emplace(other, integer(3));
    std::string probe = "alpha";
    ASSERT_NE(map.findEntry(probe), nullptr);
    EXPECT_EQ(*map.findEntry(probe), alpha);
    probe.assign("beta");  // the same storage, another name
    ASSERT_NE(map.findEntry(probe), nullptr);
    EXPECT_EQ(*map.findEntry(probe), beta);
    probe.assign("bet");
    EXPECT_EQ(map.findEntry(probe), nullptr);
    probe.assign("beta");
    map.erase(map.find("beta"));
    EXPECT_EQ(map.findEntry(probe), nullptr);
    values::NameMap copy(map);
    probe.assign("alpha");
    EXPECT_EQ(*copy.findEntry(probe), alpha);
}

// The Value the view's remembered lookup of the name gives; empty when none.
ValueRef foundThrough(const eval::ScopeView& view, const std::string& name,
                      eval::LookupSite& site) {
    const ValueRef* ref = view.findRef(name, site);
    return ref ? *ref : ValueRef();
}

// A remembered lookup answers only while the layers it searched are unchanged: a name bound
// above it, a layer swapped in, an entry erased or rebound must all be seen.
TEST(LookupSite, IsRenewedWhenTheLayersSearchedChange) {
    Scope outer;
    Scope local;
    ValueRef first = integer(1), second = integer(2), third = integer(3);
    local.bind("x", first);
    eval::ScopeView view{&outer, &local};
    eval::LookupSite site;
    const std::string name = "x";
    auto found = [&] { return foundThrough(view, name, site); };
    EXPECT_EQ(found(), first);
    outer.bind("x", second);  // now found in the primary scope first
    EXPECT_EQ(found(), second);
    outer.lookupOrInsert("x") = third;  // rebound in place
    EXPECT_EQ(found(), third);
    outer.clear();
    EXPECT_EQ(found(), first);
    Scope layered = local.layered();  // the same entries beneath a new layer
    view = eval::ScopeView{&layered, nullptr};
    EXPECT_EQ(found(), first);
    layered.bind("x", second);
    EXPECT_EQ(found(), second);
    local.clear();
    local.bind("a", first);
    view = eval::ScopeView{&local, nullptr};
    EXPECT_EQ(found(), ValueRef());
    local.bind("x", third);  // a name missing before, added to the layer searched
    EXPECT_EQ(found(), third);
}

// A lookup confirmed for two Scope objects is answered at once while nothing has changed
// since; a scope assigned, emptied by a move, or destroyed and made again where it lay must
// be searched again.
TEST(LookupSite, HoldsForTheSameScopesOnlyWhileNothingChanged) {
    ValueRef first = integer(1), second = integer(2);
    std::optional<Scope> lying;
    lying.emplace();
    lying->bind("x", first);
    Scope other;
    other.bind("x", second);
    eval::ScopeView view{&*lying, nullptr};
    eval::LookupSite site;
    const std::string name = "x";
    auto found = [&] { return foundThrough(view, name, site); };
    EXPECT_EQ(found(), first);
    EXPECT_EQ(found(), first);
    *lying = other;
    EXPECT_EQ(found(), second);
    Scope taken(std::move(*lying));
    EXPECT_EQ(found(), ValueRef());
    *lying = taken;
    EXPECT_EQ(found(), second);
    lying.reset();
    lying.emplace();  // where the last one lay, with no entries
    EXPECT_EQ(&*lying, view.primary);
    EXPECT_EQ(found(), ValueRef());
}

// A name found in the shared layer beneath a scope's own entries, as a function's own name is
// read from each of its calls: found there again while the own entries lack it, and in the
// own entries as soon as they hold it.
TEST(LookupSite, FindsASharedNameBeneathNewOwnEntries) {
    ValueRef shared = integer(1), own = integer(2), argument = integer(3);
    Scope beneath;
    beneath.bind("f", shared);
    for (const char* other : {"a", "b", "c", "d", "e"}) beneath.bind(other, argument);
    eval::LookupSite site;
    const std::string name = "f";
    for (int call = 0; call < 3; ++call) {
        Scope callee = beneath.layered();
        callee.bind("arg0", argument);
        if (call == 1) callee.bind("f", own);
        Scope empty;
        EXPECT_EQ(foundThrough(eval::ScopeView{&callee, &empty}, name, site),
                  call == 1 ? own : shared);
    }
    Scope changed = beneath;
    changed.bind("f", own);  // the layer beneath is a copy with the name rebound
    Scope callee = changed.layered();
    callee.bind("arg0", argument);
    EXPECT_EQ(foundThrough(eval::ScopeView{&callee, nullptr}, name, site), own);
}

// Laying the built-ins under a scope changes what a remembered lookup finds in it; laying them
// again changes nothing, and a built-in name bound in the scope is taken away by the layer.
TEST_F(BuiltinLayer, LookupSiteSeesTheBuiltinsLaidUnderAScope) {
    Scope s;
    s.bind("x", integer(1));
    eval::ScopeView view{&s, nullptr};
    eval::LookupSite site;
    const std::string name = "print";
    EXPECT_EQ(foundThrough(view, name, site), ValueRef());
    s.overlayBuiltins();
    EXPECT_EQ(foundThrough(view, name, site).get(), builtin("print"));
    s.overlayBuiltins();
    EXPECT_EQ(foundThrough(view, name, site).get(), builtin("print"));
    s.bind("print", integer(2));
    EXPECT_NE(foundThrough(view, name, site).get(), builtin("print"));
    s.overlayBuiltins();
    EXPECT_EQ(foundThrough(view, name, site).get(), builtin("print"));
}

// An argument is found among the own entries of each new call, whether they are a map or
// kept in the scope itself; a call whose own entries lack it finds the name beneath them.
TEST(LookupSite, FindsAnArgumentAmongEachCallsOwnEntries) {
    for (bool lasting : {false, true}) {
        ValueRef beneathValue = integer(1);
        Scope beneath;
        beneath.bind("arg0", beneathValue);
        // Every call's scope is kept, so that no entry of one lies where another's lay.
        std::vector<Scope> callees(5);
        std::vector<ValueRef> arguments;
        for (int call = 0; call < 5; ++call) {
            callees[call] = beneath.layered();
            arguments.push_back(integer(10 + call));
            if (call == 3) callees[call].bindLastingName("arg1", arguments[call]);
            if (call != 2) {
                if (lasting)
                    callees[call].bindLastingName("arg0", arguments[call]);
                else
                    callees[call].bind("arg0", arguments[call]);
            }
            if (call == 4) callees[call].bind("x", arguments[call]);
        }
        eval::LookupSite site;
        const std::string name = "arg0";
        for (int call = 0; call < 5; ++call) {
            EXPECT_EQ(foundThrough(eval::ScopeView{&callees[call], nullptr}, name, site),
                      call == 2 ? beneathValue : arguments[call]);
            // The same entry again, after the call's own entries were rebound in place.
            callees[call].lookupOrInsert("arg0") = arguments[0];
            EXPECT_EQ(foundThrough(eval::ScopeView{&callees[call], nullptr}, name, site),
                      arguments[0]);
        }
    }
}

// A lookup confirmed in two scopes still answers for them after other scopes were made and
// destroyed (as a call does between two reads of its caller), and a copy of a scope, which
// shares its map until either changes, finds what the scope finds until one is changed.
TEST(LookupSite, HoldsAcrossOtherScopesAndForCopiesUntilEitherChanges) {
    ValueRef first = integer(1), second = integer(2), third = integer(3);
    Scope outer;
    outer.bind("x", first);
    outer.bindLastingName("arg0", second);
    Scope local;
    eval::LookupSite xSite, argSite;
    const std::string x = "x", arg0 = "arg0";
    eval::ScopeView view{&outer, &local};
    EXPECT_EQ(foundThrough(view, x, xSite), first);
    for (int i = 0; i < 3; ++i) {
        Scope passing = outer.layered();
        passing.bindLastingName("arg0", third);
        EXPECT_EQ(foundThrough(eval::ScopeView{&passing, nullptr}, arg0, argSite), third);
    }
    EXPECT_EQ(foundThrough(view, x, xSite), first);
    EXPECT_EQ(foundThrough(view, arg0, argSite), second);

    Scope copy = outer;
    eval::ScopeView copyView{&copy, &local};
    EXPECT_EQ(foundThrough(copyView, x, xSite), first);
    copy.bind("x", third);
    EXPECT_EQ(foundThrough(copyView, x, xSite), third);
    EXPECT_EQ(foundThrough(view, x, xSite), first);
    outer.bind("x", second);
    EXPECT_EQ(foundThrough(view, x, xSite), second);
    EXPECT_EQ(foundThrough(copyView, x, xSite), third);
    local.bind("arg0", first);  // beneath the primary scope's own entry: not found
    EXPECT_EQ(foundThrough(copyView, arg0, argSite), second);
}
