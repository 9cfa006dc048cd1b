#pragma once

#include "engine/math/Vector.h"
#include "online/simulation/model/Types.h"
#include "online/views/kit/MatchEventListener.h"

namespace Corvel::Online {

/// Turns the on-screen stick into the local player's input code for each tick that the session asks about, and lets
/// a player resume a paused match.
class LockstepInputPolling final : public MatchEventListener {
public:
    static constexpr float MIN_INPUT_MAGNITUDE = 1e-05f;

    /// With the stick's canvas, under every screen.
    static Ref<LockstepInputPolling> Build(Node& parent);

    /// The direction to send for a stick reading, in the simulation's axes; zero while the local player is not alive.
    Vector2 ComputeDirection(Vector2 stick);
    /// Where the stick is now.
    static Vector2 ReadStick();
    static std::uint16_t Encode(Vector2 direction);

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnUpdate() override;

    bool IsLocalPlayer(Simulation::Entity player) const;
    void EnsureViewRollResolved();

    Vector2 _lastInput{0.f};
    bool _canPollInput = false;
    bool _viewRollResolved = false;
    float _viewRollDegrees = 0.f;
};

} // namespace Corvel::Online
