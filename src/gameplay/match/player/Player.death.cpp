/*
 * Carries a trail contact through to a death: the contact picks the victim, `Hit` picks the
 * reason, and the victim then either retracts its trail first or dies at once in `Die`. A
 * retraction ends in the same `Die`, through `CompleteRetractingDeath`. `_isDead` guards the whole
 * path, because contacts and further deaths are refused while it is set. A bot leaves the match at
 * the end of `Die`, while the local player waits to be revived if the kill counts. `KillPlayer` is
 * the way out that skips `Die` and its events.
 */
#include "gameplay/match/player/Player.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "gameplay/vfx/trails/RetractingTrailController.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

/// Just under the living zones, which grow over it.
constexpr Vector3 DeadZonePosition{0.f, 0.f, 0.01f};

} // namespace

void Player::OnTriggerContact(const Handle<Collider>& other) {
    // A trail that was cleared earlier in this step is no longer there to be hit.
    if (other && other->IsActiveAndEnabled() && other->Owner().Tag() == GameTags::TrailCollider) {
        NotifyTrailContact(other->Owner().Get<TrailCollider>()->OwnerID);
    }
}

void Player::NotifyTrailContact(int trailOwner) {
    // `_isDead` is also set during a retraction, so a retracting player neither kills nor is hit
    // again through here.
    if (_isDead || _isJumping) {
        return;
    }
    if (trailOwner == OwnerID()) {
        OnOwnTrailHit();
    } else {
        OnEnemyTrailHit(trailOwner);
    }
}

void Player::OnOwnTrailHit() {
    if (!_openTrail->IsActive() || IsInvincible() || _isJumping) {
        return;
    }
    // Along the wall there is no room to come home beside the trail.
    if (IsLocalPlayer() && _isAtEdge && ZoneStatusHandler().IsNearOwnZone(Position2D(), OwnZone())) {
        return;
    }
    if ((_isAutoRunActive && IsAI()) || FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled()) {
        return;
    }
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    if (tutorial && tutorial->IsActive() && IsLocalPlayer()) {
        // Reported before the hit, since a death discards the trail.
        tutorial->ReportPlayerHitOwnTrail(GetPlayerTrailView());
    }
    // Passing itself as the killer makes `Hit` settle on `hit_own_trail`.
    Hit(*this);
}

// The roles turn round here: this player ran into the trail, so the owner of the trail is the one
// that dies and this player is its killer.
void Player::OnEnemyTrailHit(int trailOwner) {
    const Handle<Player> victim = _zoneManager->GetPlayerByID(trailOwner);
    if (!victim || victim->IsInvincible() || victim->IsJumping()) {
        return;
    }
    const Handle<SkinModel> skin = victim->GetSkinModel();
    PlayCutTrailVfx(Position(), skin->TrailColor(), skin->VfxAdditiveTrailColor());
    victim->Hit(*this);
}

// The reason follows from the owner IDs. Owner 1 hit by owner 4 gives `hit_trail`, while owner 1
// hit by itself, or by nobody, gives `hit_own_trail`.
void Player::Hit(const Handle<Player>& killer) {
    if (_isJumping) {
        return;
    }
    const bool byAnother = killer && killer->OwnerID() != OwnerID();
    const DeathReason reason = byAnother ? DeathReason::hit_trail : DeathReason::hit_own_trail;
    if (!TryStartRetractingDeath(killer, reason)) {
        Die({.Reason = reason, .Killer = killer});
    }
}

