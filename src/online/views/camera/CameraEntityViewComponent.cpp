/*
 * Drives the gameplay camera for the local player's entity, from the opening zoom through play,
 * death and the end of the match. Setup runs once per activation, as soon as the player link, rig
 * and camera are all there, and each view update then chooses between following a target, showing
 * the whole arena and easing back to the player. While the rig follows nothing, tweens move it and
 * size the camera, so the flags for an active overview and for the return decide who may move it.
 * An empty current target makes the next update attach the rig again. Deactivation undoes the view
 * roll and resets the flags, so the component can be activated afresh.
 */
#include "online/views/camera/CameraEntityViewComponent.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "online/lobby/PartyPlayground.h"
#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/camera/SceneViewContext.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/EntityViewUpdater.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float PortraitAspectMin = 0.01f;

Vector3 EaseBetween(Vector3 from, Vector3 to, float t) {
    return Lerp(from, to, EvaluateEase(CameraEntityViewComponent::CameraEase, t));
}

} // namespace

// Share of the opening zoom that has passed, deliberately not clamped: below 0 while the team
// battle delay still runs, above 1 once the zoom is over. If the zoom took 2 seconds at 60 ticks a
// second with no delay, 30 ticks after the start would give 30 / 120 = 0.25. Without a countdown
// the zoom counts as finished.
float CameraEntityViewComponent::OpeningProgress(const Frame& frame) {
    const auto* countdown = frame.TryGetSingleton<Countdown>();
    if (!countdown) {
        return 1.f;
    }
    const float ticksPerSecond = static_cast<float>(frame.UpdateRate());
    const float delay = frame.Config().IsTeamBattle() ? TeamBattleShowcaseDelaySeconds * ticksPerSecond : 0.f;
    return (static_cast<float>(frame.Number() - countdown->CountdownStartTick) - delay) /
           (GameStartZoomDurationSeconds * ticksPerSecond);
}

float CameraEntityViewComponent::OverviewOrthoSize(float arenaRadius, float aspect) {
    // The orthographic size is half the visible height, and half the width is that times the
    // aspect. On a portrait screen the width is the tight side, so a radius of 40 at aspect 0.5
    // needs a size of 80 before padding. The lower bound keeps a screen with almost no width from
    // blowing up the division.
    const bool isPortrait = aspect > PortraitAspectMin && aspect < 1.f;
    return (isPortrait ? arenaRadius / aspect : arenaRadius) * OverviewPadding;
}

void CameraEntityViewComponent::OnActivate(const Frame& frame) {
    // A second chance at setup, for when the link or the scene context was not ready on
    // activation.
    Subscribe<EventOnPlayerSpawn>([this](const EventOnPlayerSpawn& spawn) {
        const Frame* verified = VerifiedFrame();
        if (spawn.Player == Entity() && !_cameraInitialized && verified) {
            TrySetupCamera(*verified);
        }
    });
    Subscribe<EventOnTeamWon>([this](const EventOnTeamWon&) {
        // The flag lets only the first win event start the end overview, and stops later view
        // updates from taking the rig back.
        if (_isLocalPlayer && !_matchEnded) {
            _matchEnded = true;
            EnterEndOverview();
        }
    });
    TrySetupCamera(frame);
}

