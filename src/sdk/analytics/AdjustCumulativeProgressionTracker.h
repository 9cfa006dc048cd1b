#pragma once

namespace Corvel {

/// Reports totals of play for attribution.
// TODO(sdk/analytics): everything but what the player calls
class AdjustCumulativeProgressionTracker {
public:
    static void AddZonesCreated(int /*count*/) {}
    static void AddScore(float /*score*/) {}
    static void AddKills(int /*kills*/) {}
};

} // namespace Corvel
