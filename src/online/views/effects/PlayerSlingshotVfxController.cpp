/*
 * Shows a player's slingshot as particle effects. The aura is polled: each view update compares
 * the tier in the verified frame with the one on show, while bursts and the local player's haptics
 * come from events, and the trail is driven from outside through SetTrailTier. Systems are built
 * on first use under a shared anchor node and kept per tier. A death, predicted or confirmed, goes
 * through Clear.
 */
#include "online/views/effects/PlayerSlingshotVfxController.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "online/simulation/Frame.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/player/PlayerViewCuller.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

/// Behind and a little under the character, as in the offline ride.
constexpr Vector3 TierTrailOffset{0.f, -0.3f, -0.3f};
constexpr Vector3 ReadyVfxOffset{0.f, 0.f, -0.6f};
constexpr Vector3 FireVfxOffset{0.f, 0.f, -0.4f};

// Guards the per-tier arrays, where tier 1 sits at index 0 and tier 3 at index 2. Tier 0 means no
// effect and must not be turned into an index.
bool IsTier(int tier) {
    return tier >= 1 && tier <= PlayerSlingshotVfxController::TierCount;
}

} // namespace

Node& PlayerSlingshotVfxController::Anchor() {
    if (!_vfxAnchor) {
        _vfxAnchor = Owner().CreateChild("SlingshotVfxAnchor");
    }
    return *_vfxAnchor;
}

void PlayerSlingshotVfxController::OnActivate(const Frame& frame) {
    _predictedDeathFrame = -1;
    _isLocal = LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity());
    Subscribe<EventOnSlingshotTierChanged>([this](const EventOnSlingshotTierChanged& change) {
        if (change.Player == Entity() && GetSkinView() && _isLocal && _hapticController.TryGet()) {
            _hapticController->Play(HapticGroups::SlingshotReady);
        }
    });
    Subscribe<EventOnSlingshotFired>([this](const EventOnSlingshotFired& fired) {
        if (fired.Player != Entity() || !GetSkinView()) {
            return;
        }
        PlayFireVfx(fired.Tier);
        if (_isLocal && _hapticController.TryGet()) {
            _hapticController->Play(HapticGroups::SlingshotFired);
        }
    });
    Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        if (death.Player == Entity()) {
            Clear();
        }
    });
    // Prediction runs ahead of the verified frame, so the effects go as soon as the death is
    // predicted, and the frame number is kept to stop OnUpdateView from bringing the aura back.
    Subscribe<EventPredictedDeath>([this](const EventPredictedDeath& death) {
        const Frame* predicted = PredictedFrame();
        if (death.Player == Entity() && predicted) {
            _predictedDeathFrame = predicted->Number();
            Clear();
        }
    });
}

void PlayerSlingshotVfxController::OnUpdateView() {
    const Frame* verified = VerifiedFrame();
    int tier = 0;
    if (verified) {
        // The verified state can still say Ready after a predicted death, so the aura waits until
        // that frame is passed: a death predicted at 120 holds it back through 121, and 122 is the
        // first to show it (121 < 122). With the starting value of -1 the test is 0 < Number.
        const auto* slingshot = verified->TryGet<EdgeSlingshot>(Entity());
        if (slingshot && slingshot->Ready && verified->ExistsAny<MatchTimer>() &&
            _predictedDeathFrame + 1 < verified->Number()) {
            tier = slingshot->Tier;
        }
    }
    if (tier == _auraTier) {
        return;
    }
    if (tier == 0) {
        HideAura();
    } else {
        ShowAura(tier);
    }
}

// Leaves _auraTier as it was when there is no skin, so OnUpdateView finds the same difference on
// its next run and tries again.
void PlayerSlingshotVfxController::ShowAura(int tier) {
    if (!IsTier(tier) || !GetSkinView()) {
        return;
    }
    HideAura();
    Handle<ParticleSystem>& aura = _readyVfx[static_cast<std::size_t>(tier - 1)];
    if (!aura) {
        aura = EdgeEffects::BuildCharge(Anchor(), tier);
        aura->Owner().SetLocalPosition(ReadyVfxOffset);
        aura->StopAndClear();
    }
    aura->Play();
    _auraTier = tier;
    // A system that was just built or restarted has to take on the hidden state if the player is
    // culled at this moment.
    ReapplyCulling();
}

void PlayerSlingshotVfxController::HideAura() {
    if (IsTier(_auraTier)) {
        if (const auto& aura = _readyVfx[static_cast<std::size_t>(_auraTier - 1)]) {
            aura->Stop();
        }
    }
    _auraTier = 0;
}

void PlayerSlingshotVfxController::SetTrailTier(int tier) {
    if (tier == _trailTier) {
        return;
    }
    if (IsTier(_trailTier)) {
        _trailVfx[static_cast<std::size_t>(_trailTier - 1)].Stop();
    }
    // Zeroed before the checks, so a request refused for want of a skin leaves 0 behind and the
    // same tier can be asked for again.
    _trailTier = 0;
    if (!IsTier(tier) || !GetSkinView()) {
        return;
    }
    EdgeStreamer& trail = _trailVfx[static_cast<std::size_t>(tier - 1)];
    if (!trail) {
        trail = EdgeEffects::BuildCharacterTrail(Anchor(), tier);
        trail.System->Owner().SetLocalPosition(TierTrailOffset);
    }
    trail.StopAndClear();
    trail.Play();
    _trailTier = tier;
    ReapplyCulling();
}

void PlayerSlingshotVfxController::PlayFireVfx(int tier) {
    if (!IsTier(tier) || (_viewCuller && !_viewCuller->IsVisible())) {
        return;
    }
    Handle<ParticleSystem>& burst = _fireVfx[static_cast<std::size_t>(tier - 1)];
    if (!burst) {
        burst = EdgeEffects::BuildLaunch(Anchor(), tier);
        burst->Owner().SetLocalPosition(FireVfxOffset);
    }
    _pendingFireVfx.Kill();
    burst->Play();
    ReapplyCulling();
}

void PlayerSlingshotVfxController::ReapplyCulling() const {
    if (_viewCuller) {
        _viewCuller->ReapplyIfHidden();
    }
}

void PlayerSlingshotVfxController::Clear() {
    _pendingFireVfx.Kill();
    _auraTier = 0;
    // Goes over every aura, not just the current tier, since one that HideAura stopped earlier may
    // still have particles alive.
    for (const auto& aura : _readyVfx) {
        if (aura) {
            aura->StopAndClear();
        }
    }
    for (const auto& burst : _fireVfx) {
        if (burst) {
            burst->StopAndClear();
        }
    }
    if (IsTier(_trailTier)) {
        _trailVfx[static_cast<std::size_t>(_trailTier - 1)].StopAndClear();
    }
    _trailTier = 0;
}

void PlayerSlingshotVfxController::OnDeactivate() {
    Clear();
}

} // namespace Corvel::Online
