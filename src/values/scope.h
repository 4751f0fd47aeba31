// Scope: the ordered map from a name to a ValueRef, iterated in unsigned byte order of the
// names. Copies are O(1) (copy-on-write); a copy shares the Values, never duplicates them.
// Also owns the BuiltinTable, which a scope can carry as a shared bottom layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "values/shared.h"

namespace values {

struct Value;
using ValueRef = values::Shared<Value>;

// Unsigned byte order of names. Names are short: they are compared here byte by byte, which
// most often decides at the first byte, without a call into the library.
struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return a.size() < b.size();
    }
};

namespace detail {
// The last stamp given out. It moves on whenever a layer of names is made or changed and
// whenever a Scope is made, assigned or destroyed: while it stands still, every scope still
// finds every name where it found it before.
inline std::uint64_t lastStamp = 0;

inline std::uint64_t newStamp() {
    return ++lastStamp;
}

// Four bytes of a name, as one number.
inline std::uint32_t fourBytes(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether the entry's name is the name.
inline bool sameName(std::string_view key, std::string_view name) {
    const std::size_t n = name.size();
    if (key.size() != n) return false;
    // Names of four to eight bytes are their first and last four (which may overlap); shorter
    // ones are compared byte by byte, longer ones by the library, which is faster on them.
    if (n >= 4 && n <= 8)
        return ((fourBytes(key.data()) ^ fourBytes(name.data())) |
                (fourBytes(key.data() + n - 4) ^ fourBytes(name.data() + n - 4))) == 0;
    if (n > 8) return std::memcmp(key.data(), name.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (key[i] != name[i]) return false;
    return true;
}

// One of 64 bits by the shape of a name (its length, first and last byte).
inline std::uint64_t shapeBit(std::string_view name) {
    if (name.empty()) return 1;
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    return std::uint64_t{1} << ((name.size() * 7 + first * 3 + last) & 63);
}
}  // namespace detail

// The entries of one layer of a scope. It remembers its last few lookups by where the looked-up
// name lies in memory (the same token text asks again and again); a remembered entry answers
// only a name equal to its own, and erasing forgets them all.
// A mask with one bit per shape of name (its length, first and last byte) tells most names it
// does not hold without a search.
// Its stamp is renewed whenever an entry is added or erased, and no two layers ever had the
// same stamp: a lookup remembered with the stamps of the layers it searched still holds while
// they are the same (the entry it found keeps its place until it is erased).
// The map is held privately: every change goes through the members below, which renew the
// stamp; the map's own insert, clear and the like are not reachable.
class NameMap : private std::map<std::string, ValueRef, NameOrder,
                                 PoolAllocator<std::pair<const std::string, ValueRef>>> {
    using Base = std::map<std::string, ValueRef, NameOrder,
                          PoolAllocator<std::pair<const std::string, ValueRef>>>;

  public:
    using Base::const_iterator;
    using Base::iterator;
    using Base::mapped_type;
    using Base::value_type;
    using Base::begin;
    using Base::empty;
    using Base::end;
    using Base::size;

    const_iterator find(std::string_view name) const { return Base::find(name); }

    NameMap() {}
    NameMap(const NameMap& other) : Base(other), shapes_(other.shapes_) {}
    NameMap& operator=(const NameMap&) = delete;

    std::uint64_t stamp() const { return stamp_; }

    // Adds the entry unless the name has one; the name's text is made in the entry itself.
    std::pair<iterator, bool> emplace(std::string_view name, ValueRef ref) {
        stamp_ = newStamp();
        shapes_ |= detail::shapeBit(name);
        return Base::emplace(std::piecewise_construct, std::forward_as_tuple(name),
                             std::forward_as_tuple(std::move(ref)));
    }
    mapped_type& operator[](const std::string& name) {
        stamp_ = newStamp();
        shapes_ |= detail::shapeBit(name);
        return Base::operator[](name);
    }

    // The entry's reference (possibly empty); nullptr when the name has no entry.
    const ValueRef* findEntry(std::string_view name) const {
        // Few entries are compared one by one: a search of the tree compares the name twice
        // in full.
        if (size() > kScannedEntries) return findInTree(name);
        for (const value_type& entry : *this)
            if (detail::sameName(entry.first, name)) return &entry.second;
        return nullptr;
    }
    iterator erase(const_iterator it) {
        stamp_ = newStamp();
        if (recentKept_) forgetLookups();
        return Base::erase(it);
    }

  private:
    static constexpr std::size_t kScannedEntries = 4;
    const ValueRef* findInTree(std::string_view name) const;
    static std::uint64_t newStamp() { return detail::newStamp(); }
    void forgetLookups() const {
        for (Recent& r : recent_) r = Recent{nullptr, nullptr};
        recentKept_ = true;
    }
    struct Recent {
        const char* name;
        const value_type* entry;
    };
    // Filled only once the map is searched as a tree (small maps never read it).
    mutable Recent recent_[8];
    mutable bool recentKept_ = false;
    std::uint64_t stamp_ = newStamp();
    // The shape bits of every name ever added (an erased name's bit may stay).
    std::uint64_t shapes_ = 0;
};

namespace detail {
// The own entries of a scope that has no map, kept in place while they are few: a call binds
// its arguments so, without a map made and freed for them. Only names whose text lives as long
// as the program go here (arg0, arg1, ..., self), never a built-in's name; they are kept in
// name order. The stamp is renewed whenever an entry is added and whenever the entries are
// copied or moved: a lookup remembered with it points into this very object.
class FewEntries {
  public:
    static constexpr std::size_t kCapacity = 3;
    using Entry = std::pair<std::string_view, ValueRef>;

    FewEntries() noexcept {}
    FewEntries(const FewEntries& other) { copyFrom(other); }
    FewEntries(FewEntries&& other) noexcept { moveFrom(other); }
    FewEntries& operator=(const FewEntries& other) {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    FewEntries& operator=(FewEntries&& other) noexcept {
        if (this != &other) {
            clear();
            moveFrom(other);
        }
        return *this;
    }
    ~FewEntries() { clear(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == kCapacity; }
    std::uint64_t stamp() const { return size_ != 0 ? stamp_ : 0; }
    const Entry* begin() const { return entries(); }
    const Entry* end() const { return entries() + size_; }

    // The name's reference; nullptr when no entry has the name.
    const ValueRef* find(std::string_view name) const {
        for (std::size_t i = 0; i < size_; ++i)
            if (sameName(entries()[i].first, name)) return &entries()[i].second;
        return nullptr;
    }
    ValueRef* find(std::string_view name) {
        return const_cast<ValueRef*>(std::as_const(*this).find(name));
    }
    // Entry i's reference when that entry has the name; nullptr otherwise.
    const ValueRef* findAt(std::size_t i, std::string_view name) const {
        return i < size_ && sameName(entries()[i].first, name) ? &entries()[i].second : nullptr;
    }
    // The place of the entry whose reference `ref` is; kCapacity when it is none of them.
    std::size_t placeOf(const ValueRef* ref) const {
        for (std::size_t i = 0; i < size_; ++i)
            if (&entries()[i].second == ref) return i;
        return kCapacity;
    }

    // Adds an entry for a name none has, whose text outlives the entry; there must be room.
    void insert(std::string_view name, ValueRef ref) noexcept {
        Entry* e = entries();
        std::size_t at = size_;
        if (at == 0 || NameOrder{}(e[at - 1].first, name)) {
            new (e + at) Entry(name, std::move(ref));  // after every entry there is
        } else {
            while (at > 0 && NameOrder{}(name, e[at - 1].first)) --at;
            new (e + size_) Entry();
            for (std::size_t i = size_; i > at; --i) e[i] = std::move(e[i - 1]);
            e[at].first = name;
            e[at].second = std::move(ref);
        }
        ++size_;
        stamp_ = newStamp();
    }

    void clear() noexcept {
        for (std::size_t i = 0; i < size_; ++i) entries()[i].~Entry();
        size_ = 0;
    }

  private:
    Entry* entries() { return std::launder(reinterpret_cast<Entry*>(storage_)); }
    const Entry* entries() const { return std::launder(reinterpret_cast<const Entry*>(storage_)); }
    void copyFrom(const FewEntries& other) {
        for (std::size_t i = 0; i < other.size_; ++i) {
            new (entries() + i) Entry(other.entries()[i]);
            size_ = i + 1;
        }
        if (size_ != 0) stamp_ = newStamp();
    }
    void moveFrom(FewEntries& other) noexcept {
        for (std::size_t i = 0; i < other.size_; ++i)
            new (entries() + i) Entry(std::move(other.entries()[i]));
        size_ = other.size_;
        other.clear();
        if (size_ != 0) stamp_ = newStamp();
    }

    alignas(Entry) unsigned char storage_[sizeof(Entry) * kCapacity];
    std::uint8_t size_ = 0;
    std::uint64_t stamp_ = 0;
};
}  // namespace detail

// The stamps of the layers a scope looks names up in (0: no such layer); two scopes with the
// same key find the same entries. The lowest bit of `baseAndBuiltins` tells whether the
// built-in layer is searched, the others are the stamp of the shared layer.
struct LayersKey {
    std::uint64_t map = 0;
    std::uint64_t baseAndBuiltins = 0;
    friend bool operator==(const LayersKey& a, const LayersKey& b) {
        return ((a.map ^ b.map) | (a.baseAndBuiltins ^ b.baseAndBuiltins)) == 0;
    }
};

namespace detail {
// Takes a new stamp whenever the Scope it is part of is made from another, assigned or
// destroyed. Holds the Scope's version, renewed whenever the Scope is made from another,
// assigned, moved from, or changes where it finds a name (an entry added, erased or moved, a
// layer laid). No two Scopes share a version but those made empty and unchanged since, whose
// version is 0 (they all find nothing): while a Scope keeps its version, each name is found
// where it was found before.
struct ScopeChangeMark {
    std::uint64_t version = 0;

    ScopeChangeMark() = default;
    ScopeChangeMark(const ScopeChangeMark&) : version(newStamp()) {}
    ScopeChangeMark(ScopeChangeMark&& other) noexcept : version(newStamp()) {
        other.version = newStamp();
    }
    ScopeChangeMark& operator=(const ScopeChangeMark&) {
        version = newStamp();
        return *this;
    }
    ScopeChangeMark& operator=(ScopeChangeMark&& other) noexcept {
        version = newStamp();
        other.version = newStamp();
        return *this;
    }
    ~ScopeChangeMark() { newStamp(); }

    void renew() { version = newStamp(); }
};
}  // namespace detail

class Scope {
  public:
    using Map = NameMap;

    Scope() = default;

    // The entry's slot, inserting an empty reference when the name is absent. The slot may be
    // written to rebind the name; it stays valid until this scope is next changed. Write it
    // before copying the scope: a copy made meanwhile shares the slot until either changes.
    ValueRef& lookupOrInsert(std::string_view name);

    // The entry's reference without inserting: nullptr both for an absent name and for an
    // entry holding an empty reference.
    Value* find(std::string_view name) const;

    // The entry's reference (possibly empty); nullptr when the name has no entry.
    const ValueRef* findRef(std::string_view name) const;

    // findRef layer by layer, in the order it searches: the own entries, the shared layer
    // beneath them, the built-ins.
    const ValueRef* findOwnRef(std::string_view name) const {
        return map_ ? map_->findEntry(name) : few_.find(name);
    }
    // The own entries kept in place (see FewEntries): entry i's reference when it has the
    // name, and the place of an entry's reference among them (FewEntries::kCapacity: none).
    const ValueRef* findFewAt(std::size_t i, std::string_view name) const {
        return few_.findAt(i, name);
    }
    std::size_t fewPlaceOf(const ValueRef* ref) const { return few_.placeOf(ref); }
    const ValueRef* findSharedRef(std::string_view name) const {
        return base_ ? base_->findEntry(name) : nullptr;
    }
    const ValueRef* findBuiltinRef(std::string_view name) const;

    bool contains(std::string_view name) const;

    // Binds the name to `ref`, replacing an earlier binding of the name in this scope.
    void bind(std::string_view name, ValueRef ref);
    // bind, for a name whose text lives as long as the program (a literal) and that is no
    // built-in's name: while the scope has no map and few own entries, the entry is kept in
    // the scope itself. Inline where such an entry is rebound, as each call rebinds the
    // arguments it took over from its caller's scope.
    void bindLastingName(std::string_view name, ValueRef ref) {
        if (!map_)
            if (ValueRef* slot = few_.find(name)) {
                *slot = std::move(ref);
                return;
            }
        bindNewLastingName(name, std::move(ref));
    }

    // Writes every BuiltinTable entry over this scope, replacing entries of the same names.
    // The built-ins are kept as a shared layer, so this costs nothing per entry.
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

    // A scope with the same bindings that keeps this scope's entries beneath as a shared layer:
    // binding a few names in it then copies none of the many beneath.
    Scope layered() const;

    std::size_t size() const;
    bool empty() const {
        if (!map_ && !base_ && !builtins_ && few_.empty()) return true;
        return emptyLayers();
    }
    void clear();

    // The scope's version (see ScopeChangeMark).
    std::uint64_t version() const { return mark_.version; }

    // The stamp of the shared layer (0: none).
    std::uint64_t sharedStamp() const { return base_ ? base_->stamp() : 0; }

    // The stamps of the layers this scope looks names up in.
    LayersKey layersKey() const {
        const std::uint64_t base = base_ ? base_->stamp() : 0;
        return {map_ ? map_->stamp() : few_.stamp(), (base << 1) | (builtins_ ? 1 : 0)};
    }

    // True when both scopes look names up in the same own and shared layers.
    bool sharesLayersWith(const Scope& other) const {
        return map_ == other.map_ && base_ == other.base_ && few_.empty() && other.few_.empty();
    }

    // Keeps the own entries in a map, which copies of the scope share until either changes,
    // instead of in place in each copy.
    void keepOwnEntriesShared() {
        if (!few_.empty()) mutableMap();
    }

    // True when both scopes are the same map with the same built-in layer (then a merge of
    // the two is a copy of either).
    bool sameAs(const Scope& other) const {
        if (this == &other) return true;
        return map_ == other.map_ && base_ == other.base_ && builtins_ == other.builtins_ &&
               few_.empty() && other.few_.empty();
    }

  private:
    friend Scope mergeScopes(const Scope& primary, const Scope& secondary);
    Map& mutableMap();
    void bindNewLastingName(std::string_view name, ValueRef ref);
    void layBuiltins();
    // The own map's entry for the name, writable (the map is copied first when it is shared);
    // nullptr when the own map has none.
    ValueRef* ownSlot(std::string_view name);
    static bool isBuiltinName(std::string_view name);
    bool emptyLayers() const;
    // Whether merging this (as primary) over secondary is cheaper as a layer over secondary.
    bool layersOverCheaply(const Scope& secondary) const;
    // The same bindings with the shared layer copied into the own map.
    Scope flattened() const;

    values::Shared<Map> map_;
    // The own entries while there is no map_ and they are few.
    detail::FewEntries few_;
    // Entries beneath those of map_ (and above the built-ins), shared with the scope this one
    // was layered on; never changed through this scope.
    values::Shared<const Map> base_;
    std::size_t baseBuiltinNamed_ = 0;
    // Every BuiltinTable entry is visible beneath the entries of map_.
    bool builtins_ = false;
    // How many entries of map_ carry the name of a built-in.
    std::size_t builtinNamed_ = 0;
    detail::ScopeChangeMark mark_;
};

// A new scope: every entry of primary, plus the entries of secondary whose names primary lacks.
Scope mergeScopes(const Scope& primary, const Scope& secondary);

// The global table of built-in functions and constants, filled once at start-up.
Scope& builtinTable();

// Must be called after the BuiltinTable has been filled and before any scope uses it.
void sealBuiltinTable();

namespace detail {
// Calls f for the entries of two layers in name order; of two entries with one name, only the
// upper one. A missing lower layer is empty.
template <class Upper, class Map, class F>
void walkLayers(const Upper& upper, const Map* lower, F&& f) {
    static const Map none;
    if (!lower) lower = &none;
    auto a = upper.begin();
    auto b = lower->begin();
    while (a != upper.end() || b != lower->end()) {
        if (b == lower->end() || (a != upper.end() && NameOrder{}(a->first, b->first))) {
            f(a->first, a->second);
            ++a;
        } else if (a == upper.end() || NameOrder{}(b->first, a->first)) {
            f(b->first, b->second);
            ++b;
        } else {
            f(a->first, a->second);
            ++a;
            ++b;
        }
    }
}
}  // namespace detail

namespace detail {
// f(name, ref) for a name that is a std::string or the text of one.
template <class F>
auto withStringName(F& f) {
    return [&f](const auto& name, const ValueRef& ref) {
        if constexpr (std::is_same_v<std::decay_t<decltype(name)>, std::string_view>)
            f(std::string(name), ref);
        else
            f(name, ref);
    };
}
}  // namespace detail

template <class F>
void Scope::forEachOwn(F&& f) const {
    if (map_)
        detail::walkLayers(*map_, base_.get(), f);
    else
        detail::walkLayers(few_, base_.get(), detail::withStringName(f));
}

template <class F>
void Scope::forEach(F&& f) const {
    if (base_) {
        flattened().forEach(f);
        return;
    }
    const Map* builtins = builtins_ ? builtinTable().map_.get() : nullptr;
    if (map_)
        detail::walkLayers(*map_, builtins, f);
    else
        detail::walkLayers(few_, builtins, detail::withStringName(f));
}

}  // namespace values
