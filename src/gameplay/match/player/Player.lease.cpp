/*
 * Lets one player object serve several bot lives in turn: a lease begins with fresh speed, life
 * state and colliders, and ends by dropping what the life gathered, while the node and its parts
 * stay for the next. The lease calls do nothing for a player that is not AI. The resets are split
 * in two, ResetForNewLife for what a life starts with and ReleaseLife for what it leaves behind.
 * The auto-run methods use the same helpers to put a player back at its start.
 */
#include "gameplay/match/player/Player.h"

#include "characters/CharacterController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"

namespace Corvel {
namespace {

constexpr float MinFacingDistanceSq = 1e-4f;

} // namespace

void Player::BeginBotLease() {
    if (!IsAI()) {
        return;
    }
    // A second begin without an end closes the old lease first, so its token, scheduled work and
    // powers do not run on into the new one. The player's own event listeners stay.
    if (_isBotLeaseActive) {
        EndBotLease(/*clearExternalDelegates=*/false);
    }
    _botLeaseWatcher.InitTokenSource();
    _isBotLeaseActive = true;
    GenericPlayer::BeginBotLease();
    InitializeSpeed();
    ResetForNewLife();
    RememberPosition();
    _rigidBody->SetSimulated(true);
    _wallCollider->SetEnabled(true);
    SetJumpColliders(/*jumping=*/false);
    StopScheduledWork();
    _crown->Clear();
    ResetIceRailRide();
    _openTrail->SetupCollider();
    _newVfxView->SubscribeToSkinVisibilityChange(*this);
    if (_characterController) {
        _characterController->SubscribeToSkinVisibilityChange(*this);
    }
}

void Player::CompleteBotLease() {
    if (IsAI() && !_isDead) {
        SetPlayerStarted();
    }
}

// The two halves are independent: the life is released only if a lease was open, and listeners go
// only on request. The flag is swapped out before the release, so a second call finds no lease and
// releases nothing twice.
void Player::EndBotLease(bool clearExternalDelegates) {
    if (!IsAI()) {
        return;
    }
    _characterModel.Reset();
    const bool wasLeased = std::exchange(_isBotLeaseActive, false);
    if (wasLeased) {
        LeaveRivalZone();
        _botLeaseWatcher.ClearTokenSource();
        ReleaseLife();
    }
    if (clearExternalDelegates) {
        ClearBotEventDelegates();
    }
    if (wasLeased || clearExternalDelegates) {
        GenericPlayer::EndBotLease(clearExternalDelegates);
    }
}

void Player::CleanUp() {
    EndBotLease(/*clearExternalDelegates=*/true);
    ClearTrails();
    _openTrail->ReturnColliderToShell();
    ReleaseShellResources();
}

void Player::ClearDeath() {
    _isDead = false;
    _killed = false;
    _isRetractingDeath = false;
}

void Player::ResetForNewLife() {
    ClearDeath();
    _retractingDeathKiller.Reset();
    _deathReason = DeathReason::none;
    _zoneExitTime = NotOutside;
    _serialKillCount = 0;
    _zonePercent = 0.f;
    _percentLost = 0.f;
    // Below the 0 to 1 range that RecordPercentChange writes, so a life without a capture can be
    // told from one with a tiny capture.
    _lastCapturePercent01 = -1.f;
    _xpPaintCollected = 0.f;
    _coinsCollected = 0;
    _firstZoneUpdate = true;
    _victory = false;
    _hasWon = false;
    _cachedShowFlyingText = true;
    _isJumping = false;
    _pendingLoopCloseOnLand = false;
    _hasPendingLandingZoneReset = false;
    _movementDisabledSemaphore.clear();
    SetViscosityEffectId(PlayerSpeedModel::NoMultiplier);
    SetTrailMaskLength(1.f);
}

void Player::ReleaseLife() {
    StopScheduledWork();
    if (_gameplayAIController) {
        _gameplayAIController->ResetForReuse();
    }
    _newVfxView->ResetForReuse(*this);
    ClearTrails();
    _crown->Reset();
    ResetIceRailRide();
    // The handle is emptied but the component stays on the node, disabled, for
    // SetupCharacterPowers to use again.
    if (const Handle<CharacterController> powers = std::exchange(_characterController, nullptr)) {
        powers->Dispose();
        powers->SetEnabled(false);
    }
    DisposeSpeedboost();
    _train->DestroyTrain();
    _movementDisabledSemaphore.clear();
    // Swapping the handles for NoMultiplier matters beyond the clearing: IsWaitingForPress judges
    // by _startFreezeHandle alone.
    _speedModel->ClearMultiplier(std::exchange(_freezeMultiplierHandle, PlayerSpeedModel::NoMultiplier));
    _speedModel->ClearMultiplier(std::exchange(_startFreezeHandle, PlayerSpeedModel::NoMultiplier));
    _lastPos = {};
    _lastReturnPos = {};
    _killCount = 0;
    _numberOfZoneSizeChanges = 0;
    ResetSize();
    StopBody();
}

void Player::ResetSize() {
    SetInitialSizeLevel(1);
    Owner().SetLocalScale(1.f);
}

void Player::StopScheduledWork() {
    _scaleSequence.Kill();
    Tween::KillAll(*this);
    StopAllRoutines();
}

void Player::ClearBotEventDelegates() {
    for (Detail::EventBase* event : std::initializer_list<Detail::EventBase*>{
             &TrailColliderPointAdded, &PercentUpdated, &ReviveRequested, &LoopClosed, &StateUpdated, &Dying, &Died,
             &SurrenderingZone, &RespawnRequested, &KilledOtherPlayer, &KillsUpdated, &CoinsCollected, &Started,
             &Winning, &Won, &Lost}) {
        event->Clear();
    }
}

void Player::ResetStateForAutoRun(Vector2 spawnPosition) {
    if (IsPumping()) {
        SetVisible();
    }
    Owner().SetPosition(ToVector3(spawnPosition));
    Owner().SetEulerAngles(GetStartRotation(/*isRespawn=*/false));
    ResetSize();
    // Must follow SetPosition: with the old _lastPos, the next step would span the whole jump to
    // the spawn point.
    RememberPosition();
    ResetSteering();
    StopBody();
    _killCount = 0;
    _serialKillCount = 0;
    ClearDeath();
    _train->DestroyTrain();
}

void Player::PlaySpawnAnimationForAutoRun() {
    StartPosition = Position();
    StartRotation = GetStartRotation(/*isRespawn=*/false);
    BeginSpawnAnimation(/*isRespawn=*/false);
}

void Player::FaceDestinationForAutoRun(Vector3 destination) {
    const Vector3 way = destination - Position();
    // The threshold is a squared distance, so 1e-4 means 0.01 units. Closer than that the
    // direction says nothing useful, and the current heading is kept.
    if (SqrMagnitude(way) >= MinFacingDistanceSq) {
        _quaternion = Steering::ToRotation(Steering::Snapped(Steering::HeadingOf(ToVector2(way))));
        Owner().SetRotation(_quaternion);
    }
}

} // namespace Corvel
