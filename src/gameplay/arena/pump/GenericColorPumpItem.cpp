/*
 * Runs a pump tower from its appearance to its release. Two trigger systems lead to
 * OnPlayerEntered, which hands an accepted player to SetAsOwned and UsePumpTower. Pulses then come
 * from the PumpRepeatedly routine, started directly or, when a respawn sequence is in force, after
 * its activation delay. A use ends in OnPumpSequenceComplete, DestroyTowerAndReleaseOwner or
 * AbortActiveUse. The flags for used, destroyed and despawning gate these steps, and CleanUp
 * resets them so that the same object can live again.
 */
#include "gameplay/arena/pump/GenericColorPumpItem.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/physics/CircleCollider.h"
#include "features/FeatureManager.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/pump/PumpTowerRespawnSequence.h"
#include "gameplay/arena/pump/PumpTowerV6Presentation.h"
#include "gameplay/arena/pump/PumpTowerView.h"
#include "gameplay/arena/towers/TowerRewards.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {
namespace {

// Both triggers get this radius, so a player is taken in at the same distance whichever collision
// system is in force.
constexpr float EntranceRadius = 1.5f;
// Seconds between the end of a use and the release, which leave the end effect time to be seen.
constexpr float DestroyDelay = 1.f;
constexpr float PlayAudioDelay = 0.2f;
/// Nearer to the camera's target than this, a tower does not vanish in front of the player.
constexpr float CloseDistance = 10.f;

// An empty handle counts as outside, so a caller may dereference the player after a true result.
bool IsInside(const Handle<PlayerBase>& player) {
    return player && !player->IsDead() && player->IsPumping();
}

} // namespace

// Must run before OnWake, which subscribes to the collider and the custom trigger without checking
// them.
void GenericColorPumpItem::BuildParts(GenericColorPumpItem& tower) {
    Node& root = tower.Owner();
    tower._view = PumpTowerView::AddTo(root);
    tower._collider = root.Add<CircleCollider>();
    tower._collider->SetTrigger(true);
    tower._collider->SetRadius(EntranceRadius);
    tower._customTrigger = root.Add<CustomCircleTrigger>();
    tower._customTrigger->Radius = EntranceRadius;
}

void GenericColorPumpItem::OnWake() {
    _collider->TriggerEntered.Subscribe(this, &GenericColorPumpItem::OnTriggerEntered);
    _customTrigger->Entered.Subscribe(this, &GenericColorPumpItem::OnCustomTriggerEntered);
}

void GenericColorPumpItem::OnEnable() {
    if (const auto game = ServiceController::TryGet<GameManager>()) {
        // Read before the staging below, which depends on the mode. Without a game manager the
        // previous mode stays in force.
        _gameMode = game->CurrentGameMode();
    }
    _usesCustomTrigger = CustomCollisionController::GetInstance() != nullptr;

    const bool isStaged = PumpTowerRespawnSequence::IsAvailable(_gameMode);
    if (isStaged && !_cachedRespawnSequence) {
        _cachedRespawnSequence = PumpTowerRespawnSequence::TryCreate(_gameMode, Owner());
    }
    // The cached sequence survives a spell with the staging off and is reused later. A null handle
    // here is what sends a use down the unstaged path.
    _respawnSequence = isStaged ? _cachedRespawnSequence : nullptr;

    RefreshNavigateArrow();
    // Paired with OnDisable, so a disabled tower does not react to uses elsewhere. The trigger
    // subscriptions from OnWake are made once and stay.
    EventBus::PumpTowerUsed.Subscribe(this, &GenericColorPumpItem::OnAnyPumpTowerUsed);
}

void GenericColorPumpItem::OnStart() {
    _isStarted = true;
    BeginLife();
}

void GenericColorPumpItem::OnDisable() {
    EventBus::PumpTowerUsed.UnsubscribeAll(this);
}

// Before OnStart has run this does nothing, because OnStart will begin the life itself. Otherwise
// a new tower would be presented twice.
void GenericColorPumpItem::BeginReusedLife() {
    if (_isStarted) {
        BeginLife();
    }
}

void GenericColorPumpItem::BeginLife() {
    StartRoutine(PresentAtEndOfFrame()).Forget();
}

Task<> GenericColorPumpItem::PresentAtEndOfFrame() {
    // A tower in view is hidden before the wait, so it does not show at full size ahead of its
    // spawn animation. Both branches after the wait take care of the scale again.
    if (PumpTowerV6Presentation::IsInCameraView(Owner().Position())) {
        Owner().SetLocalScale(PumpTowerV6Presentation::HiddenScale);
    }
    co_await Wait::Yield(Phase::EndOfFrame);

    // A player may have entered during the wait. SetAsOwned has then hidden the navigation
    // already, and showing it here would bring it back.
    if (!_isUsed) {
        _view->ShowNavigation(_data.NavigationColor);
    }
    if (IsWaiting() && PumpTowerV6Presentation::IsInCameraView(Owner().Position())) {
        _view->PlaySpawn();
    } else {
        // Also reached by a tower that was taken or left the view during the wait, which would
        // otherwise keep the hidden scale.
        Owner().SetLocalScale(1.f);
    }
}

