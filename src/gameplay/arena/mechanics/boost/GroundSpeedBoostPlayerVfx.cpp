/*
 * Shows one tier of a boosted player's aura at a time, and shortens its streak for the fade.
 */
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostPlayerVfx.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

void GroundSpeedBoostPlayerVfx::SetTier(int tier) {
    _shownTier = tier;
    // Every streak regains the length that BeginFade may have halved. NoTier is -1 and matches no
    // index, so it switches all the tiers off.
    for (int index = 0; index < TierCount; ++index) {
        const Tier& look = _tiers[index];
        look.Streak->SetLifetime(look.StreakSeconds);
        look.Sparks->Owner().SetActive(index == tier);
    }
}

float GroundSpeedBoostPlayerVfx::BeginFade() {
    if (_shownTier == NoTier) {
        return 0.f;
    }
    const Tier& look = _tiers[_shownTier];
    look.Streak->SetLifetime(look.StreakSeconds / 2.f);
    return look.Streak->Lifetime();
}

} // namespace Corvel
