#pragma once

#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "online/views/kit/EntityView.h"

namespace Corvel {
class FollowTarget;
} // namespace Corvel

namespace Corvel::Online {

/// The camera of the online match, on every player's view but acting only on the local player's: the opening zoom in
/// step with the countdown, following, the view turned for the team at the top of the arena, the arena overview
/// while the player is dead, and the last overview when a team wins.
class CameraEntityViewComponent final : public EntityViewComponent {
public:
    static constexpr Ease CameraEase = Ease::InOutCubic;
    static constexpr float GameStartZoomDurationSeconds = 2.f;
    static constexpr float TeamBattleShowcaseDelaySeconds = 1.f;
    static constexpr float OverviewTransitionSeconds = 0.6f;
    static constexpr float OverviewPadding = 1.05f;
    static constexpr float EndOverviewExtraPadding = 1.1f;
    static constexpr float EndOverviewVerticalShift = 0.4f;
    static constexpr float OpeningOrthographicSize = 50.f;
    static constexpr float FallbackArenaRadius = 30.f;

    /// How far into the opening zoom a view that starts on this frame is, 0 to 1 and beyond.
    static float OpeningProgress(const Simulation::Frame& frame);
    /// Of the arena's bounding radius, for the camera's aspect.
    static float OverviewOrthoSize(float arenaRadius, float aspect);

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnDeactivate() override;

    bool HasViewRoll() const { return _hasViewRoll; }

private:
    void TrySetupCamera(const Simulation::Frame& frame);
    void TryResolveViewOrientation(const Simulation::Frame& frame);
    float GetOverviewOrthoSize() const;
    Simulation::Entity PickSpectatorTarget(const Simulation::Frame& frame) const;
    bool IsLivingTeammate(const Simulation::Frame& frame, Simulation::Entity entity, int teamId) const;
    bool IsLivingPlayer(const Simulation::Frame& frame, Simulation::Entity entity) const;
    /// Stops following, and remembers the gameplay zoom.
    FollowTarget& BeginOverview();
    void EnterOverview();
    void ExitOverview(bool chaseOwnView);
    void EnterEndOverview();
    void KillOverviewTweens();
    Vector3 OverviewCenter() const;
    void TweenOrthoSize(float size, float seconds, float delay);
    void FollowView(Simulation::Entity target);

    bool _isLocalPlayer = false;
    bool _cameraInitialized = false;
    Simulation::Entity _currentCameraTarget;
    bool _screenUpResolved = false;
    bool _hasViewRoll = false;
    Quaternion _viewRotation{};
    Quaternion _baseCameraRotation{};
    Vector3 _baseCameraOffset{};
    bool _overviewActive = false;
    bool _matchEnded = false;
    bool _returningFromOverview = false;
    bool _overviewBaseCaptured = false;
    float _overviewBaseOrthoSize = 0.f;
    Tween _overviewPositionTween;
    Tween _overviewZoomTween;
    Tween _openingZoomTween;
};

} // namespace Corvel::Online
