#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <optional>
#include <vector>

namespace Corvel {

class Player;
class SkinModel;

/// A request to the zone manager for a player or a bot.
struct SpawnPlayerModel {
    bool IsBot = false;
    bool UseSpawnDelay = true;
    std::optional<int> SpawnDelaySecondsOverride{};
    /// Lets the shorter-gameplay feature drop the request.
    bool UseSpawnChance = true;
    bool UseChanceForBiggerStartSize = true;
    float StartZoneSizeMultiplier = 1.f;
    bool IgnoreSafeZone = false;
    std::optional<Vector2> ForceSpawnPosition{};
    /// An outline in place of the start circle.
    std::vector<Vector2> ForceZonePoints{};
    std::function<void(const Handle<Player>&)> SpawnCallback{};
    /// A bot found no place.
    Action SpawnFailedCallback{};
    /// Worn by a player without a character.
    Ref<SkinModel> Skin{};
    /// Tries the places that difficulty tuning prefers, near the edge, first.
    bool UseDtsLifecycleSpawnSearch = false;
    /// Clears other players away from a forced position.
    bool RequiresForcedSpawnSafetyClear = false;
};

} // namespace Corvel
