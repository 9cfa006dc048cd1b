#pragma once

#include "gameplay/arena/mechanics/jumps/JumpingState.h"

#include <optional>

namespace Corvel {

class GameplayMechanicsTweens;
class JumpArcTrail;
class JumpingRampRuntime;
struct JumpingRampDataModel;

/// One player's flights off ramps: the model rises, flips and comes down, while the player steers on below it.
class JumpState final : public JumpingState {
public:
    JumpState(JumpingRampRuntime& runtime, Player& player, JumpRules rules);

    void LateUpdate() override;
    void RestoreSkinPose() override;
    void Cancel() override;

private:
    struct ShadowFade {
        float Scale;
        float RestOpacity;
    };

    void Begin(Vector2 padCenter) override;
    /// Answers its length in seconds.
    float AddAnticipation(GameplayMechanicsTweens& timeline, Vector2 padCenter);
    void AddFlight(GameplayMechanicsTweens& timeline, float startTime, float startHeight);
    void SetHeight(float height);
    void ApplyHopPose() const;
    void Land();

    void CaptureProjectedShadow();
    void ApplyProjectedShadow(float altitude) const;
    void RestoreProjectedShadow();
    void BeginArcTrail();
    void PlayLandSettle();
    void CancelLandSettle();

    JumpingRampRuntime& _runtime;
    const JumpingRampDataModel& _data;
    Tween _jumpTween;
    /// One unit of height, and the axis of the flip, in the space of the model's parent.
    Vector3 _up{};
    Vector3 _flipAxis{};
    float _height = 0.f;
    float _flipDegrees = 0.f;

    std::optional<ShadowFade> _shadow;
    Handle<JumpArcTrail> _arcTrail;
    Tween _landSettleTween;
    Handle<Node> _landSettleTarget;
};

} // namespace Corvel
