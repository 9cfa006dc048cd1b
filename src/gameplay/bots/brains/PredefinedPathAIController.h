#pragma once

#include "gameplay/bots/brains/IAIController.h"

#include <vector>

namespace Corvel {

/// A brain that walks a fixed list of points, once or round and round, and reacts to nothing.
class PredefinedPathAIController final : public IAIController {
public:
    void Initialize(PlayerBase& player) override;
    void UpdateAI() override;
    void SetWayPoints(PointSpan waypoints) override { SetPath(waypoints, _loop); }
    Vector2 GetCurrentDestination() const override { return _path.empty() ? Position() : _path[_currentIndex]; }
    Vector2 GetNextWaypoint() const override { return _path.empty() ? Vector2{} : _path[NextIndex()]; }

    void SetPath(PointSpan path, bool loop);

private:
    Vector2 Position() const;
    std::size_t NextIndex() const;
    /// Since the last tick, the bot crossed the line through the target that is square to the leg.
    bool HasPassedWaypoint(Vector2 target) const;

    std::vector<Vector2> _path;
    std::size_t _currentIndex = 0;
    bool _loop = false;
    Vector2 _segmentStart{};
    Vector2 _previousPlayerPosition{};
};

} // namespace Corvel
