#include "values/scope.h"

#include <algorithm>

#include "values/value.h"
#include "values/values_state.h"

namespace values {
namespace {

bool isBuiltinName(Symbol name) {
    return name.builtin() != nullptr;
}

}  // namespace

// The name must have no entry yet, which is not checked. The index starts with the ninth entry, at
// 32 slots; the seventeenth (17 * 2 > 32) doubles it.
ValueRef& NameMap::add(Symbol name, ValueRef ref) {
    entries_.push_back(ScopeEntry{name, std::move(ref)});
    bits_ |= name.bit();
    if (entries_.size() > kScanned) {
        // At most half the slots are taken, so that a search soon meets a free one.
        if (entries_.size() * 2 > index_.size())
            reindex();
        else
            place(entries_.size() - 1);
    }
    return entries_.back().ref;
}

// The name's bit stays in bits_, as other names may share it; a left-over bit only costs a search
// that finds nothing.
void NameMap::erase(Symbol name) {
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [&](const ScopeEntry& e) { return e.name == name; });
    if (at == entries_.end()) return;
    entries_.erase(at);
    // Entries after the erased one have moved down a place, so the places the index holds for them
    // are out of date.
    if (entries_.size() > kScanned) {
        reindex();
    } else {
        index_.clear();
        mask_ = 0;
    }
}

const ValueRef* NameMap::findElsewhere(Symbol name) const {
    if (mask_ == 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == name) {
                // A hint for the next find, which checks it against the entry there, so one left
                // by another map does no harm.
                name.notePlace(static_cast<std::uint32_t>(i));
                return &entries_[i].ref;
            }
        return nullptr;
    }
    for (std::size_t slot = name.hash() & mask_;; slot = (slot + 1) & mask_) {
        const std::uint32_t at = index_[slot];
        if (at == 0) return nullptr;
        if (entries_[at - 1].name == name) {
            name.notePlace(at - 1);
            return &entries_[at - 1].ref;
        }
    }
}

void NameMap::place(std::size_t i) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = entries_[i].name.hash() & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(i + 1);
}

void NameMap::reindex() {
    std::size_t slots = 32;
    while (entries_.size() * 2 > slots) slots *= 2;
    index_.assign(slots, 0);
    mask_ = slots - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
}

Scope::Scope(const Scope& other)
    : map_(other.map_),
      fewCount_(other.fewCount_),
      builtins_(other.builtins_),
      base_(other.base_),
      builtinNamed_(other.builtinNamed_),
      baseBuiltinNamed_(other.baseBuiltinNamed_) {
    // The slots are raw union storage, so each entry is constructed there, not assigned.
    for (std::uint8_t i = 0; i < fewCount_; ++i)
        new (&few_[i].entry) ScopeEntry(other.few_[i].entry);
}

Scope::Scope(Scope&& other) noexcept
    : map_(std::move(other.map_)),
      fewCount_(other.fewCount_),
      builtins_(other.builtins_),
      base_(std::move(other.base_)),
      builtinNamed_(other.builtinNamed_),
      baseBuiltinNamed_(other.baseBuiltinNamed_) {
    for (std::uint8_t i = 0; i < fewCount_; ++i)
        new (&few_[i].entry) ScopeEntry(std::move(other.few_[i].entry));
    other.forgetMovedOut();
}

void Scope::forgetMovedOut() noexcept {
    // The entries kept in place were moved from: their references are empty, and ending them
    // releases nothing, so their room is simply taken as free again.
    fewCount_ = 0;
    builtins_ = false;
    builtinNamed_ = 0;
    baseBuiltinNamed_ = 0;
    changed_ = true;
}

Scope& Scope::operator=(const Scope& other) {
    if (this != &other) {
        // The copy is complete before the old entries go, so other may itself be kept alive by one
        // of them.
        Scope copy(other);
        *this = std::move(copy);
    }
    changed_ = true;
    return *this;
}

Scope& Scope::operator=(Scope&& other) noexcept {
    if (this != &other) {
        map_ = std::move(other.map_);
        dropFew();
        for (std::uint8_t i = 0; i < other.fewCount_; ++i)
            new (&few_[i].entry) ScopeEntry(std::move(other.few_[i].entry));
        fewCount_ = other.fewCount_;
        builtins_ = other.builtins_;
        base_ = std::move(other.base_);
        builtinNamed_ = other.builtinNamed_;
        baseBuiltinNamed_ = other.baseBuiltinNamed_;
        other.forgetMovedOut();
    }
    changed_ = true;
    return *this;
}

Scope& builtinTable() {
    return state().builtinTable;
}

