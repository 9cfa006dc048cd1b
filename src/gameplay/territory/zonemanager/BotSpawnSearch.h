#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace Corvel {
class PlaygroundView;
class ZoneManager;
struct SpawnPlayerModel;
} // namespace Corvel

/// Finds room for a bot's first zone. A bot of difficulty tuning must get some, so its search goes on in phases that
/// ask for less and less.
namespace Corvel::BotSpawnSearch {

struct Place {
    Vector2 Position{};
    /// The zone may overlap others, and must be cut out of them.
    bool ShouldCutZonesAfterSpawn = false;
};

std::optional<Place> ResolveBotSpawnPosition(ZoneManager& match, const PlaygroundView& arena,
                                             const SpawnPlayerModel& request, float radius);
/// A random point near the coast, where a crowded arena tends to have room left.
std::optional<Vector2> TryGetEdgeBiasedCandidatePosition(const PlaygroundView& arena, float radius);

} // namespace Corvel::BotSpawnSearch
