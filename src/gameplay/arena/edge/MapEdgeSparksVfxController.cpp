/*
 * Follows the local player along the arena's edge and turns that contact into sparks, sound,
 * vibration, a trail and a riding pose. A spawn sets the player and a match's start loads the
 * settings; from then on each late update measures the contact and lets the outputs follow from
 * it. The ride reports its charge, tiers and launches through the Notify methods, which pass them
 * on to the sparks and the rider's effects. A match's end drops the player, the wall and the
 * settings, which leaves the update idle until a new spawn.
 */
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "characters/CharacterController.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/EdgeSparks.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxConfig.h"
#include "gameplay/arena/edge/RideEffects.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"

namespace Corvel {

namespace {

/// A slower player makes no sparks.
constexpr float MinPlayerSpeed = 2.f;
/// A contact outlasts a gap this short, as between two bumps of a rough coast.
constexpr float EdgeContactGracePeriod = 0.15f;

} // namespace

// Sparks and effects are assigned before Wake, because the spawn handler and the late update use
// both without a null check.
Ref<MapEdgeSparksVfxController> MapEdgeSparksVfxController::Build(Node& parent) {
    Draft root(parent, "MapEdgeSparksVfxController");
    auto& controller = root->Add<MapEdgeSparksVfxController>();
    controller._sparks = EdgeSparks::Build(root);
    controller._effects = root->Add<RideEffects>();
    return root.Wake(controller);
}

// Its life

void MapEdgeSparksVfxController::OnServiceInitialize() {
    // The gate is read once, here. While it is closed nothing subscribes, so no player is set and
    // the settings keep their defaults.
    const bool isEnabled = FeatureManager::Configuration().MapEdgeSparksVfx.IsEnabled();
    Owner().SetActive(isEnabled);
    if (!isEnabled) {
        return;
    }
    if (const auto players = ServiceController::TryGet<ZoneManager>()) {
        players->PlayerSpawn.Subscribe(this, &MapEdgeSparksVfxController::OnPlayerSpawn);
    }
    if (const auto players = ServiceController::TryGet<TeamBattleZoneManager>()) {
        players->PlayerSpawn.Subscribe(this, &MapEdgeSparksVfxController::OnPlayerSpawn);
    }
    EventBus::GameStartedAllModes.Subscribe(this, &MapEdgeSparksVfxController::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &MapEdgeSparksVfxController::OnGameFinished);
    EventBus::PlaygroundRegenerated.Subscribe(this, &MapEdgeSparksVfxController::CacheWallGeometry);
}

void MapEdgeSparksVfxController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    EventBus::PlaygroundRegenerated.UnsubscribeAll(this);
    // The children may be gone before this runs, so the reset that calls into them is guarded. The
    // steps after it need neither.
    if (_sparks && _effects) {
        NotifyPlayerReset();
    }
    SetEdgeHaptic(false);
    _audio.Stop(/*playOffSound=*/false);
    _settings = {};
    _player.Reset();
}

void MapEdgeSparksVfxController::OnPlayerSpawn(const Handle<IPlayer>& player) {
    if (IsDisposed() || !player->IsLocalPlayer()) {
        return;
    }
    _player = player.As<GenericPlayer>();
    _contactSeconds = 0.f;
    // Infinity plus a frame's time stays infinity, so a fresh player has no contact until it first
    // touches the edge. Zero would grant it the grace period without a touch.
    _secondsSinceContact = Math::Infinity;
    _sparks->Reset(ToVector2(player->Transform().Up()));
    _effects->SetPlayer(_player);
}

void MapEdgeSparksVfxController::OnGameStarted(GameMode mode) {
    const bool isOffline = mode == GameMode::Default || mode == GameMode::TeamBattle;
    // Any other mode gets the default settings, with which the late update only stops feedback.
    _settings = isOffline ? IceRailSettings::From(FeatureManager::Configuration().MapEdgeSparksVfx.Config())
                          : IceRailSettings();
    // An arena that is not ready yet is tried again in each late update until a wall is cached.
    if (IsArenaReady()) {
        CacheWallGeometry();
    }
}

void MapEdgeSparksVfxController::OnGameFinished(GameMode) {
    // Lifted while _player is still set, because the character is reached through it; after the
    // reset only the flag would change.
    SetChargedAnimationSuppressed(false);
    StopContactFeedback(/*playOffSound=*/false);
    NotifyPlayerReset();
    _effects->SetPlayer(nullptr);
    _settings = {};
    _wall.reset();
    _player.Reset();
}

// The wall