void CameraEntityViewComponent::TrySetupCamera(const Frame& frame) {
    const auto* link = frame.TryGet<PlayerLink>(Entity());
    SceneViewContext* context = Context();
    if (!link || !context || !context->CameraController || !context->GameplayCamera) {
        return;
    }
    // Set before the early return, since the other methods use it to tell whether this view may
    // touch the shared camera. It becomes true only after the context, rig and camera were found.
    _isLocalPlayer = frame.Context().IsLocalPlayer(link->PlayerRef);
    if (!_isLocalPlayer || _cameraInitialized) {
        return;
    }
    _cameraInitialized = true;
    // Comes before the rig is placed, because it may turn the rig's offset.
    TryResolveViewOrientation(frame);

    const float progress = OpeningProgress(frame);
    // Only clamped here; the easing curve is applied where the value is used. The position then
    // runs from the world origin at 0 to the player at 1, so a late joiner starts part of the way
    // along.
    const float eased = std::clamp(progress, 0.f, 1.f);
    FollowTarget& rig = *context->CameraController;
    Camera& camera = *context->GameplayCamera;
    rig.SetTarget(Owner());
    _currentCameraTarget = Entity();
    rig.SetInstantly(EaseBetween(Vector3(0.f), Owner().Position(), eased), Owner().Rotation());
    // The elapsed time uses the unclamped progress, so it is negative during the delay and exceeds
    // the duration for someone who joins after the zoom.
    rig.AnimateTo(GameStartZoomDurationSeconds, GameStartZoomDurationSeconds * progress, CameraEase);

    // Has to be read before the opening size is set below, or every later overview would return to
    // the zoomed opening size.
    _overviewBaseOrthoSize = camera.OrthographicSize();
    _overviewBaseCaptured = true;
    camera.SetOrthographicSize(
        Corvel::Math::Lerp(OpeningOrthographicSize, _overviewBaseOrthoSize, EvaluateEase(CameraEase, eased)));
    _openingZoomTween.Kill();
    _openingZoomTween = Tween::To(
                            &camera, [&camera] { return camera.OrthographicSize(); },
                            [&camera](float size) { camera.SetOrthographicSize(size); }, _overviewBaseOrthoSize,
                            GameStartZoomDurationSeconds)
                            .Ease(CameraEase);
    ViewUtils::ApplyStartOffset(_openingZoomTween, GameStartZoomDurationSeconds * progress);
}

// Called again on each view update until the team's screen direction is known, then latched. Until
// then nothing is changed, so a failed try can be repeated.
void CameraEntityViewComponent::TryResolveViewOrientation(const Frame& frame) {
    if (_screenUpResolved || !_isLocalPlayer) {
        return;
    }
    const auto up = TeamViewOrientation::TryResolveScreenUp(&frame);
    SceneViewContext* context = Context();
    if (!up || !context || !context->CameraController) {
        return;
    }
    _screenUpResolved = true;
    _hasViewRoll = TeamViewOrientation::HasRoll(*up);
    if (!_hasViewRoll) {
        return;
    }
    FollowTarget& rig = *context->CameraController;
    const Quaternion roll = AngleAxis(TeamViewOrientation::GetRollDegrees(*up), Axis::Forward);
    // The unrolled rotation and offset are kept so that deactivation can restore them exactly.
    // Both get the same roll, so the camera keeps its place relative to the picture, which merely
    // turns on screen.
    _baseCameraRotation = rig.Owner().Rotation();
    _viewRotation = roll * _baseCameraRotation;
    rig.Owner().SetRotation(_viewRotation);
    _baseCameraOffset = rig.offset;
    rig.offset = roll * rig.offset;
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->SetViewUp(*up);
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
    if (const auto playground = ServiceController::TryGet<PartyPlayground>()) {
        playground->SetBorderViewUp(*up);
    }
}

void CameraEntityViewComponent::OnUpdateView() {
    const Frame* verified = VerifiedFrame();
    SceneViewContext* context = Context();
    if (!_isLocalPlayer || !verified || !context || !context->CameraController) {
        return;
    }
    TryResolveViewOrientation(*verified);
    if (_hasViewRoll) {
        // Set again on every update, so the roll holds even if something else has turned the rig
        // in the meantime.
        context->CameraController->Owner().SetRotation(_viewRotation);
    }
    if (_matchEnded) {
        return;
    }
    const bool isDead = verified->Has<AwaitingTeamRevive>(Entity()) || verified->Has<RespawnState>(Entity());
    if (isDead) {
        // Compares the wish with the state, so the overview can be switched on or off while the
        // player is dead, and each switch starts its tweens just once.
        if (SpectatorViewOptions::OverviewEnabled != _overviewActive) {
            if (SpectatorViewOptions::OverviewEnabled) {
                EnterOverview();
            } else {
                ExitOverview(/*chaseOwnView=*/false);
            }
        }
        if (_overviewActive) {
            return;
        }
    } else if (_overviewActive) {
        // The player is alive again, so the camera glides back to it instead of jumping.
        ExitOverview(/*chaseOwnView=*/true);
    }
    if (_returningFromOverview) {
        // The return tween moves the rig itself; attaching a target now would have two things
        // moving it. The tween's kill callback clears the flag, and the next update attaches the
        // rig.
        return;
    }
    Simulation::Entity target = Entity();
    if (const auto* cheat = verified->TryGetSingleton<CheatControlledByPlayer>(); cheat && cheat->ControlledEntity) {
        target = cheat->ControlledEntity;
    }
    if (isDead) {
        // A spectated player takes precedence over the cheat target. If there is nobody to watch,
        // the target chosen above stands.
        if (const Simulation::Entity spectated = PickSpectatorTarget(*verified)) {
            target = spectated;
        }
    }
    // A target without a view yet is skipped and tried again on the next update, while the rig
    // stays with what it has.
    if (target != _currentCameraTarget && Updater()->FindView(target)) {
        FollowView(target);
    }
}

