#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class PlayerSpeedModel;

/// A player as the ride sees it in one step.
struct IceRailPlayerFrame {
    Vector2 InputVector{};
    Vector2 Position{};
    Vector2 Forward{};
    Vector2 Velocity{};
    float Scale = 1.f;
    bool IsAtEdge = false;
    bool IsLocalPlayer = false;
    bool IsAutoRunActive = false;
    bool IsMovementBlocked = false;
    bool IsPaused = false;
    bool IsJumping = false;
};

/// A player's ride along the arena's edge.
// TODO(gameplay/arena): everything but what the player calls
class IceRailRide {
public:
    /// The heading in degrees, while it rides.
    std::optional<float> TrySteer(const IceRailPlayerFrame&) { return std::nullopt; }
    void PrepareVelocity(const IceRailPlayerFrame&, PlayerSpeedModel&) {}
    Vector2 ApplyVelocity(Vector2 desired, PlayerSpeedModel&) { return desired; }
    void ClearSpeedMultiplier(PlayerSpeedModel&) {}
    void AbortForJump(PlayerSpeedModel&) {}
    void Reset(Vector2 /*fallbackDirection*/, PlayerSpeedModel&) {}
};

} // namespace Corvel
