/*
 * Finds the contract for a child of a JSON value, by name in a record or shared by the entries of
 * a map, list or set.
 */
#include "backend/storage/serialization/StorageContract.h"

#include "engine/data/Strings.h"

#include <algorithm>

namespace Corvel::Backend {

const StorageContract& StorageContract::OfMember(std::string_view key) const {
    if (Kind == Shape::Map) {
        return Item();
    }
    // An exact match goes first, so members that differ only in case each find their own contract.
    auto found = std::ranges::find_if(Members, [&](const auto& member) { return member.first == key; });
    if (found == Members.end()) {
        found = std::ranges::find_if(Members,
                                     [&](const auto& member) { return Strings::EqualsIgnoreCase(member.first, key); });
    }
    return found == Members.end() ? Of<Json>() : found->second();
}

const StorageContract& StorageContract::OfItem() const {
    // A map answers through `OfMember` and gets the unknown contract here.
    return Kind == Shape::List || Kind == Shape::Set ? Item() : Of<Json>();
}

} // namespace Corvel::Backend
