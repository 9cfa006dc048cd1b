#pragma once

#include "gameplay/bots/brains/PathFollowingAIController.h"

namespace Corvel {

class AutoRunSeed;

/// The default brain made repeatable: its chance is its own seed's, what it decides by is snapped to a grid, and it
/// counts physics steps in place of time. It does nothing until it is seeded.
class AutoRunAiController final : public PathFollowingAIController {
public:
    static constexpr float ForwardSeeDistance = 10.f;

    static Vector2 SnapToGrid(Vector2 point);
    /// How many physics steps of that length there are between two looks at whether the bot is stuck.
    static int StuckCheckSteps(float fixedStep);
    /// The same point for the same selector, wherever the outline begins. It must not be empty.
    static Vector2 GetDeterministicZonePoint(PointSpan points, int selector);

    void Initialize(PlayerBase& player) override;
    void SetSeed(int seed);
    void UpdateAI() override;
    void SetWayPoints(PointSpan waypoints) override { _waypoints.assign(waypoints.begin(), waypoints.end()); }
    Vector2 GetCurrentDestination() const override { return _pointToReach; }
    Vector2 GetNextWaypoint() const override { return _waypoints.empty() ? Vector2{} : _waypoints.front(); }
    void ChooseDestinations(ChooseDestinationReasons reason) override;
    void SetBackToZone() override;

private:
    void OnPathComplete(const NavPath& path) override;
    void CheckStuck();
    bool SensesLocalPlayerTrail() const;
    Vector2 ChooseRandomZoneDest();
    Vector2 ChooseRandomWorldDest(Vector2 origin);

    Ref<AutoRunSeed> _seededRandomizer;
    Vector2 _pointToReach{};
    Vector2 _lastPointToReach{};
    std::optional<int> _pendingCompletedPathNodeCount;
    int _pathCooldownFrames = 0;
    int _stuckCheckFrames = 0;
    bool _hunting = false;
};

} // namespace Corvel
