// ScopeView: the scope an expression is evaluated in, either one Scope or the lookup view of
// a block (primary first, then secondary) without building the merged copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "values/lookup_site.h"
#include "values/scope.h"

namespace eval {

using values::LookupSite;

struct ScopeView {
    const values::Scope* primary = nullptr;
    const values::Scope* secondary = nullptr;

    // The entry for the name (its reference may be empty); nullptr when no entry.
    const values::ValueRef* findRef(std::string_view name) const {
        if (const values::ValueRef* ref = primary->findRef(name)) return ref;
        return secondary ? secondary->findRef(name) : nullptr;
    }

    // findRef through the site's remembered lookup, which it renews when it no longer holds.
    // Inline where names are read: only the two quick answers.
    [[gnu::always_inline]] const values::ValueRef* findRef(std::string_view name,
                                                           LookupSite& site) const {
        if (site.primaryVersion == primary->version() &&
            site.secondaryVersion == (secondary ? secondary->version() : 0))
            return site.ref;
        if (site.fewPlace != LookupSite::kNoPlace)
            if (const values::ValueRef* ref = primary->findFewAt(site.fewPlace, name)) return ref;
        return confirmAgain(name, site);
    }

    // findRef for a function's name, which is read in each call of the function: checked
    // first, inline, whether it is still found beneath the new call's own entries.
    const values::ValueRef* findCalleeRef(std::string_view name, LookupSite& site) const {
        if (stillShared(name, site)) return site.ref;
        return findRef(name, site);
    }

    // Whether a name found in the primary scope's shared layer is still found there: while
    // that layer is the same and the own entries above it lack the name. A function calling
    // itself reads its own name so, each call's scope being new.
    bool stillShared(std::string_view name, const LookupSite& site) const {
        return site.inShared && (site.primary.baseAndBuiltins >> 1) == primary->sharedStamp() &&
               !primary->findOwnRef(name);
    }

    // The site's lookup checked against the stamps of the view's layers, and renewed.
    [[gnu::noinline]] const values::ValueRef* confirmAgain(std::string_view name,
                                                           LookupSite& site) const {
        if (stillShared(name, site)) {
            site.primaryVersion = primary->version();
            site.secondaryVersion = secondary ? secondary->version() : 0;
            return site.ref;
        }
        const values::LayersKey p = primary->layersKey();
        const values::LayersKey s = secondary ? secondary->layersKey() : values::LayersKey();
        const std::uint64_t changed = (site.primary.map ^ p.map) |
                                      (site.primary.baseAndBuiltins ^ p.baseAndBuiltins) |
                                      (site.secondary.map ^ s.map) |
                                      (site.secondary.baseAndBuiltins ^ s.baseAndBuiltins);
        if (!site.known || changed != 0) {
            // A name found among the own entries is looked for there first, as an argument is
            // in each new call: found there, nothing beneath matters.
            const values::ValueRef* own = site.inOwn ? primary->findOwnRef(name) : nullptr;
            if (own) {
                site.ref = own;
                site.fewPlace = primary->fewPlaceOf(own);
                site.primary = p;
                site.secondary = s;
            } else {
                findAgain(name, site, p, s);
            }
        }
        site.primaryVersion = primary->version();
        site.secondaryVersion = secondary ? secondary->version() : 0;
        return site.ref;
    }

    // The name searched for layer by layer, and the site renewed.
    [[gnu::noinline]] void findAgain(std::string_view name, LookupSite& site,
                                     const values::LayersKey& p, const values::LayersKey& s) const {
        const values::ValueRef* ref = primary->findOwnRef(name);
        site.inShared = false;
        site.inOwn = ref != nullptr;
        if (!ref) {
            ref = primary->findSharedRef(name);
            site.inShared = ref != nullptr;
            if (!ref) ref = primary->findBuiltinRef(name);
            if (!ref && secondary) ref = secondary->findRef(name);
        }
        site.ref = ref;
        site.fewPlace = site.inOwn ? primary->fewPlaceOf(ref) : LookupSite::kNoPlace;
        site.known = true;
        site.primary = p;
        site.secondary = s;
    }

    // The merged Scope itself, for those that keep it (a called function, a block operand).
    values::Scope materialize() const {
        if (mergesToPrimary()) return *primary;
        return values::mergeScopes(*primary, *secondary);
    }

    // materialize().layered(), without the merged Scope made in between when it is primary.
    values::Scope layered() const {
        if (mergesToPrimary()) return primary->layered();
        return values::mergeScopes(*primary, *secondary).layered();
    }

  private:
    bool mergesToPrimary() const {
        return !secondary || primary->sameAs(*secondary) || secondary->empty();
    }
};

}  // namespace eval