void GenericColorPumpItem::RefreshNavigateArrow() {
    // With a limit of 10, a stored count of 9 still shows the arrow and a count of 10 hides it.
    _view->SetArrowShown(!_isUsed && VandorStorage::GetInt(TowerActivationCounterKey) < ArrowActivationCount);
}

void GenericColorPumpItem::OnAnyPumpTowerUsed(const Handle<ColorPumpItemBase>&, const Handle<IPlayer>& user) {
    if (user && user->IsLocalPlayer()) {
        RefreshNavigateArrow();
    }
}

bool GenericColorPumpItem::DespawnsImmediatelyWhenInLocalZone() const {
    const auto match = ServiceController::TryGet<GameplayController>();
    const auto camera = ServiceController::TryGet<MainCameraController>();
    if (!match || !match->MainPlayer() || !camera || !camera->GetFollowTarget()) {
        // With nothing to measure from, the tower counts as far away and may vanish at once.
        return true;
    }
    const Handle<Node>& followed = camera->GetFollowTarget()->Target();
    const Vector3 center = followed ? followed->Position() : match->MainPlayer()->Position();
    // The limit itself counts as far: a distance of 10 gives true, 9.9 gives false.
    return Distance(Owner().Position(), center) >= CloseDistance;
}

void GenericColorPumpItem::OnTriggerEntered(const Handle<Collider>& other) {
    // Exactly one of the two handlers acts, as each tests the flag the opposite way. One entry is
    // therefore not handled through both systems.
    if (!_usesCustomTrigger && other->Owner().Tag() == GameTags::Player) {
        OnPlayerEntered(other->Owner().Get<PlayerBase>());
    }
}

void GenericColorPumpItem::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (_usesCustomTrigger && contact.Kind == CollisionCategory::Head) {
        OnPlayerEntered(contact.Player);
    }
}

void GenericColorPumpItem::OnPlayerEntered(const Handle<PlayerBase>& player) {
    // IsWaiting turns away a second player as soon as the first use, an ending or a despawn has
    // begun, even if a trigger still reports contacts.
    if (!IsWaiting() || !player || player->IsDead() || player->IsJumping()) {
        return;
    }
    // Out of sight, a bot only makes the tower vanish.
    const bool isAccepted = player->IsLocalPlayer() || _view->IsBuildingVisible();
    if (isAccepted) {
        // A failure in here has already ended the use when Attempt returns, and onCollected is
        // still told about the tower.
        Attempt([&] { SetAsOwned(*player); });
    }
    if (onCollected) {
        onCollected(this);
    }
    if (!isAccepted) {
        // Comes after onCollected, so the listener is told before the tower is given back.
        ReleaseInstance();
    }
}

void GenericColorPumpItem::SetTriggersEnabled(bool isEnabled) {
    _collider->SetEnabled(isEnabled);
    _customTrigger->SetEnabled(isEnabled);
}

// The used flag and the owner are set before anything else reads them: the callbacks below copy
// _ownedBy, and UsePumpTower does so too. The local count is stored before the use is announced,
// so an arrow refreshed by that announcement sees the new total.
void GenericColorPumpItem::SetAsOwned(PlayerBase& player) {
    DoCollect();
    _isUsed = true;
    _ownedBy = player;
    if (player.IsLocalPlayer()) {
        CountLocalUse();
    }
    _view->HideNavigation();
    SetTriggersEnabled(false);

    if (const auto offline = _ownedBy.As<Player>()) {
        GameplayMechanicsController::RestoreSkinPose(*offline);
    }
    player.SetHidden(/*hideCrown=*/true, /*hideName=*/true, /*hideEnemyTrain=*/false);

    if (_respawnSequence) {
        // The callback carries the user it was made for, so that OnRespawnEnterComplete can
        // compare it with the owner at the time the jump lands.
        _respawnSequence->PlayEnter(player, _view->CharacterSlot(),
                                    WhileAlive(this, [this, user = _ownedBy] { OnRespawnEnterComplete(user); }));
    } else {
        _view->SpawnSkinClone(player, _gameMode);
    }
    UsePumpTower(player);
}