void Player::Die(const DeathOptions& death) {
    if (!AdmitDeath(death.Reason)) {
        return;
    }
    const Handle<Player> killer = death.Killer.As<Player>();
    // With `CountKill` false the events and the kill count see no killer, but the train, the zone
    // and the bot's removal below still use the real one.
    const Handle<Player> credited = death.CountKill ? killer : nullptr;
    GenericPlayer::Die(death);
    ResetIceRailRide();
    Dying.Raise(*this, credited);
    AnnounceDeath(death);
    PlayKillSoundHapticEffects(death.Killer);
    if (killer && killer != this) {
        killer->_train->AddEnemy(CreateEnemyTrainData());
    }
    // `SurrenderZone` has to stay the first operand: it must run for bots as well, and the test
    // for the local player would otherwise skip it.
    if (SurrenderZone(killer, death) && IsLocalPlayer()) {
        OwnZone()->Owner().SetActive(false);
    }
    Vanish(death.PlayDestroyFx);
    CreditKill(credited);
    if (death.CountKill && IsLocalPlayer()) {
        AwaitRevive(killer);
    }
    // Raised before `RemoveDeadBot`, which returns the bot to its pool or destructs it, so
    // listeners still get a player that is in place.
    Died.Raise(*this, credited);
    if (IsAI()) {
        RemoveDeadBot(killer);
    }
    if (_minimapController.TryGet()) {
        _minimapController->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

// Decides whether a death may happen and, if so, marks the player dead, so a second `Die` in the
// same life is turned away. Protection holds against every reason except `time_out`: a player in
// mid-jump survives `hit_trail` but not the end of the clock.
bool Player::AdmitDeath(DeathReason reason) {
    if (IsDestroyed() || _killed || _isDead) {
        return false;
    }
    const bool isProtected = IsInvincible() || _isJumping || (IsPumping() && IsLocalPlayer());
    if (isProtected && reason != DeathReason::time_out) {
        return false;
    }
    if (IsPumping() && reason == DeathReason::time_out) {
        // Must come before `_isDead` is set, because `SetVisible` refuses to show a dead player
        // and logs an error.
        SetVisible();
    }
    _hasPendingLandingZoneReset = false;
    // `none` leaves an earlier reason standing, such as one given through `SetDeathReason`.
    if (reason != DeathReason::none) {
        _deathReason = reason;
    }
    _isDead = true;
    return true;
}

void Player::AnnounceDeath(const DeathOptions& death) {
    const Handle<Player> killer = death.Killer.As<Player>();
    if (killer) {
        EventBus::FireKillAchieved(killer, *this, death.Reason);
    }
    if (OwnZone()) {
        OwnZone()->Owner().SetLocalPosition(DeadZonePosition);
    }
    if (IsAI()) {
        if (killer && killer->IsLocalPlayer()) {
            EventBus::FireOpponentKilled(IsKing(), killer->CarriedCharacter());
        }
        EventBus::FireBotDied(*this);
        return;
    }
    ZoneStatusHandler().UpdateZone(nullptr);
    StopEatingFeedback();
    // Tests the killer as it was passed in, so one that is not a `Player` is still reported.
    if (death.Killer) {
        EventBus::FireLocalPlayerKilled(death.Killer, *this);
    }
}

// Plays only when the local player is the victim or the killer, and stays silent without a killer.
// On its own trail the local player is both, and the victim's sound and haptics win.
void Player::PlayKillSoundHapticEffects(const Handle<IPlayer>& killer) {
    if (!killer || !(IsLocalPlayer() || killer->IsLocalPlayer())) {
        return;
    }
    if (const Handle<CoreGameplaySfxController>& sounds = _coreGameplaySfx.TryGet()) {
        IsLocalPlayer() ? sounds->PlayPlayerDie() : sounds->PlayKill();
    }
    if (IsLocalPlayer()) {
        PlayHaptics(HapticGroups::Die, LegacyHapticGroups::PlayerDie, /*deferFrames=*/1);
    } else {
        PlayHaptics(HapticGroups::Kill, LegacyHapticGroups::Failure, /*deferFrames=*/1);
    }
}

void Player::Vanish(bool playDestroyFx) {
    StopBody();
    Owner().SetActive(false);
    // A tween left running could reach into the next life of a pooled shell.
    Tween::KillAll(*this);
    TickHudLease();
    _shadow->Show(false, /*animate=*/false);
    DiscardTrail();
    if (const Handle<SkinModel> skin = GetSkinModel(); skin && playDestroyFx) {
        PlayDestroyVfx(skin->SkinColor(), skin->VfxAdditiveSkinColor());
    }
}

void Player::CreditKill(const Handle<Player>& killer) {
    if (!killer || killer == this || !OwnZone()) {
        return;
    }
    // An exception from the kill count is logged and goes no further, so that the rest of `Die`
    // still runs and the victim is not left half removed.
    try {
        killer->IncreaseKillCount();
    } catch (const std::exception& exception) {
        VandorLogger::LogException(exception, LogCategory::Player);
    }
}

void Player::AwaitRevive(const Handle<Player>& killer) {
    // After a victory no revive is offered, but the crown, name and train are still put away.
    if (!_victory) {
        ReviveRequested.Raise(*this, killer ? killer->PlayerModel() : nullptr);
    }
    _crown->Clear();
    SetPlayerNameVisible(false);
    if (FeatureManager::Configuration().EnemyTrain.IsEnabled()) {
        _train->HideTrain();
    }
}

void Player::RemoveDeadBot(const Handle<Player>& killer) {
    if (killer && killer != this) {
        killer->CheckIfInstantFill();
        ++GameplayController::AccumulatedKills;
    }
    Lost.Raise(*this);
    // The dissolve reads the bot's zone, so it has to start before `Despawn` gives the bot up.
    PlayZoneDissolve(killer ? killer->Position2D() : Position2D());
    Despawn();
}

// The death reason picks the effect: the own trail dissolves the zone as a bot's death, a ramp or
// tunnel dissolves it as a cut chunk from `origin`, and other reasons, such as `hit_trail`, play
// nothing here. The chunk needs at least three points to be a polygon.
void Player::PlayZoneDissolve(Vector2 origin) {
    const auto effects = ServiceController::TryGet<ZoneDestructionVfxController>();
    const Handle<Zone> zone = PlayerZone();
    if (!effects || !zone) {
        return;
    }
    if (_deathReason == DeathReason::hit_own_trail) {
        effects->PlayBotDeathDissolve(*zone);
    } else if ((_deathReason == DeathReason::jumping_ramp || _deathReason == DeathReason::tunnel) &&
               zone->ZonePoints().size() > 2) {
        effects->PlayCutChunkDissolve(zone->ZonePoints(), *zone, origin);
    }
}

void Player::Despawn() {
    // Only a bot can go back to the pool. When the zone manager is gone or declines, the object is
    // destructed instead.
    const bool isPooled = IsAI() && _zoneManager.TryGet() && _zoneManager->FinalizeBotDespawn(*this, true);
    if (!isPooled) {
        Destruct();
    }
}

void Player::KillPlayer(bool fromVictory, DeathReason killReason) {
    if (const Handle<FollowTarget> rig = CameraRig(); rig && IsLocalPlayer()) {
        rig->SetTarget(nullptr);
    }
    // Lets only the first call through. The flag also makes `AdmitDeath` refuse any later death.
    if (std::exchange(_killed, true)) {
        return;
    }
    if (killReason != DeathReason::none) {
        _deathReason = killReason;
    }
    StopEatingFeedback();
    if (!fromVictory) {
        Lost.Raise(*this);
    }
    Despawn();
}

bool Player::TryStartRetractingDeath(const Handle<Player>& killer, DeathReason deathReason) {
    // Answers true for a further hit, so that `Hit` does not call `Die` in the middle of the
    // retraction.
    if (_isRetractingDeath) {
        return true;
    }
    const bool isWatched = IsLocalPlayer() || (_zoneManager.TryGet() && _zoneManager->MainPlayer());
    const auto retraction = ServiceController::TryGet<RetractingTrailController>();
    // `TryStartRetract` comes last because it sets the retraction going, which must not happen
    // when nobody watches.
    if (!isWatched || !retraction || !retraction->TryStartRetract(*this, killer)) {
        return false;
    }
    // Killer and reason are kept for `CompleteRetractingDeath`, which has no other source for
    // them.
    _retractingDeathKiller = killer;
    _deathReason = deathReason;
    SetRetracting(true);
    ResetIceRailRide();
    StopBody();
    _skinView->StopPowerTriggerAnimation();
    if (IsLocalPlayer() || (killer && killer->IsLocalPlayer())) {
        PlayHaptics(HapticGroups::Kill);
    }
    // The zone is surrendered now, not at the end. `CompleteRetractingDeath` therefore passes
    // `IsTakingTerritory` as false to `Die`.
    SurrenderZone(killer, {});
    OwnZone()->ZoneRenderer()->SetEnabled(false);
    OwnZone()->CreatedMeshRenderer()->SetEnabled(false);
    return true;
}

void Player::CompleteRetractingDeath(bool playDestroyFx, bool countKill) {
    if (!_isRetractingDeath) {
        return;
    }
    // Clears `_isDead` again. Without this, `AdmitDeath` would take the player for dead already
    // and `Die` would do nothing.
    SetRetracting(false);
    const Handle<Player> killer = std::exchange(_retractingDeathKiller, nullptr);
    // The killer may have died or left while the trail retracted. `Die` then gets no killer, so
    // nobody is credited, though the reason can still be `hit_trail`.
    const bool isKillerPlaying =
        killer && !killer->IsDead() && killer->Owner().ActiveInHierarchy() && !killer->_train->IsDisposed();
    Die({.PlayDestroyFx = playDestroyFx,
         .CountKill = countKill,
         .Reason = _deathReason,
         .Killer = isKillerPlaying ? killer : nullptr,
         .IsTakingTerritory = false});
}

// Holds the player in place as dead, with physics and colliders off and the animation stopped at
// speed 0, or undoes all of that.
void Player::SetRetracting(bool isRetracting) {
    _isRetractingDeath = isRetracting;
    _isDead = isRetracting;
    _rigidBody->SetSimulated(!isRetracting);
    _wallCollider->SetEnabled(!isRetracting);
    GetTrailCollider()->SetEnabled(!isRetracting);
    _skinAnimator->SetSpeed(isRetracting ? 0.f : 1.f);
}

// Goes straight to `Hit`, past the checks in `OnOwnTrailHit` such as invincibility or an inactive
// trail.
void Player::DebugKillSelf(float delay) {
    if (delay > 0.f) {
        DelayCall(delay, [this] { Hit(*this); });
    } else {
        Hit(*this);
    }
}

// Takes the route of a real contact, so all its checks apply. A delay of zero or less does
// nothing.
void Player::DebugForceCollideWithSelf(float delay) {
    if (delay > 0.f) {
        DelayCall(delay, [this] { NotifyTrailContact(OwnerID()); });
    }
}

} // namespace Corvel
