#include "values/scope.h"

#include <unordered_set>

#include "values/value.h"

namespace values {
namespace {

Scope& tableStorage() {
    static Scope table;
    return table;
}

std::unordered_set<std::string_view>& builtinNames() {
    static std::unordered_set<std::string_view> names;
    return names;
}

// Which (length, first character) pairs built-in names have: most variable names are ruled
// out by one bit test before the table is searched.
constexpr std::size_t kShapeLengths = 32;
bool builtinShapes[kShapeLengths][256] = {};

bool mayBeBuiltin(std::string_view name) {
    return !name.empty() && name.size() < kShapeLengths &&
           builtinShapes[name.size()][static_cast<unsigned char>(name[0])];
}

}  // namespace

Scope& builtinTable() {
    return tableStorage();
}

void sealBuiltinTable() {
    auto& names = builtinNames();
    names.clear();
    for (auto& row : builtinShapes)
        for (bool& shape : row) shape = false;
    tableStorage().forEach([&](const std::string& name, const ValueRef&) {
        names.insert(name);
        if (!name.empty() && name.size() < kShapeLengths)
            builtinShapes[name.size()][static_cast<unsigned char>(name[0])] = true;
    });
}

bool Scope::isBuiltinName(std::string_view name) {
    return builtinNames().count(name) != 0;
}

Scope::Map& Scope::mutableMap() {
    if (!map_)
        map_ = values::makeShared<Map>();
    else if (map_.use_count() > 1)
        map_ = values::makeShared<Map>(*map_);
    return *map_;
}

ValueRef& Scope::lookupOrInsert(std::string_view name) {
    if (map_) {
        auto it = map_->find(name);
        if (it != map_->end()) {
            if (map_.use_count() == 1) return it->second;
            return mutableMap().find(name)->second;
        }
    }
    ValueRef initial;
    auto beneath = base_ ? base_->find(name) : Map::const_iterator();
    if (base_ && beneath != base_->end()) {
        initial = beneath->second;
    } else if (builtins_) {
        if (const ValueRef* builtin = builtinTable().findRef(name)) initial = *builtin;
    }
    if (isBuiltinName(name)) ++builtinNamed_;
    auto [it, inserted] = mutableMap().emplace(std::string(name), std::move(initial));
    return it->second;
}

const ValueRef* Scope::findRef(std::string_view name) const {
    if (map_) {
        auto it = map_->find(name);
        if (it != map_->end()) return &it->second;
    }
    if (base_) {
        auto it = base_->find(name);
        if (it != base_->end()) return &it->second;
    }
    if (builtins_ && mayBeBuiltin(name)) return builtinTable().findRef(name);
    return nullptr;
}

Value* Scope::find(std::string_view name) const {
    const ValueRef* ref = findRef(name);
    return ref ? ref->get() : nullptr;
}

bool Scope::contains(std::string_view name) const {
    return findRef(name) != nullptr;
}

void Scope::bind(std::string_view name, ValueRef ref) {
    lookupOrInsert(name) = std::move(ref);
}

void Scope::overlayBuiltins() {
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
    }
    builtins_ = true;
}

std::size_t Scope::size() const {
    if (base_) return flattened().size();
    std::size_t own = map_ ? map_->size() : 0;
    if (!builtins_) return own;
    return own - builtinNamed_ + builtinTable().size();
}

bool Scope::emptyLayers() const {
    if (map_ && !map_->empty()) return false;
    if (base_ && !base_->empty()) return false;
    return !builtins_ || builtinTable().size() == 0;
}

void Scope::clear() {
    map_.reset();
    base_.reset();
    baseBuiltinNamed_ = 0;
    builtins_ = false;
    builtinNamed_ = 0;
}

bool Scope::layersOverCheaply(const Scope& secondary) const {
    // With the built-ins in primary, a built-in name bound in secondary must stay hidden, which
    // a layer over secondary would not do.
    if (base_ || (builtins_ && (secondary.builtinNamed_ != 0 || secondary.baseBuiltinNamed_ != 0)))
        return false;
    const std::size_t own = map_ ? map_->size() : 0;
    const std::size_t beneath = (secondary.map_ ? secondary.map_->size() : 0) +
                                (secondary.base_ ? secondary.base_->size() : 0);
    return own < beneath;
}

Scope Scope::layered() const {
    // A layer is laid on a scope without one; a scope that has one shares it and copies only
    // its own entries, so lookups never go more than two layers deep.
    if (base_ || !map_) return *this;
    Scope result;
    result.base_ = map_;
    result.baseBuiltinNamed_ = builtinNamed_;
    result.builtins_ = builtins_;
    return result;
}

Scope Scope::flattened() const {
    if (!base_) return *this;
    Scope result;
    result.builtins_ = builtins_;
    auto merged = values::makeShared<Map>(*base_);
    if (map_)
        for (const auto& [name, ref] : *map_) (*merged)[name] = ref;
    for (const auto& entry : *merged)
        if (isBuiltinName(entry.first)) ++result.builtinNamed_;
    result.map_ = std::move(merged);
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
        return result;
    }
    Scope result = primary;
    secondary.forEachOwn([&](const std::string& name, const ValueRef& ref) {
        if (!primary.contains(name)) result.bind(name, ref);
    });
    if (secondary.builtins_) result.builtins_ = true;
    return result;
}

}  // namespace values
