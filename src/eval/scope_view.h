// ScopeView: the scope an expression is evaluated in, either one Scope or the lookup view of
// a block (primary first, then secondary) without building the merged copy.
#pragma once

#include <string_view>

#include "values/scope.h"

namespace eval {

struct ScopeView {
    const values::Scope* primary = nullptr;
    const values::Scope* secondary = nullptr;

    // The entry for the name (its reference may be empty); nullptr when no entry.
    const values::ValueRef* findRef(values::Symbol name) const {
        if (const values::ValueRef* ref = primary->findRef(name)) return ref;
        return secondary ? secondary->findRef(name) : nullptr;
    }
    const values::ValueRef* findRef(std::string_view name) const {
        if (const values::ValueRef* ref = primary->findRef(name)) return ref;
        return secondary ? secondary->findRef(name) : nullptr;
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
