#pragma once

#include "gameplay/bots/tuning/document/DifficultyParamCurve.h"

#include <string>

namespace Corvel {

/// What one level, or every so many levels, has instead of the curves' values.
struct DifficultyLevelOverride {
    int Level = 0;
    bool Looping = false;
    std::vector<int> LevelShapes;
    std::optional<float> LevelSize;
    std::optional<int> SpawnPos;
    std::optional<int> BotSpawnBias;
    std::optional<float> BotDensity;
    std::optional<float> DiffScoreAdd;
    std::optional<float> BotSumSize;
    std::optional<float> LevelSizePerAttemptModifier;
    std::optional<int> LevelSizePerAttemptInterval;
    std::string MappingId;
    // Carried along, and not read.
    std::optional<float> PumpMainPerGame;
    std::optional<int> PumpMainFirstTimeAppearance;
    CORVEL_FIELDS(Named("l", Level), Named("loop", Looping), Named("ls", LevelShapes), Named("lsz", LevelSize),
                  Named("sp", SpawnPos), Named("bsp", BotSpawnBias), Named("bd", BotDensity),
                  Named("dsa", DiffScoreAdd), Named("bss", BotSumSize), Named("lsam", LevelSizePerAttemptModifier),
                  Named("lsai", LevelSizePerAttemptInterval), Named("mid", MappingId), Named("ptpg", PumpMainPerGame),
                  Named("ptfta", PumpMainFirstTimeAppearance))
};

/// The bots' mapping for the scores from `ScoreMin` up to, but without, `ScoreMax`.
struct DifficultyMappingRange {
    std::string Name;
    float ScoreMin = 0.f;
    float ScoreMax = 0.f;
    CORVEL_FIELDS(Named("n", Name), Named("mn", ScoreMin), Named("mx", ScoreMax))
};

/// The document's module "shp": which organic outline replaces the country's.
struct DtsShapeModule {
    bool LevelShapeEnabled = false;
    bool LevelShapeRandomIndex = false;
    std::vector<int> LevelShapes;
    CORVEL_FIELDS(Named("lse", LevelShapeEnabled), Named("lsr", LevelShapeRandomIndex), Named("ls", LevelShapes))
};

/// The module "prg": what changes from level to level. A curve comes before the plain value.
struct DtsProgressionModule {
    bool LevelSizeEnabled = false;
    /// The surface at a level size of 1.
    float BaseSurface = 1550.f;
    float LevelSize = 1.f;
    DifficultyParamCurve LevelSizeCurve;
    float LevelSizeMin = 0.1f;
    float LevelSizeMax = 10.f;

    bool LevelSizePerAttemptEnabled = false;
    /// Added to the size once in every interval of attempts.
    float LevelSizePerAttemptModifier = 0.f;
    int LevelSizePerAttemptInterval = 0;

    bool SpawnPosEnabled = false;
    /// A cell of the grid, 1 to 9, or 0 for anywhere.
    int SpawnPos = 0;
    DifficultyParamCurve SpawnPosCurve;
    /// 1 starts the bots far from that cell, and 2 near it.
    int BotSpawnBias = 0;

    bool BotDensityEnabled = false;
    /// Bots to a unit of surface.
    float BotDensity = 0.01f;
    DifficultyParamCurve BotDensityCurve;

    bool BotSumSizeEnabled = false;
    /// The percent of the arena that the bots start with, together.
    float BotSumSize = 20.f;
    DifficultyParamCurve BotSumSizeCurve;
    /// Of each bot's share to that of the bot before.
    float BotSumSizeDistributionRatio = 0.5f;

    /// What a won level adds to the adaptive score.
    float DiffScoreAdd = 0.f;
    DifficultyParamCurve DiffScoreAddCurve;

    /// Bots are replaced the more slowly, the more the player has painted.
    bool SpawnAlgorithmEnabled = false;
    bool SpawnAlgorithmResetPerAttempt = false;
    int SpawnAlgorithmBaseIntervalSeconds = 5;
    int SpawnAlgorithmFailedIntervalSeconds = 1;
    float SpawnAlgorithmThreshold1Percent = 90.f;
    int SpawnAlgorithmThreshold1IntervalSeconds = 10;
    float SpawnAlgorithmThreshold2Percent = 95.f;
    int SpawnAlgorithmThreshold2IntervalSeconds = 20;

