/*
 * Turns input or a bot's destination into a heading, the heading into velocity, and the distance
 * covered into trail. UpdateMovement only sets the wanted rotation in _quaternion; turning and
 * driving the body is left to UpdateRigidBody, which works through the physics body or through the
 * head agent when that owns movement. UpdateState follows the head, adding trail outside the own
 * zone and remembering the position for the next step. A player can be held still by a pause, by a
 * set of keys, or by zero multipliers in the speed model.
 */
#include "gameplay/match/player/Player.h"

#include "engine/canvas/controls/Joystick.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CustomHeadAgent.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/IngameStartController.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/capture/UserAcquisitionController.h"
#include "utils/geometry/FastInverseSqrUtils.h"

namespace Corvel {
namespace {

constexpr float PlayerRotationSpeed = 8.f;
constexpr float AiRotationSpeed = 4.f;
// Squared units, so points lie a little over 0.22 apart: a move of 0.2 gives 0.04 and adds none,
// 0.3 gives 0.09 and adds one.
constexpr float SqrDistBetweenTrailPoints = 0.05f;
/// Where a bot without a brain heads.
constexpr Vector3 IdleTarget{0.f, 1.f, 0.f};

Ref<PlayerSpeedModel> MakeSpeedModel(bool isAutoRun, bool isLocal) {
    const GameplayConfig& config = FeatureManager::Configuration().Gameplay.Config();
    if (isAutoRun) {
        return MakeRef<PlayerSpeedModel>(AutoRunController::AutoRunBotMovementSpeed,
                                         AutoRunController::AutoRunBotRotationSpeed, 1.f);
    }
    if (isLocal) {
        return MakeRef<PlayerSpeedModel>(config.PlayerBaseSpeed, PlayerRotationSpeed,
                                         UserAcquisitionController::PlayerSpeedMultiplier());
    }
    return MakeRef<PlayerSpeedModel>(config.BotBaseSpeed, AiRotationSpeed, 1.f);
}

bool DoesMatchWaitForInput() {
    return FirstWeekController::IsChangeActive(FtueChange::MovementWaitsInput) || IngameStartController::WaitForInput();
}

} // namespace

void Player::InitializeSpeed() {
    if (_speedModel) {
        _speedModel->Dispose();
    }
    const auto autoRun = ServiceController::TryGet<AutoRunController>();
    _isAutoRunActive = autoRun && autoRun->AutoRunActive();
    _speedModel = MakeSpeedModel(_isAutoRunActive, IsLocalPlayer());
    if (CurrentGameMode() == GameMode::Default) {
        _speedModel->RefreshAdditionalSpeedCeiling();
    }
    // Handles from a previous model mean nothing to the new one. The start freeze holds speed and
    // rotation at zero until OnUpdate sees a press; only a local player gets it, as nobody presses
    // for a bot.
    _freezeMultiplierHandle = PlayerSpeedModel::NoMultiplier;
    _startFreezeHandle = IsLocalPlayer() && DoesMatchWaitForInput() ? _speedModel->AddMultiplier(0.f, 0.f)
                                                                    : PlayerSpeedModel::NoMultiplier;
}

bool Player::IsWaitingForPress() const {
    return _startFreezeHandle != PlayerSpeedModel::NoMultiplier;
}

void Player::IncreaseSpeed(float speedIncrease) {
    _speedModel->AdditiveLinearSpeed = speedIncrease;
}

void Player::ApplyFreezeSpeedAndRotationMultiplier(float multiplier, float duration) {
    if (_speedModel->HasMultiplier(_freezeMultiplierHandle)) {
        // A second multiplier would leave the first without a handle, and the player frozen for good.
        _speedModel->UpdateMultiplier(_freezeMultiplierHandle, multiplier, multiplier, duration);
    } else {
        _freezeMultiplierHandle = _speedModel->AddMultiplier(multiplier, multiplier, duration);
    }
}

void Player::RemoveFreezeSpeedAndRotationMultiplier(float duration) {
    // The handle is forgotten at once although the multiplier may take the duration to fade, so a
    // new freeze during the fade adds its own multiplier instead of reviving the fading one. A
    // call with no freeze running changes nothing.
    const int handle = std::exchange(_freezeMultiplierHandle, PlayerSpeedModel::NoMultiplier);
    if (_speedModel->HasMultiplier(handle)) {
        _speedModel->RemoveMultiplier(handle, duration);
    }
}

void Player::OnUpdate() {
    TickHudLease();
    // A stick or a key held since before the match waited is as plain a start as a new press.
    if (IsWaitingForPress() && (Input::WasPressStarted() || Input::IsSteering())) {
        _speedModel->ClearMultiplier(std::exchange(_startFreezeHandle, PlayerSpeedModel::NoMultiplier));
    }
    if (_speedboost) {
        _speedboost->CaptureRelease();
    }
}

// Holds are kept per key, and the player is free again only when the set is empty. With A and B
// both holding, A letting go leaves B, so the body is still stopped here.
void Player::SetMovementEnabled(bool isEnabled, const Object* key) {
    if (isEnabled) {
        _movementDisabledSemaphore.erase(key);
    } else {
        _movementDisabledSemaphore.insert(key);
    }
    // Each key takes back its own hold, whatever the order in which they let go.
    _newVfxView->SetVfxEnabled(isEnabled, key);
    if (!_movementDisabledSemaphore.empty()) {
        StopBody();
        ResetIceRailRide();
    }
}

bool Player::IsFrozen() const {
    return IsGamePaused() || !_movementDisabledSemaphore.empty();
}

bool Player::ShouldUpdateState() const {
    return GenericPlayer::ShouldUpdateState() && _gameManager.TryGet() && _gameManager->IsStarted();
}

void Player::UpdateState() {
    GenericPlayer::UpdateState();
    if (_isDead) {
        return;
    }
    if (IsLocalPlayer()) {
        StateUpdated.Raise(*this, Time::Delta());
    }
    // SetPercent must run while the flag is still up: it is what keeps the starting zone from
    // being announced, earning XP or playing loop effects. The counter is cleared first, so the
    // starting zone becomes the first gain in the average.
    if (_firstZoneUpdate) {
        _numberOfZoneSizeChanges = 0;
        _loopAreas = {};
        SetPercent();
        _firstZoneUpdate = false;
    }
    if (IsFinished()) {
        return;
    }
    if (!IsInOwnZone()) {
        // Needs _lastPos to hold the previous step's position still, so it comes before the update
        // below.
        ExtendTrail();
    }
    const Vector2 step = Position2D() - _lastPos;
    _lastPos = Position2D();
    _lastReturnPos = _lastPos - FastInverseSqrUtils::FastNormalized(Perpendicular(step)) * TrailThickness();
}

void Player::ExtendTrail() {
    const Vector2 head = Position2D();
    if (_points.empty() || SqrDistance(_points.back(), head) > SqrDistBetweenTrailPoints) {
        AddCurrentPositionToTrail();
    }
    _openTrail->Extend(head, _lastPos);
}

void Player::RememberPosition() {
    _lastPos = Position2D();
    _lastReturnPos = _returnTracker->Position2D();
}

void Player::UpdateMovement() {
    UpdateMovementVector();
    const Vector3 way = GetTargetPosition() - Position();
    if (ShouldHoldCurrentAiRotationTarget(way)) {
        return;
    }
    const Vector2 direction = ToVector2(way);
    float heading = Steering::HeadingOf(direction);
    if (_isAutoRunActive) {
        heading = Steering::Snapped(heading);
    } else if (IsLocalPlayer()) {
        heading = GetIceRailRide().TrySteer(BuildIceRailFrame(direction)).value_or(heading);
    }
    _quaternion = Steering::ToRotation(heading);
    if (_speedboost) {
        _speedboost->Tick(/*blocked=*/IsFrozen() || IsPumping() || IsFinished());
    }
}

void Player::UpdateMovementVector() {
    if (!IsLocalPlayer()) {
        return;
    }
    // A stick that is let go keeps the last heading.
    if (const Vector2 input = Normalized(Joystick::Axes()); input != Vector2{}) {
        _lastMovement = input;
    }
}

Vector3 Player::GetTargetPosition() const {
    if (IsLocalPlayer() && !_isAutoRunActive) {
        // One unit ahead in the last stick direction, so UpdateMovement gets _lastMovement back as
        // the way.
        return Position() + ToVector3(_lastMovement);
    }
    return HasActiveBrain() ? _gameplayAIController->GetCurrentDestination() : IdleTarget;
}

bool Player::HasActiveBrain() const {
    return _gameplayAIController && _gameplayAIController->IsActive();
}

// Cancels a small turn in progress by making the present facing both the wanted direction and the
// target rotation. With a limit of 10, a pending turn of 8 degrees is dropped and one of 12 goes
// on.
void Player::KeepCurrentHeadingIfWithin(float maxAngleDegrees) {
    if (Angle(Facing(), _lastMovement) <= maxAngleDegrees) {
        _lastMovement = Facing();
        _quaternion = Owner().Rotation();
    }
}

void Player::UpdateRigidBody() {
    if (_isAutoRunActive) {
        UpdateRigidBodyDeterministically();
    } else {
        GenericPlayer::UpdateRigidBody();
    }
}

void Player::UpdateRigidBodyDeterministically() {
    if (IsFrozen()) {
        StopBody();
        return;
    }
    // Uses the fixed step and constants instead of _speedModel, so neither the frame rate nor
    // speed multipliers enter into the path. A pumping player still turns but has no speed.
    const float turn = Time::FixedStep() * AutoRunController::AutoRunBotRotationSpeed;
    const float heading = ToEuler(Lerp(Owner().Rotation(), _quaternion, turn)).z;
    Owner().SetRotation(Steering::ToRotation(Steering::Snapped(heading)));
    ApplyDesiredLinearVelocity(IsPumping() ? Vector2{} : Facing() * AutoRunController::AutoRunBotMovementSpeed);
}

void Player::ApplyDesiredLinearVelocity(Vector2 velocity) {
    if (_headAgent && _headAgent->OwnsMovement()) {
        // The body is told to stand still so that the head is not driven twice; in this mode the
        // velocity goes to the agent alone, and CurrentVelocity reads it back from there.
        GenericPlayer::ApplyDesiredLinearVelocity({});
        _headAgent->SetDesiredVelocity(velocity);
    } else {
        GenericPlayer::ApplyDesiredLinearVelocity(velocity);
    }
}

void Player::StopBody() {
    ApplyDesiredLinearVelocity({});
}

Vector2 Player::CurrentVelocity() const {
    return _headAgent && _headAgent->OwnsMovement() ? _headAgent->Velocity : GenericPlayer::CurrentVelocity();
}

void Player::ApplySimulatedHeadPose(Vector2 position, bool atBorder) {
    if (_isDead) {
        return;
    }
    Owner().SetPosition2D(position);
    if (IsLocalPlayer()) {
        // Raised only on the step that reaches the border, then kept. The old _isAtEdge has to be
        // read before it is overwritten; sliding on along the border does not raise the flag
        // again.
        AtEdgeSinceLastLoop |= atBorder && !_isAtEdge;
        _isAtEdge = atBorder;
    }
}

float Player::BodyRadius() const {
    return _wallCollider->Radius() * _wallCollider->Owner().WorldScale().x;
}

void Player::SetColliderRadius(float radius) {
    if (_wallCollider) {
        _wallCollider->SetRadius(radius);
    }
}

void Player::KeepColliderSizes() {
    // Colliders scale with the node, so dividing by the scale keeps their world size: at scale 2
    // the local radius is halved.
    SetColliderRadius(_initialRadius / _currentScale);
    _killCollider->SetRadius(KillRadius / _currentScale);
}

bool Player::PointNearPlaygroundBorder(Vector2 point, float trailThickness) const {
    return _playgroundView.TryGet() && _playgroundView->IsPointNearPlaygroundBorder(point, trailThickness);
}

Handle<EdgeCollider> Player::GetTrailCollider() const {
    return _openTrail->GetCollider();
}

PointSpan Player::SafeTrailColliderPoints() const {
    return _openTrail->SafePoints();
}

void Player::SyncOpenTrailView() {
    _openTrail->Redraw(_points);
}

void Player::ClearTrails() {
    _openTrail->Clear();
}

// ClearTrails empties only the open trail part; this drops the recorded points too.
void Player::DiscardTrail() {
    ClearTrailPoints();
    ClearTrails();
}

} // namespace Corvel
