// Scope: the map from a name to a ValueRef, listed in unsigned byte order of the names. Names
// are Symbols, compared as one pointer. Copies are O(1) (copy-on-write) and share the Values,
// never duplicate them. Also gives the BuiltinTable (the current interpreter's), which a scope
// can show beneath its entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/pool.h"
#include "values/shared.h"
#include "values/symbol.h"

namespace values {

struct Value;
using ValueRef = values::Shared<Value>;

// One entry of a scope: a name and the reference it is bound to (possibly empty).
struct ScopeEntry {
    Symbol name;
    ValueRef ref;
};

// The entries of one layer of a scope, in the order they were added. While they are few they
// are compared one by one; more are found through an index by Symbol.
class NameMap {
  public:
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const ScopeEntry* begin() const { return entries_.data(); }
    const ScopeEntry* end() const { return entries_.data() + entries_.size(); }

    // The entry's reference (possibly empty); nullptr when the name has no entry. Most names
    // asked for and not held are told by their bit; a name held is most often where this or
    // another map last found it.
    const ValueRef* find(Symbol name) const {
        const std::uint32_t place = name.place();
        if (place < entries_.size() && entries_[place].name == name) return &entries_[place].ref;
        if ((bits_ & name.bit()) == 0) return nullptr;
        return findElsewhere(name);
    }
    ValueRef* find(Symbol name) { return const_cast<ValueRef*>(std::as_const(*this).find(name)); }

    // Adds an entry for a name that has none; its reference stays where it is until the map
    // next changes.
    ValueRef& add(Symbol name, ValueRef ref);
    // Removes the name's entry, when there is one.
    void erase(Symbol name);

  private:
    static constexpr std::size_t kScanned = 8;
    // find past the first checks: by the index, or one by one while the entries are few.
    const ValueRef* findElsewhere(Symbol name) const;
    // Enters entry i in the index, which has room for it.
    void place(std::size_t i);
    // Makes the index again for the entries there are, with room for as many again.
    void reindex();

    std::vector<ScopeEntry, PoolAllocator<ScopeEntry>> entries_;
    // Open addressing over a power of two slots: 0 is a free slot, else the entry's place + 1.
    std::vector<std::uint32_t, PoolAllocator<std::uint32_t>> index_;
    std::size_t mask_ = 0;    // index_.size() - 1; 0 while there is no index
    std::uint64_t bits_ = 0;  // the bits of every name ever added
};

class Scope {
  public:
    Scope() = default;
    Scope(const Scope& other);
    Scope(Scope&& other) noexcept;
    Scope& operator=(const Scope& other);
    Scope& operator=(Scope&& other) noexcept;
    ~Scope() { dropFew(); }

    // The entry's slot, inserting an empty reference when the name is absent. The slot may be
    // written to rebind the name; it stays valid until this scope is next changed. Write it
    // before copying the scope: a copy made meanwhile shares the slot until either changes.
    ValueRef& lookupOrInsert(Symbol name);
    ValueRef& lookupOrInsert(std::string_view name) { return lookupOrInsert(intern(name)); }

    // The entry's reference (possibly empty); nullptr when the name has no entry.
    const ValueRef* findRef(Symbol name) const {
        if (const ValueRef* ref = findOwnRef(name)) return ref;
        if (base_)
            if (const ValueRef* ref = base_->find(name)) return ref;
        return builtins_ ? name.builtin() : nullptr;
    }
    const ValueRef* findRef(std::string_view name) const;

    // The entry's Value: nullptr both for an absent name and for an empty reference.
    Value* find(Symbol name) const {
        const ValueRef* ref = findRef(name);
        return ref ? ref->get() : nullptr;
    }
    Value* find(std::string_view name) const;

    // The reference among this scope's own entries (not the shared layer, not the built-ins).
    const ValueRef* findOwnRef(Symbol name) const {
        if (map_) return map_->find(name);
        for (std::uint8_t i = 0; i < fewCount_; ++i)
            if (few_[i].entry.name == name) return &few_[i].entry.ref;
        return nullptr;
    }

    bool contains(Symbol name) const { return findRef(name) != nullptr; }
    bool contains(std::string_view name) const { return findRef(name) != nullptr; }

    // Binds the name to `ref`, replacing an earlier binding of the name in this scope.
    void bind(Symbol name, ValueRef ref);
    void bind(std::string_view name, ValueRef ref) { bind(intern(name), std::move(ref)); }
    // bind for a name the scope holds no entry of (the arguments of a new scope): the entry is
    // added without a search for one.
    void bindNew(Symbol name, ValueRef ref);
    // bind for a reference made just now for this binding (makeRef, makeIntegerRef), whose
    // Value was counted when it was made if it is not normal: it is not looked at again.
    void bindMade(Symbol name, ValueRef ref);

    // Writes every BuiltinTable entry over this scope, replacing entries of the same names.
    // The built-ins are shown beneath the entries, so this costs nothing per built-in.
    void overlayBuiltins() {
        if (!builtinsOnTop()) layBuiltins();
    }
    bool hasBuiltins() const { return builtins_; }
    // Whether overlayBuiltins would change nothing.
    bool builtinsOnTop() const { return builtins_ && builtinNamed_ == 0 && baseBuiltinNamed_ == 0; }

    // Calls f(name, ref) for every entry in name order, built-ins included.
    template <class F>
    void forEach(F&& f) const;

    // Calls f(name, ref) for the entries in name order, the built-in layer excluded.
    template <class F>
    void forEachOwn(F&& f) const;

    // forEachOwn in no particular order, for work that does not depend on it.
    template <class F>
    void forEachOwnUnordered(F&& f) const;

