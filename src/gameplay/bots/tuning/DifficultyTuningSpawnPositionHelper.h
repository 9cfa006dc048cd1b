#pragma once

#include "engine/math/Rect.h"

#include <functional>
#include <optional>

namespace Corvel {

/// Finds start positions in a grid of three by three over the arena.
// TODO(gameplay/bots): everything but what the match calls
class DifficultyTuningSpawnPositionHelper {
public:
    static constexpr float EdgeOffset = 10.f;

    static std::optional<Vector2> GetSpawnPosition(const Rect& /*arenaRect*/, int /*gridIndex*/,
                                                   const std::function<bool(Vector2)>& /*isValidPosition*/) {
        return std::nullopt;
    }
};

} // namespace Corvel
