/*
 * Switches a player between hidden and visible, plays its effects and looks after its name tag.
 * SetHidden and SetVisible are a pair: both work on `_isPumping`, the skin node, the main collider
 * and the shadow. The paint and cut-trail calls do nothing when their manager is missing or they
 * are switched off. The name tag is rented: SetupHud makes the lease, TickHudLease decides whether
 * a tag is wanted, and two callbacks keep `_playerHudView` in step with it.
 */
#include "gameplay/match/player/PlayerBase.h"

#include "core/logging/VandorLogger.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/player/PlayerParticlesManager.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/playerhud/PlayerHudLease.h"
#include "ui/playerhud/PlayerHudView.h"
#include "ui/playerhud/PlayerHudViewsPool.h"

namespace Corvel {

// Counts each call as a pump, even a second one before SetVisible, and ignores the crown flag.
// Hidden is raised last, so its listeners find the skin, collider and shadow already switched.
void PlayerBase::SetHidden(bool /*hideCrown*/, bool hideName, bool hideEnemyTrain) {
    _isPumping = true;
    ++_pumpUsed;
    ResetIceRailRide();
    _skinContainer->SetActive(false);
    _mainCollider->SetEnabled(false);
    if (_newVfxView->IsVfxEnabled()) {
        _newVfxView->SetPaused(true);
    }
    if (hideName) {
        SetPlayerNameVisible(false);
    }
    if (hideEnemyTrain && Train()) {
        Train()->HideTrain();
    }
    _shadow->Show(false, /*animate=*/true);
    Hidden.Raise(true);
}

// A destructed player is skipped in silence and a dead one with an error; neither raises Hidden.
// The old trail points are dropped before the player shows again.
void PlayerBase::SetVisible() {
    if (_isDestructed) {
        return;
    }
    if (_isDead) {
        VandorLogger::LogError("Trying to show dead player!", LogCategory::Player);
        return;
    }
    ClearTrailPoints();
    _isPumping = false;
    _skinContainer->SetActive(true);
    _mainCollider->SetEnabled(true);
    if (_newVfxView->IsVfxEnabled()) {
        _newVfxView->SetPaused(false);
    }
    SetPlayerNameVisible(true);
    // CompleteRespawn sets the suppress flag around its call, because RevealTrainAfterSpawn shows
    // the train later, with revive on, once the body has settled.
    if (FeatureManager::Configuration().EnemyTrain.IsEnabled() && Train() && !_suppressEnemyTrainReveal) {
        Train()->ShowTrain(/*revive=*/false);
    }
    _shadow->Show(true, /*animate=*/true);
    Hidden.Raise(false);
}

void PlayerBase::SetupVfx() {
    _newVfxView->InitializeVfx(*this);
    _newVfxView->RefreshVfxColors();
}

Handle<PlayerTrailView> PlayerBase::GetPlayerTrailView() const {
    return _newVfxView ? _newVfxView->GetPlayerTrailView() : nullptr;
}

void PlayerBase::PlayCutTrailVfx(Vector3 position, Color trailColor, Color additiveTrailColor) {
    const auto particles = ServiceController::TryGet<PlayerParticlesManager>();
    if (particles && FeatureManager::Configuration().GameplayVfx.Config().IsPlayerVFXEnabled) {
        particles->PlayCutTrailParticles(position, trailColor, additiveTrailColor);
    }
}

void PlayerBase::PlayDestroyVfx(Color color, Color additiveColor) {
    if (_newVfxView->IsVfxEnabled()) {
        _newVfxView->PlayDeath(color, additiveColor);
    }
}

bool PlayerBase::IsPaintParticlesEnabled() const {
    return FeatureManager::Configuration().GameplayVfx.Config().IsPaintParticlesEnabled;
}

void PlayerBase::InitPaintParticles() {
    if (HasPaintParticles()) {
        _paintParticlesManager->Init(GetPaintParticlesColor());
    }
}

void PlayerBase::PlayZoneParticles(const Handle<MeshRenderer>& surface, float delay, int pointCount,
                                   float capturedPercent01) {
    if (HasPaintParticles()) {
        _paintParticlesManager->PlayZoneParticles({surface, delay, pointCount, capturedPercent01}, LifetimeToken())
            .Forget();
    }
}

void PlayerBase::PlayPumpTowerParticles(float radius) {
    if (HasPaintParticles()) {
        // For radius 2 the area is about 12.57. Where GetCapturedPercent01 is not overridden, -1
        // is passed on, meaning that there is no share to show.
        const float share = GetCapturedPercent01(Math::Pi * radius * radius);
        _paintParticlesManager->PlayPumpTowerParticles(radius, share);
    }
}

void PlayerBase::SetupHud() {
    const auto pool = ServiceController::TryGet<PlayerHudViewsPool>();
    if (!pool) {
        return;
    }
    if (!_hudLease) {
        // Made on the first call and kept for later ones. The callbacks hold `this`, which works
        // because the player owns the lease.
        _hudLease = std::make_unique<PlayerHudLease>(
            Owner(), [this](PlayerHudView& hud) { OnHudRented(hud); }, [this](PlayerHudView&) { OnHudReleased(); });
    }
    _hudLease->Ensure(pool);
    TickHudLease();
}

void PlayerBase::TickHudLease() {
    if (!_hudLease || !_playerModel) {
        return;
    }
    const auto isOnScreen = [this] {
        return MainCameraVisibilityUtils::IsWorldPointVisible(Position(), PlayerHudLease::FrustumBoundsSize, 0.f);
    };
    // The local player wants its tag even when dead or off the screen; others want one only while
    // alive and in view.
    _hudLease->Tick(IsLocalPlayer() || (!_isDead && isOnScreen()));
}

void PlayerBase::SetPlayerNameVisible(bool isVisible) {
    _hudPresented = isVisible;
    if (_playerHudView) {
        _playerHudView->SetPresented(isVisible);
    }
}

Handle<PlayerPooledContainer> PlayerBase::UIContainer() const {
    return _playerHudView;
}

// The tag is filled before it is stored and announced, so listeners of HudViewChanged can use it
// at once. `_hudPresented` outlives a tag: a name hidden while no tag was held is still hidden on
// the next one.
void PlayerBase::OnHudRented(const Handle<PlayerHudView>& hud) {
    ApplyHudPresentation(*hud);
    hud->SetPresented(_hudPresented);
    _playerHudView = hud;
    HudViewChanged.Raise();
}

void PlayerBase::OnHudReleased() {
    _playerHudView.Reset();
    HudViewChanged.Raise();
}

void PlayerBase::ApplyHudPresentation(PlayerHudView& hud) const {
    const auto profile = ServiceController::TryGet<ProfileController>();
    const bool hasPicture = profile && profile->HasUserProfilePicture();
    const bool hasIdentity = hasPicture || (profile && profile->HasCustomName());
    // For the local player, a picture alone is enough to show the name, unless
    // DisablePlayerNameInGame is set. With neither a picture nor a custom name, it stays off. Bots
    // skip both tests below.
    const bool showsOwnName = hasIdentity && !FeatureManager::Configuration().Gameplay.Config().DisablePlayerNameInGame;
    hud.SetProfilePicture(_playerModel->profilePicture);
    hud.SetProfilePictureEnabled(IsAI() || hasPicture);
    hud.SetName(_playerModel->playerName);
    hud.SetColor(GetHudColor());
    hud.SetNameVisible(IsAI() || showsOwnName);
}

} // namespace Corvel
