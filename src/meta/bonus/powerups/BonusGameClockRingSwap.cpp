/*
 * Replaces a clock prize's ring with the shared glow when the component is enabled, at most once.
 * `_swapped` is set only after the swap has gone through.
 */
#include "meta/bonus/powerups/BonusGameClockRingSwap.h"

#include "engine/scene/Node.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"

namespace Corvel {

void BonusGameClockRingSwap::OnEnable() {
    if (_swapped || !BonusGamePowerUpsController::IsEnabled()) {
        return;
    }
    const auto glowTemplate = BonusGamePowerUpsController::ClockGlowPrefab();
    Handle<BonusGamePrizeAnimator> animator = Owner().Get<BonusGamePrizeAnimator>();
    if (!animator) {
        animator = Owner().GetInChildren<BonusGamePrizeAnimator>(Search::IncludeInactive);
    }
    // A later enable tries again, once the glow is loaded.
    if (!glowTemplate || !animator || !animator->Ring() || !animator->Ring()->Parent()) {
        return;
    }
    Node& ring = *animator->Ring();
    Node& glow = glowTemplate(*ring.Parent());
    // The glow is built under the ring's own parent, so the ring's local position can be copied as
    // it stands.
    glow.SetLocalPosition(ring.LocalPosition());
    animator->ReplaceRing(glow);
    _swapped = true;
}

} // namespace Corvel
