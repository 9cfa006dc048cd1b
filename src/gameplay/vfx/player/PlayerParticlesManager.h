/*
 * Offers fire-and-forget bursts at a position; both calls share one coroutine and differ only in
 * the pool variant they name.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace Corvel {

class PlayerVfxPool;

/// Plays the bursts of deaths and of cut trails, in a player's colours.
class PlayerParticlesManager final : public AsyncBehaviour, public IService {
public:
    // These names are the pool's keys, so they must match the variants it knows.
    static constexpr std::string_view DeathVariant = "Death";
    static constexpr std::string_view CutTrailVariant = "CutTrail";

    void OnServiceInitialize() override {}

    void PlayDeathParticles(Vector3 position, Color color, Color additiveColor);
    void PlayCutTrailParticles(Vector3 position, Color color, Color additiveColor);

private:
    Task<> PlayAsync(std::string_view variant, Vector2 position, Color color, Color additiveColor);

    // Looked up when a burst plays; without a pool the burst is dropped.
    CachedService<PlayerVfxPool> _vfxPool;
};

} // namespace Corvel
