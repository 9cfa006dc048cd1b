#pragma once

#include <string>

namespace Corvel {

/// How a player looked when last seen in the party.
struct CachedPlayerData {
    std::string DisplayName;
    std::string SkinId;
    std::string OutfitId;
};

} // namespace Corvel
