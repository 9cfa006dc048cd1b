/*
 * Brings a player into the arena, for the first time or after a death. PlaySpawnAnimation takes
 * the resting pose from the mode and awaits AnimateSpawn, which hides the body, waits, places it
 * at the start and plays one of two tween sequences. Callbacks inside the sequence do the real
 * work: on landing, CompleteSpawn starts the player, gives the camera its target back and makes
 * the body visible. Death, cancellation or the end of the match can cut in at several points, so
 * the steps check the state again.
 */
#include "gameplay/match/player/PlayerBase.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel {
namespace {

constexpr float HiddenSeconds = 0.37f;
constexpr float FirstDropSeconds = 0.2f;
constexpr float SquashSeconds = 0.1f;

// A respawn leaps out of the ground, which lies toward +z.
constexpr float RespawnDepth = 2.f;
// A fixed local height, not an offset from the resting pose as RespawnDepth is.
constexpr float RespawnApexZ = -5.5f;
constexpr float RespawnStartScale = 0.1f;
constexpr float RiseSeconds = 0.25f;
constexpr float StretchSeconds = 0.05f;
constexpr float FallSeconds = 0.2f;
constexpr float SettleSeconds = 0.2f;

// Width goes to x and y, height to z, the axis of the jump. With scale 2, width 0.8 and height 2,
// the result is (1.6, 1.6, 4).
Vector3 Squashed(float scale, float width, float height) {
    return Vector3(width, width, height) * scale;
}

} // namespace

Handle<FollowTarget> PlayerBase::CameraRig() {
    const auto camera = ServiceController::TryGet<MainCameraController>();
    return camera ? camera->GetFollowTarget() : nullptr;
}

void PlayerBase::PlaceAtStart() {
    Owner().SetPosition(StartPosition);
    Owner().SetEulerAngles(StartRotation);
}

// The target is cleared first, so that the rig stays where it is put while the body jumps.
// CompleteSpawn sets the target again.
void PlayerBase::HoldCameraOnPlayer() const {
    if (const Handle<FollowTarget> rig = CameraRig()) {
        rig->SetTarget(nullptr);
        rig->SetInstantly(ToVector3(Position2D()), Owner().Rotation());
    }
}

Task<> PlayerBase::PlaySpawnAnimation(bool isRespawn, CancellationToken token) {
    const SpawnPose pose = GetSpawnScaleAndZ();
    try {
        co_await AnimateSpawn(isRespawn, pose, token);
    } catch (const OperationCancelled&) {
        // A cancelled animation may leave the body in mid-air and out of shape, so height and
        // scale snap to the resting pose while x and y stay. Cancellation and standard exceptions
        // end here, so the awaiting caller simply carries on.
        if (!IsDestroyed()) {
            Owner().SetLocalPosition(ToVector3(ToVector2(Owner().LocalPosition()), pose.Z));
            Owner().SetLocalScale(pose.Scale);
        }
    } catch (const std::exception& exception) {
        VandorLogger::LogException(exception, LogCategory::Player);
    }
    // AnimateSpawn pauses the effects and CompleteSpawn resumes them. This covers a run that ended
    // before the player was started.
    if (_newVfxView && !_isStarted) {
        _newVfxView->SetPaused(false);
    }
}

Task<> PlayerBase::AnimateSpawn(bool isRespawn, SpawnPose pose, CancellationToken token) {
    if (const Handle<PlayerTrailView> trail = GetPlayerTrailView()) {
        trail->SetTrailScale(pose.Scale, 1.f);
    }
    StopBody();
    _skinContainer->SetActive(false);
    _newVfxView->SetPaused(true);
    co_await Wait::Seconds(HiddenSeconds, token);
    // The player may have died or lost its skin during the wait. Leaving here keeps the skin node
    // inactive.
    if (_isDead || !_skinView || !CameraRig()) {
        co_return;
    }
    SetPlayerNameVisible(true);
    // Placement comes before the camera, which copies the body's position and rotation, and before
    // the sequence is built, since BuildRespawnSequence moves the body underground at once.
    PlaceAtStart();
    SetSpawnGroundShadow(true, StartPosition);
    HoldCameraOnPlayer();
    _skinContainer->SetActive(true);
    const Tween sequence = isRespawn ? BuildRespawnSequence(pose) : BuildFirstSpawnSequence(pose);
    co_await sequence.Await(token);
}

void PlayerBase::AppendLanding(const Tween& sequence, SpawnPose pose, float dropSeconds) {
    Node& body = Owner();
    sequence.Append(Tween::LocalMoveZ(body, pose.Z, dropSeconds))
        .AppendCallback(this, [this] { SetSpawnGroundShadow(false, {}); })
        .Append(Tween::Scale(body, Squashed(pose.Scale, 1.2f, 1.2f), SquashSeconds))
        .Append(Tween::Scale(body, Squashed(pose.Scale, 0.8f, 2.f), SquashSeconds))
        .Append(Tween::Scale(body, pose.Scale, SquashSeconds));
}

