#pragma once

#include "engine/scene/Component.h"
#include "utils/pooling/IPool.h"

#include <array>

namespace Corvel {

class ParticleSystem;
class TrailRenderer;

/// The sparks and the streak behind a boosted player, which grow hotter with each tier.
class GroundSpeedBoostPlayerVfx final : public Component, public IPoolable {
public:
    static constexpr int TierCount = 3;

    static Ref<GroundSpeedBoostPlayerVfx> Build(Node& parent);
    /// What flies up from the pad.
    static Ref<ParticleSystem> BuildBurst(Node& parent, int tier);

    /// Shows that tier alone, at its full length.
    void SetTier(int tier);
    /// Halves the streak, and answers in how many seconds the aura should be put away.
    float BeginFade();
    void CleanUp() override { SetTier(NoTier); }

private:
    static constexpr int NoTier = -1;

    struct Tier {
        Handle<ParticleSystem> Sparks;
        Handle<TrailRenderer> Streak;
        float StreakSeconds = 0.f;
    };

    std::array<Tier, TierCount> _tiers;
    int _shownTier = NoTier;
};

} // namespace Corvel