bool MapEdgeSparksVfxController::IsArenaReady() const {
    if (_gameManager->CurrentGameMode() == GameMode::Default) {
        const auto arena = ServiceController::TryGet<PlaygroundView>();
        return arena && arena->IsReady();
    }
    const auto arena = ServiceController::TryGet<TeamBattlePlayground>();
    // Fewer than three points enclose no area.
    return arena && arena->Points().size() > 2;
}

// Replaces an earlier wall, so it can run again after the playground is regenerated. If no arena
// is found, _wall stays as it was.
void MapEdgeSparksVfxController::CacheWallGeometry() {
    if (_gameManager->CurrentGameMode() == GameMode::Default) {
        if (const auto arena = ServiceController::TryGet<PlaygroundView>()) {
            _wall.emplace(arena->IceRailBorderVertices(), arena->WallRect());
        }
    } else if (const auto arena = ServiceController::TryGet<TeamBattlePlayground>()) {
        _wall.emplace(arena->Points(), Rect::Around(arena->Points()));
    }
}

Vector2 MapEdgeSparksVfxController::ResolveInwardEdgeNormal(Vector2 position) const {
    const bool isBanded = CustomCollisionController::GetInstance() != nullptr;
    // Without a cached wall the answer is plain up; HasWallGeometry tells the two cases apart.
    return _wall ? _wall->ResolveInwardEdgeNormal(position, isBanded) : ToVector2(Axis::Up);
}

float MapEdgeSparksVfxController::EvaluateExitCarryDecay(float progress) const {
    // Progress outside 0..1 is clamped. Without keys, 0.25 leaves 0.75 of the boost, and anything
    // from 1 on leaves none.
    const float share = Math::Clamp01(progress);
    return ExitCarryDecayCurve.IsEmpty() ? 1.f - share : ExitCarryDecayCurve.Evaluate(share);
}

// Each frame

void MapEdgeSparksVfxController::OnLateUpdate() {
    // This branch repeats every frame while there is no player or both features are off, so the
    // calls in StopContactFeedback must bear repetition.
    if (!_player || !(_settings.IsSparksActive || _settings.IsIceRailsActive)) {
        StopContactFeedback(/*playOffSound=*/true);
        return;
    }
    if (!_wall && IsArenaReady()) {
        CacheWallGeometry();
    }
    UpdateRidingPose();

    // The contact comes first, and the sparks before the trail, because UpdateCharacterTrail asks
    // whether they are emitting in this frame.
    const bool isScraping = UpdateContact();
    if (isScraping && _settings.IsSparksActive) {
        _sparks->Emit(*_player, ResolveInwardEdgeNormal(_player->Position2D()));
    } else {
        _sparks->Stop();
    }
    UpdateAudio();
    UpdateCharacterTrail();
    SetEdgeHaptic(isScraping && _settings.IsHapticsActive);
}

void MapEdgeSparksVfxController::UpdateRidingPose() {
    const bool isPosing = _settings.IsRidingPoseActive && !_player->IsDead() && !_player->IsJumping() &&
                          _player->GetIceRailRide().IsRiding();
    SetChargedAnimationSuppressed(isPosing);
    // Called even when not posing, so that the pose can blend out instead of snapping upright.
    _pose.Update(*_player, isPosing);
}

bool MapEdgeSparksVfxController::UpdateContact() {
    // A jump ends the contact at once, while on the ground the gap has to reach the grace period.
    // After 0.1 s off the edge the contact still holds and the spark timer runs on; from 0.15 s it
    // is over and the timer returns to 0.
    if (_player->IsJumping()) {
        _secondsSinceContact = Math::Infinity;
    } else {
        _secondsSinceContact = _player->IsAtEdge() ? 0.f : _secondsSinceContact + Time::Delta();
    }
    _isEdgeContactActive = _secondsSinceContact < EdgeContactGracePeriod && !_player->IsDead();

    const bool isSliding = _isEdgeContactActive && Magnitude(_player->CurrentVelocity()) >= MinPlayerSpeed;
    // A single frame below the least speed restarts the count. With a threshold of 0.25 s and
    // frames of 0.0625 s, the fourth sliding frame in a row is the first to answer true.
    _contactSeconds = isSliding ? _contactSeconds + Time::Delta() : 0.f;
    return isSliding && _contactSeconds >= _settings.SparksContactThresholdSeconds;
}