// The drop takes 0.2 s and the three squash steps 0.1 s each, so the player is started 0.5 s into
// the sequence, after the body has its final scale.
Tween PlayerBase::BuildFirstSpawnSequence(SpawnPose pose) {
    const Tween sequence = Tween::Sequence().Target(Owner()).AppendCallback(this, [this] { PlaySpawnVfx(); });
    AppendLanding(sequence, pose, FirstDropSeconds);
    return sequence.AppendCallback(this, [this] { CompleteSpawn(/*isRespawn=*/false); });
}

// With a pose of scale 2 and z -1, the body starts at z 1 and scale 0.2, rises to -5.5 and falls
// back to -1. CompleteRespawn comes after 0.55 s, so the player is already in play during the last
// 0.2 s, while its shape settles.
Tween PlayerBase::BuildRespawnSequence(SpawnPose pose) {
    Node& body = Owner();
    body.SetLocalPosition(ToVector3(ToVector2(StartPosition), pose.Z + RespawnDepth));
    body.SetLocalScale(RespawnStartScale * pose.Scale);
    const auto squash = [&](float width, float height, float seconds, Ease ease) {
        return Tween::Scale(body, Squashed(pose.Scale, width, height), seconds).Ease(ease);
    };
    return Tween::Sequence()
        .Target(body)
        .AppendCallback(this, [this] { PlayRespawnVfx(Position()); })
        .Append(Tween::LocalMoveZ(body, RespawnApexZ, RiseSeconds).Ease(Ease::OutCubic))
        .Join(squash(0.9f, 1.4f, StretchSeconds, Ease::OutQuad))
        .Insert(StretchSeconds, squash(1.3f, 1.f, RiseSeconds - StretchSeconds, Ease::OutCubic))
        .Append(Tween::LocalMoveZ(body, pose.Z, FallSeconds).Ease(Ease::InCubic))
        .Join(squash(0.9f, 1.2f, FallSeconds, Ease::InQuad))
        .Append(squash(1.5f, 0.8f, SquashSeconds, Ease::OutCubic))
        .AppendCallback(this, [this] { CompleteRespawn(); })
        .Append(squash(1.f, 1.f, SettleSeconds, Ease::OutBack))
        .AppendCallback(this, [this] { RevealTrainAfterSpawn(); });
}

void PlayerBase::CompleteSpawn(bool isRespawn) {
    // A player can be killed, or the match end, while it is still in the air.
    if (_isDead || _isFinished) {
        return;
    }
    _newVfxView->SetPaused(false);
    FinishSpawning();
    if (const Handle<FollowTarget> rig = CameraRig()) {
        rig->SetEnabled(true);
        rig->SetTarget(Owner());
    }
    // The mode's hook runs before SetVisible, and Respawned is raised last, when the player is
    // started, followed and visible.
    OnSpawnAnimationComplete(isRespawn);
    _shadow->Show(true, /*animate=*/false);
    SetVisible();
    if (isRespawn) {
        Respawned.Raise();
    }
}

void PlayerBase::CompleteRespawn() {
    _suppressEnemyTrainReveal = true;
    Log::Guard([this] { CompleteSpawn(/*isRespawn=*/true); });
    _suppressEnemyTrainReveal = false;
    // Also reached when CompleteSpawn returned early, so the ground shadow does not stay behind
    // for a player killed in the air.
    SetSpawnGroundShadow(false, {});
}

void PlayerBase::RevealTrainAfterSpawn() {
    // The player can die while its shape settles, after CompleteRespawn has already run.
    if (Train() && !_isDead) {
        Train()->ShowTrain(/*revive=*/true);
    }
}

void PlayerBase::PlaySpawnVfx() {
    _newVfxView->PlaySpawn();
    PlaySpawnSound();
    PlayHaptics(HapticGroups::Spawn, LegacyHapticGroups::Light);
}

void PlayerBase::PlayRespawnVfx(Vector3 origin) {
    _newVfxView->PlayRespawn(origin);
    PlaySpawnSound();
    PlayHaptics(HapticGroups::Respawn, LegacyHapticGroups::Light);
}

void PlayerBase::PlaySpawnSound() const {
    const auto audio = ServiceController::TryGet<AudioManager>();
    if (audio && IsLocalPlayer() && FeatureManager::Configuration().GameplaySounds.IsEnabled()) {
        audio->Play("PlayerSpawn");
    }
}

void PlayerBase::PlayHaptics(HapticGroups group, LegacyHapticGroups legacy, int deferFrames) const {
    if (const Handle<AbstractHapticController>& haptics = _hapticController.TryGet()) {
        haptics->Play(group, legacy, deferFrames);
    }
}

} // namespace Corvel