void CameraEntityViewComponent::FollowView(Simulation::Entity target) {
    Context()->CameraController->SetTarget(Updater()->FindView(target)->Owner());
    _currentCameraTarget = target;
}

// Applies only under team rules and to a player with a team. Teammates come before others, and
// within each group the player being watched is kept, so the camera does not hop about while that
// player lives. If the watched teammate dies, the first living teammate is chosen, and only when
// none is left a living player of another team.
Simulation::Entity CameraEntityViewComponent::PickSpectatorTarget(const Frame& frame) const {
    const auto* team = frame.TryGet<PlayerTeam>(Entity());
    if (!TeamUtils::UsesTeamRules(frame) || !team) {
        return {};
    }
    if (IsLivingTeammate(frame, _currentCameraTarget, team->TeamId)) {
        return _currentCameraTarget;
    }
    for (const Simulation::Entity other : frame.Filter<PlayerTeam>()) {
        if (IsLivingTeammate(frame, other, team->TeamId)) {
            return other;
        }
    }
    if (IsLivingPlayer(frame, _currentCameraTarget)) {
        return _currentCameraTarget;
    }
    for (const Simulation::Entity other : frame.Filter<PlayerTeam>()) {
        if (IsLivingPlayer(frame, other)) {
            return other;
        }
    }
    return {};
}

bool CameraEntityViewComponent::IsLivingTeammate(const Frame& frame, Simulation::Entity entity, int teamId) const {
    const auto* team = frame.TryGet<PlayerTeam>(entity);
    return entity != Entity() && team && team->TeamId == teamId && frame.Has<ActiveState>(entity);
}

bool CameraEntityViewComponent::IsLivingPlayer(const Frame& frame, Simulation::Entity entity) const {
    return entity && entity != Entity() && frame.Has<PlayerTeam>(entity) && frame.Has<ActiveState>(entity);
}

float CameraEntityViewComponent::GetOverviewOrthoSize() const {
    const Frame* verified = VerifiedFrame();
    const float radius = verified ? verified->Arena().BoundingRadius().AsFloat() : FallbackArenaRadius;
    const Handle<Camera>& camera = Context()->GameplayCamera;
    return OverviewOrthoSize(radius, camera ? camera->Aspect() : 1.f);
}

Vector3 CameraEntityViewComponent::OverviewCenter() const {
    const Frame* verified = VerifiedFrame();
    const Vector2 center = verified ? ViewUtils::ToView(verified->Arena().Center()) : Vector2(0.f);
    // The rig's offset is added because the rig is being placed directly, without a target. After
    // a roll the offset is already turned to match.
    return ToVector3(center) + Context()->CameraController->offset;
}

// Overwrites the stored tween without ending it, so callers must call KillOverviewTweens first, or
// two tweens would write the size at once.
void CameraEntityViewComponent::TweenOrthoSize(float size, float seconds, float delay) {
    Camera& camera = *Context()->GameplayCamera;
    _overviewZoomTween = Tween::To(
                             &camera, [&camera] { return camera.OrthographicSize(); },
                             [&camera](float value) { camera.SetOrthographicSize(value); }, size, seconds)
                             .Ease(CameraEase)
                             .Delay(delay);
}

FollowTarget& CameraEntityViewComponent::BeginOverview() {
    _returningFromOverview = false;
    _overviewActive = true;
    Camera& camera = *Context()->GameplayCamera;
    // Captured at most once per activation. Reading it again on a second overview could pick up a
    // size in mid-tween.
    if (!_overviewBaseCaptured) {
        _overviewBaseOrthoSize = camera.OrthographicSize();
        _overviewBaseCaptured = true;
    }
    FollowTarget& rig = *Context()->CameraController;
    // The rig has to let go of its target before tweens move it. Clearing the current target makes
    // a later update attach it again, even to the same player.
    rig.SetTarget(nullptr);
    _currentCameraTarget = {};
    KillOverviewTweens();
    return rig;
}

