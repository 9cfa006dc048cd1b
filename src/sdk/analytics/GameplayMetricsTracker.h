#pragma once

#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

class Player;

struct BotsMetrics {
    float Lifetime = 0.f;
    float AvgZoneGain = 0.f;
    float LastZoneOwned = 0.f;
};

struct GameplayMetrics {
    /// Of the average bot.
    BotsMetrics Bots;
    int SpawnCount = 0;
    int DespawnCount = 0;

    std::string ToString() const;
};

/// Measures how long a match's bots live and how much they paint.
class GameplayMetricsTracker {
public:
    void AddPlayer(const Handle<Player>& player);
    void RemovePlayer(const Handle<Player>& player);
    /// Closes the match, counting the bots that still live, and answers its metrics.
    GameplayMetrics Track();

    const GameplayMetrics& GetLatestMetrics() const { return _latestMetrics; }
    const GameplayMetrics& GetAverageMetrics() const { return _averageMetrics; }

private:
    void AddToTotals(const Player& player);
    void UpdateAverages();

    std::vector<Handle<Player>> _trackedPlayers;
    GameplayMetrics _totals;
    GameplayMetrics _latestMetrics;
    GameplayMetrics _averageMetrics;
    int _botsCount = 0;
    int _gamesCount = 0;
};

} // namespace Corvel
