/*
 * Runs a player's physics step: it settles which zone the player stands in, lets the subclass
 * steer, then sets the body's velocity and rotation. `_lastMovement` and `_quaternion` carry the
 * steering from `UpdateMovement` to `UpdateRigidBody`. Signals of the zone status handler are
 * routed to overridable hooks first and to `EnteredZone` and `ExitedZone` after them. `Init` and
 * `BeginBotLease` subscribe to these signals, `EndBotLease` and `OnDispose` unsubscribe, so that
 * one bot body can serve several leases.
 */
#include "gameplay/match/player/GenericPlayer.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/assets/AssetLease.h"
#include "core/signals/EventBus.h"
#include "engine/canvas/controls/Joystick.h"
#include "engine/input/Input.h"
#include "engine/navigation/RaycastModifier.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/config/ConstantCharacterRotationSpeedConfig.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

constexpr std::string_view EatingSound = "PlayerEating";

const Feature<ConstantCharacterRotationSpeedConfig>& ConstantRotation() {
    return FeatureManager::Configuration().ConstantCharacterRotationSpeed;
}

} // namespace

GenericPlayer::GenericPlayer(std::unique_ptr<GenericZoneStatusHandler> zoneStatusHandler)
    : _zoneStatusHandler(std::move(zoneStatusHandler)), _iceRailRide(std::make_unique<IceRailRide>()) {}

GenericPlayer::~GenericPlayer() = default;

void GenericPlayer::Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel,
                         AssetLease<SkinViewConfig> skinLease, std::string outfitId, int initialSizeLevel) {
    PlayerBase::Init(std::move(profileModel), std::move(skinModel), std::move(skinLease), std::move(outfitId),
                     initialSizeLevel);
    // The target starts as the present rotation, so the body doesn't turn until something steers
    // it.
    _quaternion = Owner().Rotation();
    // A body that turns at a fixed rate needs straight paths.
    Owner().Get<RaycastModifier>()->SetEnabled(ShouldUseMovementTargetHoldStabilization());
    SubscribeToZoneStatusChanges();
}

void GenericPlayer::BeginBotLease() {
    if (!IsAI()) {
        return;
    }
    PlayerBase::BeginBotLease();
    // `EndBotLease` left the handler without a zone, so it starts again from the player's own.
    // After such an end nothing is subscribed yet, and a signal raised here would reach no hook.
    _zoneStatusHandler->Init(_playerZone);
    SubscribeToZoneStatusChanges();
    ResetSteering();
}

void GenericPlayer::EndBotLease(bool clearExternalDelegates) {
    if (!IsAI()) {
        return;
    }
    // Comes before the zone is cleared: an exit raised by `UpdateZone(nullptr)` would otherwise
    // run the exit hooks and `ExitedZone` for a bot that is already leaving.
    UnsubscribeFromZoneStatusChanges();
    _zoneStatusHandler->UpdateZone(nullptr);
    ResetSteering();
    if (clearExternalDelegates) {
        EnteredZone.Clear();
        ExitedZone.Clear();
    }
    PlayerBase::EndBotLease(clearExternalDelegates);
}

void GenericPlayer::OnDispose() {
    PlayerBase::OnDispose();
    UnsubscribeFromZoneStatusChanges();
}

void GenericPlayer::OnFixedStep() {
    if (!ShouldUpdateState()) {
        return;
    }
    UpdateState();
    // Entering a zone can be the end of a player.
    if (!ShouldUpdateState()) {
        return;
    }
    UpdateMovement();
    UpdateRigidBody();
}

// Position decides the zone just in the last case. A finished player stands in none, and a pumping
// one counts as being in its own zone wherever its body is.
void GenericPlayer::UpdateState() {
    if (IsFinished()) {
        _zoneStatusHandler->UpdateZone(nullptr);
    } else if (IsPumping()) {
        _zoneStatusHandler->UpdateZone(_playerZone);
    } else {
        _zoneStatusHandler->UpdateStatus(Position2D());
    }
}

void GenericPlayer::UpdateRigidBody() {
    // The velocity is set to zero explicitly, as the body would otherwise keep that of the step
    // before. Returning here also leaves the rotation as it was, so a frozen player doesn't turn.
    if (IsFrozen()) {
        _iceRailRide->ClearSpeedMultiplier(*_speedModel);
        ApplyDesiredLinearVelocity({});
        return;
    }
    const float angularSpeed = _speedModel->GetAngularSpeed(IsAI(), 0.f, ShouldUseIncreasedTurnSpeed());
    // The velocity is taken before the rotation changes, so this step moves along the old facing
    // and the new one counts from the next step.
    ApplyDesiredLinearVelocity(ComputeDesiredLinearVelocity());
    Owner().SetRotation(ComputeRotation(angularSpeed, Time::Delta()));
}

