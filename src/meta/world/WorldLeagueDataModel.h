#pragma once

#include "core/storage/VandorStorage.h"
#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The player's saved standing in the world league.
class WorldLeagueDataModel final : public AbstractDataModel<WorldLeagueDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "WorldLeague";
    /// Not under the prefix.
    static constexpr std::string_view RevealedKey = "wl_revealed";

    int Crowns() const { return GetInt("wl_crowns"); }
    void SetCrowns(int crowns) { SetInt("wl_crowns", crowns); }

    bool IsRevealed() const { return VandorStorage::GetBool(RevealedKey); }
    void SetRevealed() { VandorStorage::SetBool(RevealedKey, true); }
};

} // namespace Corvel