void sealBuiltinTable() {
    // Each built-in's name points at its entry, which stays where it is from here on; names
    // the table held at an earlier sealing and holds no longer name no built-in.
    std::vector<Symbol>& sealed = state().sealedNames;
    for (Symbol name : sealed) setBuiltin(name, nullptr);
    sealed.clear();
    Scope& table = state().builtinTable;
    // The loop below reads map_, which a table of three entries or fewer might not have.
    table.keepOwnEntriesShared();
    for (const ScopeEntry& entry : *table.map_) {
        setBuiltin(entry.name, &entry.ref);
        sealed.push_back(entry.name);
    }
}

// Gives a map that this scope alone holds, so a change through it shows in no copy and in no layer
// laid over the old one.
NameMap& Scope::mutableMap() {
    if (!map_) {
        // The entries kept in place move into the map: copied first, so that none is lost
        // when memory runs out meanwhile.
        auto made = values::makeShared<NameMap>();
        for (std::uint8_t i = 0; i < fewCount_; ++i)
            made->add(few_[i].entry.name, few_[i].entry.ref);
        dropFew();
        fewCount_ = 0;
        map_ = std::move(made);
    } else if (map_.use_count() > 1) {
        map_ = values::makeShared<NameMap>(*map_);
    }
    return *map_;
}

ValueRef* Scope::mapSlot(Symbol name) {
    // A map of this scope's alone is changed where it is; a shared one is copied first, and
    // only when it has the name.
    if (map_.use_count() == 1) return map_->find(name);
    if (!map_->find(name)) return nullptr;
    // Searched again, since the slot found above lies in the map that others still share.
    return mutableMap().find(name);
}

ValueRef& Scope::addOwn(Symbol name, ValueRef ref) {
    if (isBuiltinName(name)) ++builtinNamed_;
    if (!map_ && fewCount_ < kFewCapacity) return placeFew(name, std::move(ref));
    return mutableMap().add(name, std::move(ref));
}

// A built-in's name must go through addOwn, which counts it.
[[gnu::always_inline]] inline ValueRef& Scope::addNew(Symbol name, ValueRef&& ref) {
    if (!map_ && fewCount_ < kFewCapacity && !isBuiltinName(name))
        return placeFew(name, std::move(ref));
    return addOwn(name, std::move(ref));
}

// An absent name gets an own entry holding what it showed before, from the shared layer or else
// the built-ins, so its value is unchanged until the caller writes the slot. Even an empty
// reference in the shared layer hides the built-in.
ValueRef& Scope::lookupOrInsert(Symbol name) {
    changed_ = true;
    if (ValueRef* slot = ownSlot(name)) return *slot;
    ValueRef initial;
    if (const ValueRef* beneath = base_ ? base_->find(name) : nullptr) {
        initial = *beneath;
    } else if (builtins_) {
        if (const ValueRef* builtin = name.builtin()) initial = *builtin;
    }
    return addNew(name, std::move(initial));
}

const ValueRef* Scope::findRef(std::string_view name) const {
    const Symbol symbol = existingSymbol(name);
    return symbol ? findRef(symbol) : nullptr;
}

Value* Scope::find(std::string_view name) const {
    const ValueRef* ref = findRef(name);
    return ref ? ref->get() : nullptr;
}

void Scope::bind(Symbol name, ValueRef ref) {
    if (ref) ref->countIfAbnormal();
    bindMade(name, std::move(ref));
}

void Scope::bindMade(Symbol name, ValueRef ref) {
    changed_ = true;
    if (ValueRef* slot = ownSlot(name)) {
        *slot = std::move(ref);
        return;
    }
    addNew(name, std::move(ref));
}

// The caller must know that the name has no own entry: a second one would be stored beside it, and
// size() would count both.
void Scope::bindNew(Symbol name, ValueRef ref) {
    changed_ = true;
    if (ref) ref->countIfAbnormal();
    addNew(name, std::move(ref));
}

void Scope::layBuiltins() {
    // Once laid, only the own entries that would hide a built-in are taken away below.
    changed_ = true;
    // The shared layer cannot be changed, so its entries are copied into an own map first. This
    // must precede the test below, because flattening counts their built-in names in
    // builtinNamed_.
    if (baseBuiltinNamed_ != 0) *this = flattened();
    if (builtinNamed_ != 0) {
        NameMap& own = mutableMap();
        // Collected first, since erasing moves the entries that the loop walks over.
        std::vector<Symbol> hidden;
        for (const ScopeEntry& e : own)
            if (isBuiltinName(e.name)) hidden.push_back(e.name);
        for (Symbol name : hidden) own.erase(name);
        builtinNamed_ = 0;
    }
    builtins_ = true;
}

