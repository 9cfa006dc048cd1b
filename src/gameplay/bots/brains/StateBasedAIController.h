#pragma once

#include "gameplay/bots/brains/AIController.h"

namespace Corvel {

/// The default brain with loops of a profile's size, and with sensors that make it dodge or hunt certain trails.
class StateBasedAIController final : public AIController {
public:
    void SetProfile(const BotProfile& profile) override;
    void UpdateAI() override;

    AIControllerState State() const { return _state; }
    bool IsAvoidanceMode() const;
    bool IsHuntingMode() const { return _huntingType >= AIControllerHuntingType::TargetOwnTrail; }

private:
    Loop GenerateWaypoints() override;
    Loop DrawLoop() const;
    bool IsClear(const Loop& loop) const;

    void RunSensors();
    bool ReactsTo(int trailOwner) const;
    Vector2 Forward() const;
    std::optional<TrailCastHit> ProbeAhead() const;
    void RunAvoidanceSensors();
    void RunHuntingSensors();
    /// Out to whichever side of the threat is freer.
    void Sidestep(const TrailCastHit& threat);

    void TransitionToState(AIControllerState state);
    void ReturnToLoopingSoon();

    BotProfile _profile = std::make_shared<BotProfileModel>();
    AIControllerState _state = AIControllerState::Looping;
    AIControllerHuntingType _huntingType = AIControllerHuntingType::Default;
    /// In real time.
    std::optional<float> _returnToLoopingAt;
    float _timeSinceLastSensorCheck = 0.f;
    int _avoidanceClearFrames = 0;
};

} // namespace Corvel
