#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Player;

struct GameplayMetrics {
    std::string ToString() const { return "-"; }
};

/// Measures how long a match's bots live and how much they paint.
// TODO(sdk/analytics): everything but what the match calls
class GameplayMetricsTracker {
public:
    void AddPlayer(const Handle<Player>&) {}
    void RemovePlayer(const Handle<Player>&) {}
    GameplayMetrics Track() { return {}; }
    GameplayMetrics LastMetrics() const { return {}; }
    GameplayMetrics AverageMetrics() const { return {}; }
};

} // namespace Corvel
