#pragma once

#include "gameplay/bots/brains/PathFollowingAIController.h"
#include "gameplay/bots/brains/tree/BotBlackboard.h"
#include "gameplay/bots/brains/tree/WaypointTracker.h"

namespace Corvel {

class BehaviorTree;

/// A brain whose decisions are a behaviour tree's. It holds what the tree's tasks share, and moves the bot to where
/// they send it.
class BehaviorTreeAIController final : public PathFollowingAIController {
public:
    /// The tree's variable that holds a `Handle` of its brain.
    static constexpr std::string_view ControllerVariable = "Controller";

    BotBlackboard AIBlackboard;

    void Initialize(PlayerBase& player) override;
    /// Starts the profile's tree.
    void SetProfile(const BotProfile& profile) override;
    void UpdateAI() override;
    Vector2 GetCurrentDestination() const override { return _currentPointToReach; }
    Vector2 GetNextWaypoint() const override { return _waypoints.empty() ? _currentPointToReach : _waypoints.front(); }
    void SetBackToZone() override;
    void Dispose() override;
    void DebugForceWalkTo(Vector2 position) override;
    void DebugRestoreStandardBehavior() override { SetProfile(_model); }

    /// Stops the tree.
    void Disable();
    const BotProfile& Model() const { return _model; }

    /// Replaces the plan by one point, which must be come within `reach` of.
    void ChooseTargetPosition(Vector2 target, float reach = WaypointTracker::HardWaypointDistance);
    /// Plans a loop, unless there is a plan.
    void ChooseExpandDestination();
    void ClearPlan();
    /// The plan is a single point, not a loop.
    bool HasCustomTarget() const { return _hasCustomTarget; }
    /// A waypoint was reached in the last tick.
    bool HasReachedDestination() const { return _hasReachedDestination; }

private:
    void OnPathComplete(const NavPath& path) override;
    void StartPlan();
    void DropUnreachableWaypoints();
    void FallbackToSafeZoneMove();

    Handle<BehaviorTree> _treeComponent;
    BotProfile _model;
    WaypointTracker _tracker;
    Vector2 _currentPointToReach{};
    /// How near the custom target the bot must come.
    float _targetReach = WaypointTracker::HardWaypointDistance;
    bool _hasCustomTarget = false;
    bool _hasReachedDestination = false;
    bool _loggedPathError = false;
};

} // namespace Corvel
