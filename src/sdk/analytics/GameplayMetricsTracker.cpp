/*
 * Collects spawn, despawn and per-player figures during a game and turns them into averages when
 * Track is called. Players add their figures to the totals when they are removed, or in Track if
 * they are still there.
 */
#include "sdk/analytics/GameplayMetricsTracker.h"

#include "engine/data/FormatText.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {

namespace {

// Pointers to the members that are averaged per player; a field missing here would stay a plain
// sum.
constexpr std::array BotFields{&BotsMetrics::Lifetime, &BotsMetrics::AvgZoneGain, &BotsMetrics::LastZoneOwned};

} // namespace

std::string GameplayMetrics::ToString() const {
    return FormatText("Spawn Count: {0}, Die Count: {1}, Lifetime: {2}, Avg Zone Gain: {3}, Last Zone Owned: {4}",
                      SpawnCount, DespawnCount, Bots.Lifetime, Bots.AvgZoneGain, Bots.LastZoneOwned);
}

void GameplayMetricsTracker::AddPlayer(const Handle<Player>& player) {
    if (player) {
        _trackedPlayers.push_back(player);
        ++_totals.SpawnCount;
    }
}

void GameplayMetricsTracker::RemovePlayer(const Handle<Player>& player) {
    if (player) {
        // Reads the figures while the player is still at hand.
        AddToTotals(*player);
        std::erase(_trackedPlayers, player);
        ++_totals.DespawnCount;
    }
}

void GameplayMetricsTracker::AddToTotals(const Player& player) {
    ++_botsCount;
    _totals.Bots.Lifetime += player.Lifetime();
    _totals.Bots.AvgZoneGain += player.AvgZoneGain();
    _totals.Bots.LastZoneOwned += player.LastZoneOwned();
}

GameplayMetrics GameplayMetricsTracker::Track() {
    // Handles that have become null must go first, as the loop dereferences each one.
    std::erase(_trackedPlayers, nullptr);
    for (const Handle<Player>& player : _trackedPlayers) {
        AddToTotals(*player);
    }
    _latestMetrics = std::exchange(_totals, {});
    // At least 1, so a game without players does not divide by zero. Lifetimes of 10 and 20 give
    // 15.
    const auto botsCount = static_cast<float>(std::max(std::exchange(_botsCount, 0), 1));
    for (const auto field : BotFields) {
        _latestMetrics.Bots.*field /= botsCount;
    }
    UpdateAverages();
    return _latestMetrics;
}

// Moves each average towards the latest game without keeping earlier ones: an average of 4 over
// two games and a new value of 10 give 4 + 6 / 3 = 6. The count goes up first, so the first game
// divides by 1.
void GameplayMetricsTracker::UpdateAverages() {
    ++_gamesCount;
    for (const auto field : BotFields) {
        _averageMetrics.Bots.*field +=
            (_latestMetrics.Bots.*field - _averageMetrics.Bots.*field) / static_cast<float>(_gamesCount);
    }
    for (const auto field : {&GameplayMetrics::SpawnCount, &GameplayMetrics::DespawnCount}) {
        _averageMetrics.*field += (_latestMetrics.*field - _averageMetrics.*field) / _gamesCount;
    }
}

} // namespace Corvel
