/*
 * Holds the difficulty and bot density of one game mode and moves them with the player's recent
 * results. Each result becomes a trend score in a short history, whose average decides whether
 * both values go up, down or stay. History and values are stored in the preferences under a key
 * made from the mode's name, and loaded again at construction.
 */
#include "gameplay/bots/adaptive/AdaptiveDifficultyState.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace Corvel {

AdaptiveDifficultyState::AdaptiveDifficultyState(GameMode mode, AdaptiveDifficultyConfig config)
    : _preferencesId(fmt::format("AdaptiveDifficulty_PersistentData_{}", Enum::Name(mode))),
      _config(std::move(config)) {
    if (_config.performanceThresholds.empty() || _config.profileMappingThresholds.empty()) {
        throw std::logic_error("Performance thresholds are not configured in the AdaptiveDifficultyConfig.");
    }
    // ClassifyPerformance does a binary search and needs this order. Being stable, the sort lets
    // the first configured of two equal limits win.
    std::ranges::stable_sort(_config.performanceThresholds, {}, &PerformanceThreshold::maxTerritoryPercent);
    Load();
}

void AdaptiveDifficultyState::Load() {
    try {
        _data = JsonSerializer::Deserialize<PersistentDataWrapper>(Preferences::GetString(_preferencesId, "{}"));
    } catch (const JsonError& error) {
        VandorLogger::LogWarning(
            fmt::format("Failed to load persistent data: {}. Starting with initial config values.", error.what()),
            LogCategory::Bots);
    }
    // No recorded result means a fresh start, so values set by hand before the first one are not
    // carried over a restart.
    if (_data.history.empty()) {
        _data.currentDifficulty = _config.initialAverageBotDifficulty;
        _data.currentDensity = _config.initialBotsPerSquareUnit;
    }
}

void AdaptiveDifficultyState::Save() const {
    Preferences::SetString(_preferencesId, JsonSerializer::Serialize(_data));
    Preferences::SaveInBackground();
}

double AdaptiveDifficultyState::AverageTrendScore() const {
    const std::vector<int>& history = _data.history;
    return history.empty() ? 0.0
                           : std::accumulate(history.begin(), history.end(), 0.0) / static_cast<double>(history.size());
}

int AdaptiveDifficultyState::GetNumberOfBots(float arenaArea) const {
    return Math::RoundToInt(_data.currentDensity * arenaArea);
}

const std::string& AdaptiveDifficultyState::GetCurrentMapping() const {
    for (const ProfileMappingThreshold& threshold : _config.profileMappingThresholds) {
        const Vector2 range = threshold.currentAverageBotDifficultyRange;
        // The lower end is excluded: with ranges 0 to 2 and 2 to 4, a difficulty of 2 takes the
        // first and 2.5 the second. A value in no range gets the first mapping.
        if (range.x < _data.currentDifficulty && _data.currentDifficulty <= range.y) {
            return threshold.mappingName;
        }
    }
    return _config.profileMappingThresholds.front().mappingName;
}

const PerformanceThreshold& AdaptiveDifficultyState::ClassifyPerformance(float result) const {
    const auto& thresholds = _config.performanceThresholds;
    // Finds the first limit not below the result: with limits 10, 30 and 100, a result of 10 takes
    // 10 and 10.5 takes 30. Anything above the last limit counts as the last.
    const auto found = std::ranges::lower_bound(thresholds, result, {}, &PerformanceThreshold::maxTerritoryPercent);
    return found == thresholds.end() ? thresholds.back() : *found;
}

void AdaptiveDifficultyState::RecordLevelResult(float result, int gamesPlayed) {
    _data.history.push_back(ClassifyPerformance(result).trendScore);
    // A lowered lookback can drop several at once, and a negative one counts as 0, which keeps
    // erase off an empty history.
    while (std::ssize(_data.history) > std::max(_config.historyLookbackCount, 0)) {
        _data.history.erase(_data.history.begin());
    }
    // Results of the grace period are already in the history, so they can weigh in the first
    // change after it.
    if (gamesPlayed < _config.gracePeriodLevels) {
        Save();
        return;
    }
    float direction = 0.f;
    // Scores 1, 1, 0, -1, 1 average 0.4, above the default 0.25, so the default steps add 0.5 to
    // difficulty and 0.005 to density before clamping. Exactly 0.25 leaves the direction at 0.
    if (AverageTrendScore() > _config.positiveTrendThreshold) {
        direction = 1.f;
    } else if (AverageTrendScore() < _config.negativeTrendThreshold) {
        direction = -1.f;
    }
    SetDifficulty(_data.currentDifficulty + direction * _config.difficultyAdjustmentStep);
    SetDensity(_data.currentDensity + direction * _config.densityAdjustmentStep);
}

void AdaptiveDifficultyState::SetDifficulty(float difficulty) {
    _data.currentDifficulty = Math::Clamp(difficulty, static_cast<float>(_config.minAverageBotDifficulty),
                                          static_cast<float>(_config.maxAverageBotDifficulty));
    Save();
}

void AdaptiveDifficultyState::SetDensity(float density) {
    _data.currentDensity = Math::Clamp(density, _config.minBotsPerSquareUnit, _config.maxBotsPerSquareUnit);
    Save();
}

} // namespace Corvel
