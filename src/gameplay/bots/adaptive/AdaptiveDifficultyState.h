#pragma once

#include "core/signals/GameMode.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyConfig.h"

namespace Corvel {

/// The saved difficulty and density of one game mode's bots, which follow the player's last results.
class AdaptiveDifficultyState {
public:
    /// Loads what is saved. Throws for settings without thresholds.
    AdaptiveDifficultyState(GameMode mode, AdaptiveDifficultyConfig config);

    const AdaptiveDifficultyConfig& Config() const { return _config; }
    float CurrentDifficulty() const { return _data.currentDifficulty; }
    float CurrentDensity() const { return _data.currentDensity; }
    double AverageTrendScore() const;
    int GetNumberOfBots(float arenaArea) const;
    const std::string& GetCurrentMapping() const;

    void RecordLevelResult(float result, int gamesPlayed);
    // Both keep to the bounds, and save.
    void SetDifficulty(float difficulty);
    void SetDensity(float density);

private:
    struct PersistentDataWrapper {
        /// Trend scores, the oldest first.
        std::vector<int> history;
        float currentDifficulty = 0.f;
        float currentDensity = 0.f;
        CORVEL_FIELDS(history, currentDifficulty, currentDensity)
    };

    const PerformanceThreshold& ClassifyPerformance(float result) const;
    void Load();
    void Save() const;

    std::string _preferencesId;
    AdaptiveDifficultyConfig _config;
    PersistentDataWrapper _data;
};

} // namespace Corvel
