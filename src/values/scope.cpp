#include "values/scope.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "values/value.h"

namespace values {
namespace {

Scope& tableStorage() {
    static Scope table;
    return table;
}

// The built-ins found by the shape of their name (length and first byte): most shapes belong
// to one built-in or none, so a lookup compares one name at most, mostly none.
constexpr std::size_t kShapeLengths = 64;

struct BuiltinIndex {
    struct Entry {
        std::string_view name;
        const ValueRef* ref;
    };
    std::vector<Entry> entries;  // grouped by shape
    std::uint16_t first[kShapeLengths][256] = {};
    std::uint8_t count[kShapeLengths][256] = {};
};

// Made empty before any code runs (no guard on every lookup), filled by sealBuiltinTable.
BuiltinIndex builtinIndexStorage;

BuiltinIndex& builtinIndex() {
    return builtinIndexStorage;
}

const ValueRef* findBuiltin(std::string_view name) {
    if (name.empty() || name.size() >= kShapeLengths) return nullptr;
    const BuiltinIndex& index = builtinIndex();
    const auto firstByte = static_cast<unsigned char>(name[0]);
    const std::size_t begin = index.first[name.size()][firstByte];
    const std::size_t end = begin + index.count[name.size()][firstByte];
    for (std::size_t i = begin; i < end; ++i) {
        // The names of one shape share their length and first byte: the last tells most apart.
        const std::string_view candidate = index.entries[i].name;
        if (candidate.back() == name.back() && candidate == name) return index.entries[i].ref;
    }
    return nullptr;
}

}  // namespace

const ValueRef* NameMap::findInTree(std::string_view name) const {
    // Short names lie inside their std::string, and the tokens of a statement lie 32 bytes
    // apart: the bits above the fifth tell them apart.
    if (!recentKept_) forgetLookups();
    const auto address = reinterpret_cast<std::uintptr_t>(name.data());
    Recent& recent = recent_[((address >> 3) ^ (address >> 6) ^ (address >> 9)) % std::size(recent_)];
    if (recent.name == name.data() && recent.entry && detail::sameName(recent.entry->first, name))
        return &recent.entry->second;
    if ((shapes_ & detail::shapeBit(name)) == 0) return nullptr;
    auto it = find(name);
    if (it == end()) return nullptr;
    recent.name = name.data();
    recent.entry = &*it;
    return &it->second;
}

Scope& builtinTable() {
    return tableStorage();
}

void sealBuiltinTable() {
    // The index points into the table's map, whose entries stay where they are from here on.
    tableStorage().keepOwnEntriesShared();
    BuiltinIndex& index = builtinIndex();
    index = BuiltinIndex();
    std::vector<BuiltinIndex::Entry> all;
    tableStorage().forEachOwn([&](const std::string& name, const ValueRef& ref) {
        if (!name.empty() && name.size() < kShapeLengths) all.push_back({name, &ref});
    });
    auto shape = [](std::string_view name) {
        return name.size() * 256 + static_cast<unsigned char>(name[0]);
    };
    std::stable_sort(all.begin(), all.end(),
                     [&](const auto& a, const auto& b) { return shape(a.name) < shape(b.name); });
    for (const BuiltinIndex::Entry& entry : all) {
        const auto firstByte = static_cast<unsigned char>(entry.name[0]);
        if (index.count[entry.name.size()][firstByte]++ == 0)
            index.first[entry.name.size()][firstByte] =
                static_cast<std::uint16_t>(index.entries.size());
        index.entries.push_back(entry);
    }
}

bool Scope::isBuiltinName(std::string_view name) {
    return findBuiltin(name) != nullptr;
}

Scope::Map& Scope::mutableMap() {
    if (!map_) {
        // The entries kept in place move into the map: copied first, so that none is lost
        // when memory runs out meanwhile.
        auto made = values::makeShared<Map>();
        for (const auto& [name, ref] : few_) made->emplace(name, ref);
        few_.clear();
        map_ = std::move(made);
        mark_.renew();
    } else if (map_.use_count() > 1) {
        map_ = values::makeShared<Map>(*map_);
        mark_.renew();
    }
    return *map_;
}

ValueRef* Scope::ownSlot(std::string_view name) {
    if (!map_) return few_.find(name);
    // Whether the name is found or not, the caller changes the map: it is made this scope's
    // alone first. The map's entries are not const.
    return const_cast<ValueRef*>(mutableMap().findEntry(name));
}

ValueRef& Scope::lookupOrInsert(std::string_view name) {
    if (ValueRef* slot = ownSlot(name)) return *slot;
    ValueRef initial;
    auto beneath = base_ ? base_->find(name) : Map::const_iterator();
    if (base_ && beneath != base_->end()) {
        initial = beneath->second;
    } else if (builtins_) {
        if (const ValueRef* builtin = findBuiltin(name)) initial = *builtin;
    }
    if (isBuiltinName(name)) ++builtinNamed_;
    auto [it, inserted] = mutableMap().emplace(name, std::move(initial));
    mark_.renew();
    return it->second;
}

const ValueRef* Scope::findRef(std::string_view name) const {
    if (const ValueRef* ref = findOwnRef(name)) return ref;
    if (const ValueRef* ref = findSharedRef(name)) return ref;
    return findBuiltinRef(name);
}

const ValueRef* Scope::findBuiltinRef(std::string_view name) const {
    return builtins_ ? findBuiltin(name) : nullptr;
}

Value* Scope::find(std::string_view name) const {
    const ValueRef* ref = findRef(name);
    return ref ? ref->get() : nullptr;
}

bool Scope::contains(std::string_view name) const {
    return findRef(name) != nullptr;
}

void Scope::bind(std::string_view name, ValueRef ref) {
    // lookupOrInsert(name) = ref, without looking beneath for a first value that is replaced.
    if (ValueRef* slot = ownSlot(name)) {
        *slot = std::move(ref);
        return;
    }
    if (isBuiltinName(name)) ++builtinNamed_;
    mutableMap().emplace(name, std::move(ref));
    mark_.renew();
}

void Scope::bindNewLastingName(std::string_view name, ValueRef ref) {
    if (!map_ && !few_.full()) {
        few_.insert(name, std::move(ref));
        mark_.renew();
        return;
    }
    bind(name, std::move(ref));
}

void Scope::layBuiltins() {
    // Laying the built-ins changes what the scope finds; once laid, only the entries that
    // hide them are taken away below (which renews the stamps itself).
    if (!builtins_) detail::newStamp();
    if (baseBuiltinNamed_ != 0) *this = flattened();
    if (builtinNamed_ != 0) {
        Map& own = mutableMap();
        for (auto it = own.begin(); it != own.end();) {
            if (isBuiltinName(it->first))
                it = own.erase(it);
            else
                ++it;
        }
        builtinNamed_ = 0;
        mark_.renew();
    }
    if (!builtins_) mark_.renew();
    builtins_ = true;
}

std::size_t Scope::size() const {
    if (base_) return flattened().size();
    std::size_t own = map_ ? map_->size() : few_.size();
    if (!builtins_) return own;
    return own - builtinNamed_ + builtinTable().size();
}

bool Scope::emptyLayers() const {
    if ((map_ && !map_->empty()) || !few_.empty()) return false;
    if (base_ && !base_->empty()) return false;
    return !builtins_ || builtinTable().size() == 0;
}

void Scope::clear() {
    detail::newStamp();
    map_.reset();
    few_.clear();
    base_.reset();
    baseBuiltinNamed_ = 0;
    builtins_ = false;
    builtinNamed_ = 0;
    mark_.renew();
}

bool Scope::layersOverCheaply(const Scope& secondary) const {
    // With the built-ins in primary, a built-in name bound in secondary must stay hidden, which
    // a layer over secondary would not do.
    if (base_ || (builtins_ && (secondary.builtinNamed_ != 0 || secondary.baseBuiltinNamed_ != 0)))
        return false;
    const std::size_t own = map_ ? map_->size() : few_.size();
    const std::size_t beneath = (secondary.map_ ? secondary.map_->size() : secondary.few_.size()) +
                                (secondary.base_ ? secondary.base_->size() : 0);
    return own < beneath;
}

Scope Scope::layered() const {
    // A layer is laid on a scope without one; a scope that has one shares it and copies only
    // its own entries, so lookups never go more than two layers deep.
    if (base_ || !map_) return *this;
    detail::newStamp();  // the map is shared from here on
    Scope result;
    result.base_ = map_;
    result.baseBuiltinNamed_ = builtinNamed_;
    result.builtins_ = builtins_;
    result.mark_.renew();
    return result;
}

Scope Scope::flattened() const {
    if (!base_) return *this;
    Scope result;
    result.builtins_ = builtins_;
    auto merged = values::makeShared<Map>(*base_);
    if (map_)
        for (const auto& [name, ref] : *map_) (*merged)[name] = ref;
    for (const auto& [name, ref] : few_) (*merged)[std::string(name)] = ref;
    for (const auto& entry : *merged)
        if (isBuiltinName(entry.first)) ++result.builtinNamed_;
    result.map_ = std::move(merged);
    result.mark_.renew();
    return result;
}

Scope mergeScopes(const Scope& primary, const Scope& secondary) {
    if (primary.sameAs(secondary) || secondary.empty()) return primary;
    if (primary.empty()) return secondary;
    if (primary.layersOverCheaply(secondary)) {
        // The few entries of primary laid over secondary, which is shared, not copied.
        Scope result = secondary.layered();
        primary.forEachOwn(
            [&](const std::string& name, const ValueRef& ref) { result.bind(name, ref); });
        if (primary.builtins_) result.builtins_ = true;
        result.mark_.renew();
        return result;
    }
    Scope result = primary;
    secondary.forEachOwn([&](const std::string& name, const ValueRef& ref) {
        if (!primary.contains(name)) result.bind(name, ref);
    });
    if (secondary.builtins_) result.builtins_ = true;
    result.mark_.renew();
    return result;
}

}  // namespace values