void GenericColorPumpItem::CountLocalUse() {
    DelayCall(PlayAudioDelay, [] { ServiceController::Get<CoreGameplaySfxController>()->PlayColorPump(); });
    TowerRewards::CountUse();
    VandorStorage::SetInt(TowerActivationCounterKey, VandorStorage::GetInt(TowerActivationCounterKey) + 1);
}

void GenericColorPumpItem::UsePumpTower(PlayerBase& player) {
    EventBus::FireTowerUsed(this, player);
    const Handle<IEnemyTrain> train = player.Train();
    if (train && _gameMode == GameMode::Default && FeatureManager::Configuration().BotTrainAnimations.IsEnabled()) {
        train->PlayPumpAnimation();
    }
    _view->Recolour(player.GetZoneColor(), GetSplashColor(player), GetPumpColor(player));

    // Without staging the pulses start now. With it, they wait for StartRespawnActivation, which
    // checks the player again because the delay leaves time to die or leave.
    if (!_respawnSequence) {
        StartPumping(player);
        return;
    }
    EventBus::FirePumpTowerPulse(this, player);
    _respawnSequence->ScheduleActivation(WhileAlive(this, [this, user = _ownedBy] { StartRespawnActivation(user); }));
}

void GenericColorPumpItem::StartPumping(PlayerBase& player) {
    _view->PlayPumpEffect(GetPumpColor(player), PumpingSeconds());
    _pumpTimer = StartRoutine(PumpRepeatedly());
}

// The pulse comes before the wait, so a use has Count + 1 pulses. With a Count of 3 and a Delay of
// 0.5 they fall at 0, 0.5, 1 and 1.5 seconds, and the last one matches PumpingSeconds, 3 * 0.5.
Task<> GenericColorPumpItem::PumpRepeatedly() {
    while (!_isDestroyed) {
        Attempt([this] { Pump(); });
        co_await Wait::Seconds(_data.Delay);
    }
}

void GenericColorPumpItem::Pump() {
    // A player who has died, gone or stopped pumping since the last pulse ends the use early,
    // without the completion rewards.
    if (!IsInside(_ownedBy)) {
        DestroyTowerAndReleaseOwner();
        return;
    }
    PaintPulse(*_ownedBy);
    // A circle can win the match, which aborts the use.
    if (_isDestroyed || !_isUsed) {
        // Both flags are needed. An abort sets _isDestroyed, but if its release has already run
        // CleanUp, that flag is false again and only the cleared _isUsed still tells. Going on
        // would dereference an emptied owner.
        return;
    }
    if (_currentPumpCount < _data.Count) {
        AnnouncePulse(*_ownedBy);
    } else {
        OnPumpSequenceComplete();
    }
    // Raised after the pulse, so the count is 0 during the first pulse and equals Count during the
    // last.
    ++_currentPumpCount;
}

void GenericColorPumpItem::PaintPulse(PlayerBase& owner) {
    _view->SetPumpZoneScale(_data.InitialRadius + 2.f * Progress());
    if (_currentPumpCount == 0) {
        _view->SetPreviewRadius(_data.TargetRadius);
        // An empty shape banks whatever trail is left.
        owner.DrawGivenShape({}, {.ShowFlyingText = false});
        return;
    }
    // With radii from 2 to 8 and a Count of 3, pulses 1, 2 and 3 paint circles of 4, 6 and 8. The
    // initial radius itself is not painted, since pulse 0 returned above.
    const float radius = Math::LerpUnclamped(_data.InitialRadius, _data.TargetRadius, Progress());
    owner.DrawGivenShape(VectorExtends::GetCirclePoints(Owner().Position2D(), radius),
                         {.ShowFlyingText = _currentPumpCount == _data.Count,
                          .IncludeTrailKills = !FeatureManager::Configuration().EscapePumpTower.IsEnabled()});
    FollowingPumpHook(owner, radius);
}

// Not called for the last pulse, which has its own haptic in OnPumpSequenceComplete.
void GenericColorPumpItem::AnnouncePulse(PlayerBase& owner) {
    const bool isFirst = _currentPumpCount == 0;
    if (owner.IsLocalPlayer()) {
        _hapticController->Play(isFirst ? HapticGroups::Impact : HapticGroups::PumpTowerPump,
                                LegacyHapticGroups::Light);
    }
    if (isFirst) {
        _view->PlayPumpAnimation();
    }
    EventBus::FirePumpTowerPulse(this, owner);
    _view->UpdateCloneCrown(owner);
}

void GenericColorPumpItem::OnPumpSequenceComplete() {
    EventBus::FireTowerFinished(this);
    // Marks the tower as destroyed, which also ends the loop in PumpRepeatedly.
    ReleaseSoon();
    _pumpTimer.Stop();
    if (_respawnSequence) {
        // The exit may already be under way from ScheduleExit, in which case the sequence ignores
        // this second request. FinishPumping then lets the player go on once the jump has landed.
        PlayRespawnExit(_ownedBy);
        _respawnSequence->FinishPumping(*_ownedBy);
    } else {
        TrySetOwnerVisible(_ownedBy);
    }
    _view->PlayEnd();
    if (_ownedBy->IsLocalPlayer()) {
        _hapticController->Play(HapticGroups::PumpTowerPump);
        TowerRewards::GrantXp();
    }
}

