#pragma once

#include "gameplay/bots/brains/PathFollowingAIController.h"
#include "gameplay/territory/collision/CollisionTypes.h"

#include <array>
#include <optional>

namespace Corvel {

/// The default brain: it leaves its zone, wanders to two points and comes home, and goes for the local player's trail
/// when it sees that ahead.
class AIController : public PathFollowingAIController {
public:
    void Initialize(PlayerBase& player) override;
    void UpdateAI() override;
    void SetWayPoints(PointSpan waypoints) final { SetPlan(waypoints); }
    Vector2 GetCurrentDestination() const final { return _pointToReach; }
    Vector2 GetNextWaypoint() const final { return _waypoints.empty() ? Vector2{} : _waypoints.front(); }
    void ChooseDestinations(ChooseDestinationReasons reason) final;
    void SetBackToZone() final;
    void DebugForceWalkTo(Vector2 position) final;
    void DebugRestoreStandardBehavior() final;

    bool HasReachedDestination() const { return _waypoints.empty() || IsNear(_waypoints.back()); }

protected:
    /// A point of the zone's outline, two outside, and one of the outline again.
    using Loop = std::array<Vector2, 4>;

    virtual Loop GenerateWaypoints();
    Vector2 ChooseRandomZoneDest() const;
    Vector2 Facing() const;
    /// Heads for a point of a trail in place of the first waypoint.
    void Hunt(Vector2 point);
    bool IsForcedToWalk() const { return _debugForceWalk; }
    bool IgnoresOwnTrail() const { return _ignoreOwnTrail; }

private:
    bool HasMetWaypoint() const;
    void CheckStuck();
    void LookAhead();
    void HuntLocalPlayer();
    Vector2 SnapToGraph(Vector2 point) const;

    Vector2 _pointToReach{};
    Vector2 _lastPointToReach{};
    float _timeSinceLastCheck = 0.f;
    bool _hunting = false;
    bool _ignoreOwnTrail = false;
    bool _debugForceWalk = false;
};

} // namespace Corvel