    CORVEL_FIELDS(Named("lze", LevelSizeEnabled), Named("bsf", BaseSurface), Named("lsz", LevelSize),
                  Named("rlsz", LevelSizeCurve), Named("lsmn", LevelSizeMin), Named("lsmx", LevelSizeMax),
                  Named("lzae", LevelSizePerAttemptEnabled), Named("lsam", LevelSizePerAttemptModifier),
                  Named("lsai", LevelSizePerAttemptInterval), Named("spe", SpawnPosEnabled), Named("sp", SpawnPos),
                  Named("rsp", SpawnPosCurve), Named("bsp", BotSpawnBias), Named("bde", BotDensityEnabled),
                  Named("bd", BotDensity), Named("rbd", BotDensityCurve), Named("bse", BotSumSizeEnabled),
                  Named("bss", BotSumSize), Named("rbss", BotSumSizeCurve), Named("bdr", BotSumSizeDistributionRatio),
                  Named("dsa", DiffScoreAdd), Named("rdsa", DiffScoreAddCurve), Named("sae", SpawnAlgorithmEnabled),
                  Named("rbea", SpawnAlgorithmResetPerAttempt), Named("sabi", SpawnAlgorithmBaseIntervalSeconds),
                  Named("safi", SpawnAlgorithmFailedIntervalSeconds), Named("sat1p", SpawnAlgorithmThreshold1Percent),
                  Named("sat1i", SpawnAlgorithmThreshold1IntervalSeconds),
                  Named("sat2p", SpawnAlgorithmThreshold2Percent),
                  Named("sat2i", SpawnAlgorithmThreshold2IntervalSeconds))

    float ClampLevelSize(float size) const;
    /// For the player's percent of the arena.
    int SpawnIntervalSeconds(float fillPercent) const;
};

/// The module "adp": how the score follows the player's results.
struct DtsAdaptiveModule {
    int HistoryLookbackCount = 10;
    /// A percent below the first is a bad result, and one above the second a good one.
    float BadResultMax = 10.f;
    float AverageResultMax = 20.f;
    int GracePeriodLevels = 5;
    float PositiveTrendThreshold = 0.25f;
    float NegativeTrendThreshold = -0.75f;

    float DiffScore = 3.f;
    float DiffScoreMin = 0.f;
    float DiffScoreMax = 9.f;
    float DiffScoreModifier = 1.f;

    std::vector<DifficultyMappingRange> MappingRanges;
    /// The bands that serve when there are no ranges.
    float EasyMax = 3.f;
    float MediumMax = 6.f;

    bool AdaptiveBotSumSizeEnabled = false;
    float AdaptiveBotSumSize = 20.f;
    float AdaptiveBotSumSizeMin = 10.f;
    float AdaptiveBotSumSizeMax = 50.f;
    float AdaptiveBotSumSizeModifier = 5.f;

    CORVEL_FIELDS(Named("hlc", HistoryLookbackCount), Named("brm", BadResultMax), Named("arm", AverageResultMax),
                  Named("gpl", GracePeriodLevels), Named("ptt", PositiveTrendThreshold),
                  Named("ntt", NegativeTrendThreshold), Named("ds", DiffScore), Named("dsmn", DiffScoreMin),
                  Named("dsmx", DiffScoreMax), Named("dsm", DiffScoreModifier), Named("mr", MappingRanges),
                  Named("em", EasyMax), Named("mm", MediumMax), Named("abse", AdaptiveBotSumSizeEnabled),
                  Named("abs", AdaptiveBotSumSize), Named("absmn", AdaptiveBotSumSizeMin),
                  Named("absmx", AdaptiveBotSumSizeMax), Named("absm", AdaptiveBotSumSizeModifier))

    bool IsAdaptiveDifficultyEnabled() const { return !MappingRanges.empty() || AdaptiveBotSumSizeEnabled; }
    float ClampBotSumSize(float modifier) const;
};

/// The module "ovr".
struct DtsOverridesModule {
    std::vector<DifficultyLevelOverride> LevelOverrides;
    CORVEL_FIELDS(Named("lo", LevelOverrides))
};

/// The tuning of one track. What its document leaves out has the default.
struct DifficultyTuningPayload : DtsShapeModule, DtsProgressionModule, DtsAdaptiveModule, DtsOverridesModule {};

} // namespace Corvel
