#pragma once

namespace Corvel {

/// Times the gaps between matches.
// TODO(sdk/analytics): everything but what the match calls
class GameTimeMetricsTracker {
public:
    void Start() {}
    void Stop() {}
    float TimeBetweenGames() const { return 0.f; }
    float AccumulatedTimeSinceStarted() const { return 0.f; }
};

} // namespace Corvel