void CameraEntityViewComponent::EnterOverview() {
    FollowTarget& rig = BeginOverview();
    Camera& camera = *Context()->GameplayCamera;

    const Vector3 position = OverviewCenter();
    const float size = GetOverviewOrthoSize();
    const float delay = SpectatorViewOptions::OverviewSnapDelaySeconds;
    if (SpectatorViewOptions::OverviewInstantZoom) {
        Node& rigNode = rig.Owner();
        // Position and size are worked out on entry, not when the call fires. The call is stored
        // as the position tween, so leaving the overview during the delay cancels the jump.
        _overviewPositionTween = Tween::DelayedCall(
            this, delay,
            [&rigNode, &camera, position, size] {
                rigNode.SetPosition(position);
                camera.SetOrthographicSize(size);
            },
            /*ignoreTimeScale=*/true);
        return;
    }
    const float seconds = SpectatorViewOptions::OverviewZoomSeconds;
    _overviewPositionTween = Tween::Move(rig.Owner(), position, seconds).Ease(CameraEase).Delay(delay);
    TweenOrthoSize(size, seconds, delay);
}

void CameraEntityViewComponent::ExitOverview(bool chaseOwnView) {
    _overviewActive = false;
    _currentCameraTarget = {};
    KillOverviewTweens();
    TweenOrthoSize(_overviewBaseOrthoSize, OverviewTransitionSeconds, 0.f);
    // Without the chase, the rig is free for the rest of the same view update, which can pick a
    // player to spectate at once.
    if (!chaseOwnView) {
        return;
    }
    // Must follow KillOverviewTweens, since killing an earlier return tween clears this flag.
    _returningFromOverview = true;
    Node& rigNode = Context()->CameraController->Owner();
    const Vector3 from = rigNode.Position();
    const Vector3 offset = Context()->CameraController->offset;
    _overviewPositionTween = Tween::Progress(this, OverviewTransitionSeconds,
                                             [this, &rigNode, from, offset](float t) {
                                                 // The goal is read anew at each step because the
                                                 // player may be moving: at t = 0.5 the rig is
                                                 // halfway between its fixed start and where the
                                                 // player is now.
                                                 const Vector3 to = Owner().Position() + offset;
                                                 rigNode.SetPosition(Lerp(from, to, std::clamp(t, 0.f, 1.f)));
                                             })
                                 .Ease(CameraEase)
                                 .OnKill(this, [this] { _returningFromOverview = false; });
}

void CameraEntityViewComponent::EnterEndOverview() {
    FollowTarget& rig = BeginOverview();
    const float size = GetOverviewOrthoSize() * EndOverviewExtraPadding;
    // The shift follows the rig's own up, so it stays vertical on a rolled screen. Being a share
    // of the size, it covers the same part of the picture in a small arena as in a large one.
    const Vector3 position = OverviewCenter() + rig.Owner().Up() * (size * EndOverviewVerticalShift);
    _overviewPositionTween = Tween::Move(rig.Owner(), position, OverviewTransitionSeconds).Ease(CameraEase);
    TweenOrthoSize(size, OverviewTransitionSeconds, 0.f);
}

void CameraEntityViewComponent::KillOverviewTweens() {
    _overviewPositionTween.Kill();
    _overviewZoomTween.Kill();
}

void CameraEntityViewComponent::OnDeactivate() {
    SceneViewContext* context = Context();
    if (_isLocalPlayer && context && context->CameraController) {
        FollowTarget& rig = *context->CameraController;
        rig.SetTarget(nullptr);
        // Only a rolled view has saved values; restoring without one would write a rotation and
        // offset that were not captured in this activation.
        if (_hasViewRoll) {
            rig.Owner().SetRotation(_baseCameraRotation);
            rig.offset = _baseCameraOffset;
            if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
                minimap->SetViewUp(Axis::Up);
            }
        }
    }
    // The tweens write to the rig and the camera, so they are stopped before the size is put back.
    KillOverviewTweens();
    _openingZoomTween.Kill();
    if (_overviewActive && context && context->GameplayCamera) {
        // The next setup reads its base size from the camera, and would otherwise take the
        // overview's size for the normal one.
        context->GameplayCamera->SetOrthographicSize(_overviewBaseOrthoSize);
    }
    _overviewActive = false;
    _matchEnded = false;
    _overviewBaseCaptured = false;
    _screenUpResolved = false;
    _hasViewRoll = false;
    _cameraInitialized = false;
    _returningFromOverview = false;
    _isLocalPlayer = false;
    _currentCameraTarget = {};
}

} // namespace Corvel::Online