void MapEdgeSparksVfxController::UpdateAudio() {
    // Asks for the touch itself, not for the grace period, so the sound ends in the first frame
    // off the edge although the sparks may go on.
    if (!_player->IsAtEdge() || _player->IsJumping() || _player->IsDead() || _player->IsGamePaused()) {
        _audio.Stop(/*playOffSound=*/true);
        return;
    }
    _audio.Start();
    const float fullSpeed = _player->SpeedModel() ? _player->SpeedModel()->GetLinearSpeed() : 0.f;
    // The volume follows the share of full speed: 3 out of 4 gives 0.75. Without a speed model the
    // full speed is 0, and the check avoids dividing by it.
    _audio.UpdateVolume(fullSpeed > 0.f ? Magnitude(_player->CurrentVelocity()) / fullSpeed : 0.f);
}

void MapEdgeSparksVfxController::UpdateCharacterTrail() {
    const bool isOnWall = _sparks->IsEmitting() || _player->GetIceRailRide().IsRiding();
    if (!_settings.IsTierSystemActive || !isOnWall || _player->IsInOwnZone()) {
        _effects->StopCharacterTrail();
    } else if (!_effects->HasCharacterTrail() && _effects->CanPlay()) {
        _effects->PlayCharacterTrail(_sparks->Tier());
    }
}

// Leaves the pose, the charge effect and the sparks' tier alone; NotifyPlayerReset resets those.
void MapEdgeSparksVfxController::StopContactFeedback(bool playOffSound) {
    _isEdgeContactActive = false;
    _contactSeconds = 0.f;
    _sparks->Stop();
    _effects->StopCharacterTrail();
    _audio.Stop(playOffSound);
    SetEdgeHaptic(false);
}

void MapEdgeSparksVfxController::SetEdgeHaptic(bool isOn) {
    // The late update calls this every frame, so only a change gets through. The new state is
    // stored even when there is no haptic service.
    if (std::exchange(_isHapticPlaying, isOn) == isOn || !_hapticController.TryGet()) {
        return;
    }
    if (isOn) {
        _hapticController->Play(HapticGroups::EdgeSpark);
    } else {
        _hapticController->Stop(HapticGroups::EdgeSpark);
    }
}

void MapEdgeSparksVfxController::PlayHaptic(HapticGroups group) const {
    if (_hapticController.TryGet()) {
        _hapticController->Play(group);
    }
}

void MapEdgeSparksVfxController::SetChargedAnimationSuppressed(bool isSuppressed) {
    // Compared with the last state for the same reason: UpdateRidingPose repeats it every frame.
    const bool hasChanged = std::exchange(_isChargedAnimationSuppressed, isSuppressed) != isSuppressed;
    if (hasChanged && _player && _player->GetCharacterController()) {
        _player->GetCharacterController()->SetChargedAnimationSuppressed(isSuppressed);
    }
}

// The ride's news

void MapEdgeSparksVfxController::NotifySlingshotReady() {
    if (_effects->CanPlay()) {
        _effects->PlayReady();
        PlayHaptic(HapticGroups::SlingshotReady);
    }
}

void MapEdgeSparksVfxController::NotifyTierChanged(int tier) {
    // Set even when the rider can show nothing, since UpdateCharacterTrail takes the tier from the
    // sparks when it next starts a trail.
    _sparks->SetTier(tier);
    if (!_effects->CanPlay()) {
        return;
    }
    _effects->PlayTierChange(tier, /*showsCharge=*/_settings.IsSlingshotActive);
    if (_settings.IsSlingshotActive && tier > 1) {
        PlayHaptic(HapticGroups::SlingshotReady);
    }
}

void MapEdgeSparksVfxController::NotifySlingshotFired(int tier) {
    // Losing the charge returns sparks and trail to tier 1, yet the launch below still shows the
    // tier that was passed in, such as 3.
    NotifySlingshotChargeLost();
    if (_effects->CanPlay()) {
        _effects->PlayLaunch(tier);
        PlayHaptic(HapticGroups::SlingshotFired);
    }
}

void MapEdgeSparksVfxController::NotifySlingshotChargeLost() {
    _effects->StopChargeVfx();
    _sparks->SetTier(1);
    // A showing trail is swapped here, because UpdateCharacterTrail leaves it as it is.
    if (_effects->HasCharacterTrail() && _effects->CanPlay()) {
        _effects->PlayCharacterTrail(1);
    }
}

void MapEdgeSparksVfxController::NotifyPlayerReset() {
    _pose.Reset();
    _effects->Clear();
    _sparks->Stop();
    _sparks->SetTier(1);
}

// Ends the squash and the pose only; sparks, trail and charge go on.
void MapEdgeSparksVfxController::CancelRidePresentation() {
    _effects->CancelCharacterAnimation();
    _pose.Reset();
}

} // namespace Corvel
