/*
 * Runs one wave tower from its appearance to its removal. A collider hit claims it for a single
 * player, the waves and the effect start for that player, and the end of the building's clip leads
 * to TowerEffectComplete, which lets the user out and destroys the node. _user is set only between
 * the claim and that end, and _isUsed never goes back to false.
 */
#include "gameplay/arena/towers/Tower.h"

#include "core/services/ServiceController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/towers/TowerAnimatorHandler.h"
#include "gameplay/arena/towers/TowerEffects.h"
#include "gameplay/arena/towers/TowerRewards.h"
#include "gameplay/arena/towers/Wave.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

void Tower::OnWake() {
    Owner().Get<CircleCollider>()->TriggerEntered.Subscribe(this, &Tower::OnTriggerEntered);
}

void Tower::OnSpawn(Vector3 position) {
    Owner().SetLayerRecursively(GameLayers::IngameOnly);
    Owner().SetPosition(position);
    // The area starts inactive and opens only once the tower has fully grown: with a HideDuration
    // of 0.25 the whole appearance takes 0.5 seconds.
    Grow(Owner()).OnComplete(this, [this] { Grow(*_areaOfEffect); });

    const Handle<Player> local = ServiceController::Get<GameplayController>()->MainPlayer();
    if (_configuration.SetArrowsColor && local) {
        _circleEffect->SetTint(local->GetSkinModel()->ZoneColor());
    }
}

Tween Tower::Grow(Node& node) const {
    node.SetActive(true);
    return Tween::Scale(node, 1.f, _configuration.HideDuration).From(0.f).Ease(_configuration.EaseType);
}

void Tower::OnTriggerEntered(const Handle<Collider>& other) {
    const Handle<Player> player = other->Owner().Get<Player>();
    if (_isUsed || other->Owner().Tag() != GameTags::Player || !player || player->IsDead()) {
        return;
    }
    // A refused opponent leaves _isUsed alone, so the tower stays open to the local player.
    if (!player->IsLocalPlayer() && !_configuration.IsUseableByOpponents) {
        return;
    }
    // Set before the claim is worked out, so that a second hit during it is refused.
    _isUsed = true;
    SetAsOwned(*player);
    if (onCollected) {
        onCollected(this);
    }
}

void Tower::SetAsOwned(Player& player) {
    // Must precede the rest: the waves are handed this tower with its User(), and
    // PlayInteractionVfx does nothing without one.
    _user = player;
    for (const Handle<Wave>& wave : _waves) {
        wave->Initialize(*this);
    }
    _circleEffect->SetEnabled(false);
    DoEffect(player);

    if (player.IsLocalPlayer()) {
        TrackingHelper::TrackTowerUse(Type(), player, ServiceController::Get<ZoneManager>()->PlayersLeft(),
                                      AnalyticsHelper::GetMatchDurationInSeconds());
        TowerRewards::CountUse();
    }
}

void Tower::DoEffect(Player& player) {
    Grow(*_areaOfEffectActivated);
    PlayInteractionVfx();
    TowerEffects::PlayFeedback(player, _configuration.ActivationSoundName, _configuration.HapticType);
    if (_configuration.SafeZoneRadius > 0.f) {
        ZoneUtilities::CreateCircleZone(player, Owner().Position2D(), _configuration.SafeZoneRadius,
                                        /*updatePercent=*/false, /*killPlayersInsideCreatedZone=*/false);
    }
    HideUserAndAnimate(player);
}

void Tower::HideUserAndAnimate(Player& player) {
    player.SetHidden(/*hideCrown=*/false, /*hideName=*/false, /*hideEnemyTrain=*/false);
    _towerObject->Play(WhileAlive(this, [this] { TowerEffectComplete(); }));
}

void Tower::PlayInteractionVfx() const {
    constexpr float Seconds = 2.f;
    constexpr float PunchSeconds = 0.4f;
    constexpr float PunchForce = 0.5f;
    if (_configuration.PlayerInteractionVfx && _user) {
        // Lives in the level's container, not under the tower, so the burst at the exit outlasts
        // the tower's destruction.
        TowerEffects::PlayAt(*_user, *_configuration.PlayerInteractionVfx, Seconds);
        VFXUtilities::PlayPunchScale(_user->Owner(), PunchSeconds, PunchForce);
    }
}

void Tower::TowerEffectComplete() {
    // A user who died or stopped pumping is not shown again here, yet a local one still gets the
    // XP below.
    if (_user && !_user->IsDead() && _user->IsPumping()) {
        _user->SetVisible();
        PlayInteractionVfx();
    }
    if (_user && _user->IsLocalPlayer()) {
        TowerRewards::GrantXp();
    }
    _user.Reset();
    Destroy(Owner());
}

// Replaces the shared effect altogether: no second disc, feedback or safe zone, only the user's
// paint in the tank and plume before the clip runs.
void ColorPumpTower::DoEffect(Player& player) {
    const Color paint = player.GetSkinModel()->ZoneTextureColor();
    _liquid->SetTint(paint);
    VFXUtilities::SetParticleColor(_customVfx, paint);
    _customVfx->Play();
    HideUserAndAnimate(player);
}

} // namespace Corvel
