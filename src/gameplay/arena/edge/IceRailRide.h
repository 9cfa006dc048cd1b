#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <optional>

namespace Corvel {

class MapEdgeSparksVfxController;
class PlayerSpeedModel;
struct EdgeQuery;
struct IceRailSettings;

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
    /// The input comes from held keys, which have no tremor to be told from a turn: each step of it is fresh.
    bool IsKeyInput = false;
};

/// The local player's ride along the arena's edge: it follows the wall, gathers speed, and is flung off when it steers
/// away. In each physics step the player calls `TrySteer`, `PrepareVelocity` and `ApplyVelocity`, in that order.
class IceRailRide {
public:
    bool IsRiding() const { return _engaged && !_braking; }
    /// Of the wall at the rider.
    Vector2 InwardNormal() const { return _inwardNormal; }

    /// The heading in degrees, while it rides.
    std::optional<float> TrySteer(const IceRailPlayerFrame& frame);
    /// Renews the ride's multiplier in the speed model.
    void PrepareVelocity(const IceRailPlayerFrame& frame, PlayerSpeedModel& speedModel);
    Vector2 ApplyVelocity(Vector2 desired, const PlayerSpeedModel& speedModel) const;

    void ClearSpeedMultiplier(PlayerSpeedModel& speedModel);
    /// Ends the ride without a launch.
    void AbortForJump(PlayerSpeedModel& speedModel);
    void Reset(Vector2 fallbackDirection, PlayerSpeedModel& speedModel);

private:
    static constexpr int None = -1;

    /// What the time on the rail has earned.
    struct Charge {
        float RideSeconds = 0.f;
        float SecondsOffRail = 0.f;
        float TierSeconds = 0.f;
        int CompletedTiers = 0;
        bool IsReady = false;
    };

    /// The speed that a player takes off the rail: held for a while, and then fading.
    struct ExitCarry {
        float Boost = 0.f;
        float HoldSeconds = 0.f;
        float ElapsedSeconds = 0.f;
        /// A launch counts only if the player has stayed off the rail for a moment.
        bool IsLaunchPending = false;
        /// 0 without tiers.
        int FiredTier = 0;
    };

    struct VelocityOverride {
        Vector2 Direction;
        Vector2 Offset;
    };

    bool FindController(const IceRailPlayerFrame& frame);
    const IceRailSettings& Settings() const;

    bool TryEngage(const IceRailPlayerFrame& frame, const EdgeQuery& edge);
    bool IsFreshInput(const IceRailPlayerFrame& frame) const;
    /// False when the input leaves the rail.
    bool EvaluateFreshInput(Vector2 input, const EdgeQuery& edge);
    void SteerAlongRail(const IceRailPlayerFrame& frame);
    void TurnSharpCorner(const IceRailPlayerFrame& frame);
    void Disengage();
    void Abort();

    /// These answer the step's speed multiplier.
    float TickSpeed(const IceRailPlayerFrame& frame, PlayerSpeedModel& speedModel);
    float TickAutoAlignSpeed();
    float TickLegacySlideSpeed(Vector2 position, Vector2 desired);
    float TickExitCarrySpeed();
    float TickDisengaged();

    void TickTierProgression();
    void TickRampProgression();
    float GetRampProgress() const;
    float GetTierBoost() const;
    float CurrentBoost() const;
    void BeginExitCarry(bool allowInertia);
    void DropCharge();
    void SetSpeedMultiplier(float multiplier, PlayerSpeedModel& speedModel);

    /// Only the local player's ride ever has it, so that nothing a bot does reaches the presentation.
    Handle<MapEdgeSparksVfxController> _controller;
    Charge _charge;
    ExitCarry _exit;
    std::optional<VelocityOverride> _override;
    Vector2 _direction{0.f, 1.f};
    Vector2 _lastEvaluatedInput{0.f, 1.f};
    Vector2 _inwardNormal{0.f, 1.f};
    int _heldSegmentIndex = None;
    /// 1 in the order of the wall's points, and -1 against it.
    int _windingDirection = 1;
    int _slideSign = 0;
    int _speedMultiplierId = None;
    bool _engaged = false;
    bool _braking = false;
};

} // namespace Corvel