void GenericPlayer::ApplyDesiredLinearVelocity(Vector2 velocity) {
    _rigidBody->Velocity = velocity;
}

Vector2 GenericPlayer::ComputeDesiredLinearVelocity() {
    if (IsAI()) {
        return ComputeBaseLinearVelocity();
    }
    // The ride gets the speed model before `ComputeBaseLinearVelocity` reads the linear speed from
    // it, so a multiplier set here already counts in this step. Bots skip the ride altogether.
    _iceRailRide->PrepareVelocity(BuildIceRailFrame(_lastMovement), *_speedModel);
    return _iceRailRide->ApplyVelocity(ComputeBaseLinearVelocity(), *_speedModel);
}

// Steering never pushes the body sideways: it runs where it faces, and input acts through the
// rotation. Facing (0, 1) at a linear speed of 5 gives (0, 5).
Vector2 GenericPlayer::ComputeBaseLinearVelocity() const {
    return IsPumping() ? Vector2{} : Facing() * _speedModel->GetLinearSpeed();
}

Quaternion GenericPlayer::ComputeRotation(float angularSpeed, float deltaTime) const {
    const Quaternion current = Owner().Rotation();
    if (!IsConstantRotationSpeedActive()) {
        return Lerp(current, _quaternion, angularSpeed * deltaTime);
    }
    const float degreesPerSecond = angularSpeed * Math::Rad2Deg * ConstantRotation().Config().RotationSpeedMultiplier;
    return RotateTowards(current, _quaternion, degreesPerSecond * deltaTime);
}

// Without a game manager the mode is unknown, and the answer is no. In the two modes that allow
// it, bots and players have separate switches.
bool GenericPlayer::IsConstantRotationSpeedActive() const {
    if (!ConstantRotation().IsEnabled() || !_gameManager.TryGet()) {
        return false;
    }
    const GameMode mode = _gameManager->CurrentGameMode();
    const auto& config = ConstantRotation().Config();
    return (mode == GameMode::Default || mode == GameMode::TeamBattle) &&
           (IsAI() ? config.ApplyToBots : config.ApplyToPlayer);
}

bool GenericPlayer::ShouldUseMovementTargetHoldStabilization() const {
    return IsAI() && IsConstantRotationSpeedActive();
}

// Compares squares, which spares a root: with a radius of 1.5, a target at (1, 1, 0) gives 2 <=
// 2.25 and the aim is held. The radius is first raised to at least 0, because squaring would turn
// -2 into a reach of 2.
bool GenericPlayer::ShouldHoldCurrentAiRotationTarget(Vector3 vectorToTarget) const {
    const float reach = std::max(ConstantRotation().Config().BotRotationTargetReachRadius, 0.f);
    return ShouldUseMovementTargetHoldStabilization() && SqrMagnitude(vectorToTarget) <= reach * reach;
}

void GenericPlayer::ResetSteering() {
    _lastMovement = {};
    _quaternion = Owner().Rotation();
}

Vector2 GenericPlayer::Facing() const {
    // The body's own up axis is its front.
    return ToVector2(Owner().Up());
}

IceRailPlayerFrame GenericPlayer::BuildIceRailFrame(Vector2 inputVector) const {
    return {.InputVector = inputVector,
            .Position = Position2D(),
            .Forward = Facing(),
            .Velocity = CurrentVelocity(),
            .Scale = CurrentScale(),
            .IsAtEdge = IsAtEdge(),
            .IsLocalPlayer = IsLocalPlayer(),
            .IsAutoRunActive = IsAutoRunActive(),
            .IsMovementBlocked = IsPumping() || IsFrozen(),
            .IsPaused = IsGamePaused(),
            .IsJumping = IsJumping(),
            // The keys steer where the stick gives their direction, and no pointer pulls it.
            .IsKeyInput = IsLocalPlayer() && Input::IsSteeringByKeys() && Joystick::Axes() == Input::Steering()};
}

void GenericPlayer::ResetIceRailRide() {
    if (IsLocalPlayer() && _speedModel) {
        // A destroyed player has no body left to ask for its facing, so the ride gets a fixed
        // direction instead.
        _iceRailRide->Reset(IsDestroyed() ? ToVector2(Axis::Up) : Facing(), *_speedModel);
    }
}