std::size_t Scope::size() const {
    std::size_t own = 0;
    std::size_t namedBuiltin = 0;
    walkOwnLayers([&](const ScopeEntry& e) {
        ++own;
        if (isBuiltinName(e.name)) ++namedBuiltin;
    });
    if (!builtins_) return own;
    // Entries named like built-ins are in the table's size too: 5 entries, one so named, over a
    // table of 40 make 44.
    return own - namedBuiltin + builtinTable().size();
}

bool Scope::emptyLayers() const {
    if ((map_ && !map_->empty()) || fewCount_ != 0) return false;
    if (base_ && !base_->empty()) return false;
    return !builtins_ || builtinTable().size() == 0;
}

void Scope::clear() {
    map_.reset();
    dropFew();
    fewCount_ = 0;
    base_.reset();
    baseBuiltinNamed_ = 0;
    builtins_ = false;
    builtinNamed_ = 0;
    changed_ = true;
}

bool Scope::layersOverCheaply(const Scope& secondary) const {
    // With the built-ins in primary, a built-in name bound in secondary must stay hidden, which
    // a layer over secondary would not do.
    if (base_ || (builtins_ && (secondary.builtinNamed_ != 0 || secondary.baseBuiltinNamed_ != 0)))
        return false;
    // The sizes only weigh cost, so entries of secondary's shared layer that its own ones hide are
    // counted too.
    const std::size_t own = map_ ? map_->size() : fewCount_;
    const std::size_t beneath = (secondary.map_ ? secondary.map_->size() : secondary.fewCount_) +
                                (secondary.base_ ? secondary.base_->size() : 0);
    return own < beneath;
}

Scope Scope::layered() const {
    // A layer is laid on a scope without one; a scope that has one shares it and copies only
    // its own entries, so lookups never go more than two layers deep.
    if (base_ || !map_) return *this;
    // The map then has two holders, so this scope copies it before its next change and the layer
    // stays as it is.
    return Scope(LayerOver{}, *this);
}

Scope::Scope(LayerOver, const Scope& beneath)
    : builtins_(beneath.builtins_), base_(beneath.map_), baseBuiltinNamed_(beneath.builtinNamed_) {}

Scope Scope::flattened() const {
    if (!base_) return *this;
    Scope result;
    result.builtins_ = builtins_;
    auto merged = values::makeShared<NameMap>();
    // The walk gives each visible name once, as add requires. Built-in names are counted anew
    // because hidden entries drop out.
    walkOwnLayers([&](const ScopeEntry& e) {
        merged->add(e.name, e.ref);
        if (isBuiltinName(e.name)) ++result.builtinNamed_;
    });
    result.map_ = std::move(merged);
    return result;
}

// The pointers lead into this scope and the table, so neither may change while the list is in use.
std::vector<const ScopeEntry*> Scope::sortedEntries(bool withBuiltins) const {
    std::vector<const ScopeEntry*> entries;
    const bool builtinsShown = withBuiltins && builtins_;
    walkOwnLayers([&](const ScopeEntry& e) { entries.push_back(&e); });
    if (builtinsShown && builtinTable().map_) {
        // An own or shared entry of a built-in's name hides the built-in.
        for (const ScopeEntry& e : *builtinTable().map_)
            if (!findOwnRef(e.name) && !(base_ && base_->find(e.name))) entries.push_back(&e);
    }
    std::sort(entries.begin(), entries.end(), [](const ScopeEntry* a, const ScopeEntry* b) {
        return nameBefore(a->name, b->name);
    });
    return entries;
}

Scope mergeScopes(const Scope& primary, const Scope& secondary) {
    if (primary.sameAs(secondary) || secondary.empty()) return primary;
    if (primary.empty()) return secondary;
    if (primary.layersOverCheaply(secondary)) {
        // The few entries of primary laid over secondary, which is shared, not copied.
        Scope result = secondary.layered();
        // With 2 entries in primary and a map of 100 in secondary, this costs two binds and copies
        // none of the 100.
        primary.walkOwnLayers([&](const ScopeEntry& e) { result.bind(e.name, e.ref); });
        if (primary.builtins_) result.builtins_ = true;
        return result;
    }
    Scope result = primary;
    // contains also sees primary's built-ins, so an entry of secondary with a built-in's name is
    // then left out.
    secondary.walkOwnLayers([&](const ScopeEntry& e) {
        if (!primary.contains(e.name)) result.bind(e.name, e.ref);
    });
    if (secondary.builtins_) result.builtins_ = true;
    return result;
}

}  // namespace values