    // A scope with the same bindings that keeps this scope's entries beneath as a shared layer:
    // binding a few names in it then copies none of the many beneath.
    Scope layered() const;

    std::size_t size() const;
    bool empty() const {
        if (!map_ && !base_ && !builtins_ && fewCount_ == 0) return true;
        return emptyLayers();
    }
    void clear();

    // Whether a binding of this scope may have changed (an entry added, rebound through a slot
    // or removed, the scope assigned) since the last forgetChanges.
    bool bindingsChanged() const { return changed_; }
    void forgetChanges() { changed_ = false; }

    // Keeps the own entries in a map, which copies of the scope share until either changes,
    // instead of in place in each copy.
    void keepOwnEntriesShared() {
        if (!map_) mutableMap();
    }

    // True when both scopes are the same map with the same built-in layer (then a merge of
    // the two is a copy of either).
    bool sameAs(const Scope& other) const {
        if (this == &other) return true;
        return map_ == other.map_ && base_ == other.base_ && builtins_ == other.builtins_ &&
               fewCount_ == 0 && other.fewCount_ == 0;
    }

  private:
    friend Scope mergeScopes(const Scope& primary, const Scope& secondary);
    friend void sealBuiltinTable();
    static constexpr std::uint8_t kFewCapacity = 3;

    // A scope of no own entries over the own entries of `beneath`, made where it is returned.
    struct LayerOver {};
    Scope(LayerOver, const Scope& beneath);

    // The state of a scope whose entries were moved out: empty.
    void forgetMovedOut() noexcept;
    // Ends the entries kept in place; fewCount_ is then to be set.
    void dropFew() noexcept {
        for (std::uint8_t i = 0; i < fewCount_; ++i) few_[i].entry.~ScopeEntry();
    }
    // Makes the entry kept in place at fewCount_, and counts it.
    ValueRef& placeFew(Symbol name, ValueRef&& ref) noexcept {
        ScopeEntry* made = new (&few_[fewCount_].entry) ScopeEntry{name, std::move(ref)};
        ++fewCount_;
        return made->ref;
    }
    NameMap& mutableMap();
    // The own entry's slot for the name, writable (the map is copied first when it is
    // shared); nullptr when the own entries have none. Inline while the entries are few.
    ValueRef* ownSlot(Symbol name) {
        if (map_) return mapSlot(name);
        for (std::uint8_t i = 0; i < fewCount_; ++i)
            if (few_[i].entry.name == name) return &few_[i].entry.ref;
        return nullptr;
    }
    // ownSlot for the entries of the map.
    ValueRef* mapSlot(Symbol name);
    // Adds an own entry for a name that has none.
    ValueRef& addOwn(Symbol name, ValueRef ref);
    // addOwn, with the common case inline: a name of no built-in among few entries kept in
    // place (a call's arguments and self, a block's first assignments).
    ValueRef& addNew(Symbol name, ValueRef&& ref);
    void layBuiltins();
    bool emptyLayers() const;
    // Whether merging this (as primary) over secondary is cheaper as a layer over secondary.
    bool layersOverCheaply(const Scope& secondary) const;
    // The same bindings with the shared layer copied into the own map.
    Scope flattened() const;
    // Calls f(entry) for every own entry, then for every entry of the shared layer that no own
    // entry hides.
    template <class F>
    void walkOwnLayers(F&& f) const;
    // The entries forEach (with the built-ins) or forEachOwn lists, in name order.
    std::vector<const ScopeEntry*> sortedEntries(bool withBuiltins) const;

    values::Shared<NameMap> map_;
    // Room for an own entry kept in place, made only while it is one of the first fewCount_.
    union FewSlot {
        FewSlot() {}
        ~FewSlot() {}
        ScopeEntry entry;
    };
    // The own entries while there is no map_ and they are few.
    FewSlot few_[kFewCapacity];
    std::uint8_t fewCount_ = 0;
    // Every BuiltinTable entry is visible beneath the own and shared entries.
    bool builtins_ = false;
    bool changed_ = false;
    // Entries beneath the own ones (and above the built-ins), shared with the scope this one
    // was layered on; never changed through this scope.
    values::Shared<const NameMap> base_;
    // How many own entries, and how many entries of base_, carry the name of a built-in.
    std::uint32_t builtinNamed_ = 0;
    std::uint32_t baseBuiltinNamed_ = 0;
};

// A new scope: every entry of primary, plus the entries of secondary whose names primary lacks.
Scope mergeScopes(const Scope& primary, const Scope& secondary);

// A built-in: receives its own argument scope, returns the call's result.
using NativeFunction = Value (*)(Scope& args);

// The current interpreter's table of built-in functions and constants, filled when it is made.
Scope& builtinTable();

// Must be called after the BuiltinTable has been filled and before any scope uses it.
void sealBuiltinTable();

template <class F>
void Scope::walkOwnLayers(F&& f) const {
    if (map_) {
        for (const ScopeEntry& e : *map_) f(e);
    } else {
        for (std::uint8_t i = 0; i < fewCount_; ++i) f(few_[i].entry);
    }
    if (base_)
        for (const ScopeEntry& e : *base_)
            if (!findOwnRef(e.name)) f(e);
}

template <class F>
void Scope::forEachOwnUnordered(F&& f) const {
    walkOwnLayers([&](const ScopeEntry& e) { f(e.name.text(), e.ref); });
}

template <class F>
void Scope::forEachOwn(F&& f) const {
    for (const ScopeEntry* e : sortedEntries(false)) f(e->name.text(), e->ref);
}

template <class F>
void Scope::forEach(F&& f) const {
    for (const ScopeEntry* e : sortedEntries(true)) f(e->name.text(), e->ref);
}

}  // namespace values
