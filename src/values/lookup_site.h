// LookupSite: one name's lookup in a view of scopes, remembered where compiled code reads the
// name, with what tells whether it still holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/scope.h"

namespace values {

// One name's lookup in one view, remembered where the name is read (a token of compiled code).
// It holds while the view's Scopes have the versions it was last confirmed with, and while
// the view's layers have the stamps it was made with.
struct LookupSite {
    static constexpr std::uint64_t kNoVersion = ~std::uint64_t{0};
    bool known = false;
    std::uint64_t primaryVersion = kNoVersion;
    std::uint64_t secondaryVersion = kNoVersion;  // 0 for no secondary Scope
    LayersKey primary;
    LayersKey secondary;
    const values::ValueRef* ref = nullptr;
    bool inShared = false;  // found in the primary scope's shared layer
    bool inOwn = false;     // found among the primary scope's own entries
    // Found among the primary scope's own entries kept in place, at this place (kNoPlace:
    // not there). While the primary scope has an entry of that name there, that entry is the
    // name's, whatever the stamps: a call's arguments are read so in each new call.
    static constexpr std::size_t kNoPlace = detail::FewEntries::kCapacity;
    std::size_t fewPlace = kNoPlace;
};

}  // namespace values
