#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Corvel {

/// What a result up to that percent counts for. In a team battle a win is 1, and a loss -1.
struct PerformanceThreshold {
    std::string ratingName;
    float maxTerritoryPercent = 0.f;
    int trendScore = 0;
    CORVEL_FIELDS(ratingName, maxTerritoryPercent, trendScore)
};

/// The bots' mapping for a difficulty above x, up to and with y.
struct ProfileMappingThreshold {
    std::string mappingName;
    Vector2 currentAverageBotDifficultyRange{};
    CORVEL_FIELDS(mappingName, currentAverageBotDifficultyRange)
};

/// How the bots of one game mode adapt.
struct AdaptiveDifficultyConfig {
    float initialBotsPerSquareUnit = 0.05f;
    float initialAverageBotDifficulty = 3.f;
    std::vector<PerformanceThreshold> performanceThresholds;
    std::vector<ProfileMappingThreshold> profileMappingThresholds;
    int historyLookbackCount = 5;
    /// Games before anything changes.
    int gracePeriodLevels = 0;
    float positiveTrendThreshold = 0.25f;
    float negativeTrendThreshold = -0.25f;
    float difficultyAdjustmentStep = 0.5f;
    float densityAdjustmentStep = 0.005f;
    float minBotsPerSquareUnit = 0.01f;
    float maxBotsPerSquareUnit = 0.2f;
    int minAverageBotDifficulty = 1;
    int maxAverageBotDifficulty = 1;
    CORVEL_FIELDS(initialBotsPerSquareUnit, initialAverageBotDifficulty, performanceThresholds,
                  profileMappingThresholds, historyLookbackCount, gracePeriodLevels, positiveTrendThreshold,
                  negativeTrendThreshold, difficultyAdjustmentStep, densityAdjustmentStep, minBotsPerSquareUnit,
                  maxBotsPerSquareUnit, minAverageBotDifficulty, maxAverageBotDifficulty)

    /// A document that cannot be used is logged, and changes nothing.
    bool ImportJson(std::string_view json, std::string_view modeName);
};

} // namespace Corvel
