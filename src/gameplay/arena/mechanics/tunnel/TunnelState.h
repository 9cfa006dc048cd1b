#pragma once

#include "gameplay/arena/mechanics/jumps/JumpingState.h"
#include "gameplay/arena/mechanics/tunnel/TunnelCollisionSensor.h"

namespace Corvel {

class GameplayMechanicsTweens;
class IVfxColorProvider;
class PlayerVfxInstanceView;
class TunnelRuntime;

/// One player's runs through tunnels: it dives at the pad, steers on unseen for a while, and comes up wherever it is.
class TunnelState final : public JumpingState {
public:
    TunnelState(TunnelRuntime& runtime, Player& player, JumpRules rules);
    ~TunnelState() override;

    void FixedStep() override;
    void Update() override;
    void LateUpdate() override;
    void RestoreSkinPose() override;
    void Cancel() override;

private:
    enum class Phase { Idle, Diving, Underground, Emerging };

    bool IsTravelling() const { return _phase == Phase::Diving || _phase == Phase::Underground; }
    void EnterPhase(Phase phase, float seconds);
    void Begin(Vector2 padCenter) override;
    void BeginDive();
    void CompleteDive();
    void Emerge();
    void BeginEmerge();
    void FinishExit();
    /// Adds the spin to a hop, and plays both as that phase.
    void Play(Phase phase, const GameplayMechanicsTweens& hop, const GameplayMechanicsSpinTweenSettings& spin);
    void SetHeight(float height);
    void ApplyAnimPose() const;

    void ShowPlayerVfx();
    void UpdatePlayerVfxColor();
    void StartUndergroundFeedback();
    void StopTravelEffects();
    void HideFollowersFast() const;
    void ShowSkinAndFollowers() const;
    void SetMagnetSuppressed(bool suppressed);

    TunnelRuntime& _runtime;
    const TunnelDataModel& _data;
    TunnelCollisionSensor _sensor;
    Phase _phase = Phase::Idle;
    float _phaseEndTime = 0.f;

    Tween _poseTween;
    /// One unit of height, in the space of the model's parent.
    Vector3 _up{};
    float _height = 0.f;
    float _spinDegrees = 0.f;

    Handle<PlayerVfxInstanceView> _playerVfx;
    Ref<IVfxColorProvider> _outsideVfxColors;
    bool _undergroundLoopPlaying = false;
    bool _magnetSuppressed = false;
};

} // namespace Corvel