void GenericColorPumpItem::StartRespawnActivation(const Handle<PlayerBase>& player) {
    if (!IsInside(player)) {
        DestroyTowerAndReleaseOwner();
        return;
    }
    StartPumping(*player);
    _respawnSequence->ScheduleExit(PumpingSeconds(), WhileAlive(this, [this, player] { PlayRespawnExit(player); }));
}

void GenericColorPumpItem::OnRespawnEnterComplete(const Handle<PlayerBase>& player) {
    // The jump can land after the use has ended or the owner has changed. A clone spawned then
    // would stand in a tower that nobody is using.
    if (!_isDestroyed && player && _ownedBy == player && _respawnSequence->ShouldSpawnTowerClone()) {
        _view->SpawnSkinClone(*player, _gameMode);
    }
}

void GenericColorPumpItem::PlayRespawnExit(const Handle<PlayerBase>& player) {
    if (IsInside(player)) {
        // The clone goes first, because the jump shows the player's own skin and both would be
        // seen together.
        _view->DestroySkinClone();
        _respawnSequence->PlayExit(*player);
    }
}

void GenericColorPumpItem::DestroyTowerAndReleaseOwner() {
    EventBus::FireTowerFinished(this);
    StopPumping();
    // If a release is already pending, its delay is left to run rather than started afresh.
    if (!_isDestroyed) {
        ReleaseSoon();
    }
    // The owner is cleared before the player is shown, so code reached from that call no longer
    // finds an owner here.
    TrySetOwnerVisible(std::exchange(_ownedBy, nullptr));
    _view->PlayEnd();
}

void GenericColorPumpItem::AbortActiveUse() {
    // A use that has already ended keeps its delayed release, and a repeated abort does nothing.
    // Otherwise the tower is released at once, without the delay.
    if (std::exchange(_isDestroyed, true)) {
        return;
    }
    StopPumping();
    TrySetOwnerVisible(_ownedBy);
    if (_isUsed) {
        EventBus::FireTowerFinished(this);
    }
    ReleaseInstance();
}

void GenericColorPumpItem::StopPumping() {
    _pumpTimer.Stop();
    if (_respawnSequence) {
        _respawnSequence->CancelScheduled();
    }
}

void GenericColorPumpItem::TrySetOwnerVisible(const Handle<PlayerBase>& owner) {
    if (owner && _respawnSequence) {
        // Stopping the jump puts the skin back in its rest pose before the player is shown.
        PumpTowerRespawnSequence::StopJump(*owner);
    }
    // One that something else has shown meanwhile may have laid a trail, which showing it again would wipe.
    if (IsInside(owner)) {
        owner->SetVisible();
    }
}

void GenericColorPumpItem::ReleaseSoon() {
    _isDestroyed = true;
    _releaseTween.Kill();
    _releaseTween = Tween::DelayedCall(this, DestroyDelay, [this] { ReleaseInstance(); }, /*ignoreTimeScale=*/false);
}

void GenericColorPumpItem::AnimatedDespawn() {
    // A second request during the animation cuts it short and releases the tower immediately.
    if (std::exchange(_isDespawning, true)) {
        ReleaseInstance();
        return;
    }
    SetTriggersEnabled(false);
    _view->PlayDespawn().OnComplete(this, [this] { ReleaseInstance(); });
}

// Without this, an exception in a pulse would leave the owner hidden in a tower that no longer
// pumps.
void GenericColorPumpItem::Attempt(const Action& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        VandorLogger::LogException(failure, LogCategory::Gameplay, this);
        DestroyTowerAndReleaseOwner();
    }
}

// Routines and tweens are stopped before the state is reset, so no late step acts on the next
// life. _isStarted is kept on purpose: BeginReusedLife relies on it.
void GenericColorPumpItem::CleanUp() {
    StopAllRoutines();
    if (_cachedRespawnSequence) {
        // Goes through the cached reference, as _respawnSequence may be null while the cached one
        // still holds state from an earlier use.
        _cachedRespawnSequence->Reset();
    }
    Tween::KillAll(*this);
    _releaseTween.Kill();
    _view->Restore();
    SetTriggersEnabled(true);

    _ownedBy.Reset();
    _currentPumpCount = 0;
    _isUsed = false;
    _isDestroyed = false;
    _isDespawning = false;
}

} // namespace Corvel