void GenericPlayer::InitZone(ZoneBase& zone) {
    _ownerId = zone.OwnerID();
    // The qualified call bypasses overrides: `Player::InitZone` has already placed the zone at its
    // origin, and `Player::UpdateZone` would do so again.
    GenericPlayer::UpdateZone(zone);
}

void GenericPlayer::UpdateZone(ZoneBase& zone) {
    _playerZone = zone;
    _zoneStatusHandler->Init(zone);
}

Handle<ZoneBase> GenericPlayer::CurrentZone() const {
    return _zoneStatusHandler->CurrentZone();
}

bool GenericPlayer::IsInOwnZone() const {
    return _zoneStatusHandler->GetZoneStatus() == ZoneStatus::InOwnZone;
}

bool GenericPlayer::IsInEnemyZone() const {
    return _zoneStatusHandler->GetZoneStatus() == ZoneStatus::InEnemyZone;
}

void GenericPlayer::SubscribeToZoneStatusChanges() {
    // Makes a repeated call harmless. A bot can subscribe in `Init` and again in `BeginBotLease`,
    // and two subscriptions would handle one entry twice.
    UnsubscribeFromZoneStatusChanges();
    _zoneStatusHandler->ZoneEnter.Subscribe(this, &GenericPlayer::RouteZoneEnter);
    _zoneStatusHandler->ZoneExit.Subscribe(this, &GenericPlayer::RouteZoneExit);
}

void GenericPlayer::UnsubscribeFromZoneStatusChanges() {
    _zoneStatusHandler->ZoneEnter.Unsubscribe(this, &GenericPlayer::RouteZoneEnter);
    _zoneStatusHandler->ZoneExit.Unsubscribe(this, &GenericPlayer::RouteZoneExit);
}

void GenericPlayer::RouteZoneEnter(const Handle<ZoneBase>& entered) {
    if (!CanHandleZoneEnter()) {
        return;
    }
    ZoneBase& zone = *entered;
    if (!IsZoneValid(zone)) {
        // An invalid zone goes to this handler alone: no enter hook runs and `EnteredZone` stays
        // silent.
        HandleInvalidZone(zone);
        return;
    }
    const ZoneInfo info = GetZoneInfo(zone);
    OnZoneEnter(zone, info);
    switch (info) {
    case ZoneInfo::Own:
        OnMyZoneEnter(zone);
        break;
    case ZoneInfo::Team:
        OnTeamZoneEnter(zone);
        break;
    case ZoneInfo::Enemy:
        OnEnemyZoneEnter(zone);
        break;
    }
    // Raised last, so listeners find the player as the hooks have left it.
    EnteredZone.Raise(*this, info);
}

// An exit without a zone is dropped, so `ExitedZone` need not follow each `EnteredZone`.
void GenericPlayer::RouteZoneExit(const Handle<ZoneBase>& zone) {
    if (zone) {
        OnZoneExit(*zone);
    }
}

void GenericPlayer::OnZoneEnter(ZoneBase& /*zone*/, ZoneInfo zoneInfo) {
    if (IsLocalPlayer()) {
        EventBus::FirePaintEntered(zoneInfo == ZoneInfo::Enemy);
    }
}

void GenericPlayer::OnZoneExit(ZoneBase& zone) {
    // Asked anew rather than remembered from the entry, so a zone that has changed sides since
    // then counts for the side it is on now.
    const ZoneInfo info = GetZoneInfo(zone);
    if (IsLocalPlayer()) {
        EventBus::FirePaintLeft(info == ZoneInfo::Enemy);
    }
    if (info == ZoneInfo::Enemy) {
        OnEnemyZoneExit(zone);
    } else {
        OnMyZoneExit(zone);
    }
    ExitedZone.Raise(*this, info);
}

void GenericPlayer::OnEnemyZoneEnter(ZoneBase& /*zone*/) {
    if (!IsLocalPlayer()) {
        return;
    }
    if (_audioManager.TryGet()) {
        _audioManager->Play(EatingSound);
    }
    PlayHaptics(HapticGroups::MoveThroughZone, LegacyHapticGroups::ZoneEnter);
}

void GenericPlayer::OnEnemyZoneExit(ZoneBase& /*zone*/) {
    StopEatingFeedback();
}

void GenericPlayer::StopEatingFeedback() {
    // The sound is stopped by its name, so without this check a bot leaving a zone would cut off
    // the local player's sound.
    if (!IsLocalPlayer()) {
        return;
    }
    if (_audioManager.TryGet()) {
        _audioManager->Stop(EatingSound);
    }
    if (_hapticController.TryGet()) {
        _hapticController->Stop(HapticGroups::MoveThroughZone);
    }
}

} // namespace Corvel
