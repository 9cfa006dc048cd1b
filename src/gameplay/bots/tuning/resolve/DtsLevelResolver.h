#pragma once

#include "gameplay/bots/tuning/document/DifficultyTuningPayload.h"

namespace Corvel {

/// What the debug menu puts in place of the resolved values.
struct DtsDebugOverrides {
    std::optional<int> ShapeIndex;
    std::optional<float> LevelSize;
    std::optional<int> SpawnPos;
    std::optional<float> BotDensity;
    std::optional<float> BotSumSize;
    std::optional<float> DiffScoreAdd;
};

/// The tuning of one level. As it is constructed, it is what applies without any tuning.
struct DtsResolvedLevel {
    int ShapeIndex = -1;
    float LevelSize = 1.f;
    float LevelSizePerAttemptModifier = 0.f;
    int LevelSizePerAttemptInterval = 0;
    int SpawnPos = 0;
    int BotSpawnBias = 0;
    float BotDensity = 0.f;
    int BotCount = 0;
    float BotSumSizePercent = 0.f;
    float DiffScoreAdd = 0.f;
    std::string MappingId;

    // Which of the values count.
    bool IsLevelShapeActive = false;
    bool IsLevelSizeActive = false;
    bool IsPerAttemptLevelSizeWorkflowActive = false;
    bool IsSpawnPosActive = false;
    bool IsBotDensityActive = false;
    bool IsBotSumSizeActive = false;
    bool IsMappingActive = false;

    bool IsAnyBotParameterActive() const { return IsBotDensityActive || IsSpawnPosActive || IsBotSumSizeActive; }
    bool ChangesArena() const { return IsLevelShapeActive || IsLevelSizeActive; }
    void Apply(const DtsDebugOverrides& overrides);
};

namespace DtsLevelResolver {

/// Each value is the level's override, else its curve's, else the plain one. The count of bots is left at 0, and the
/// mapping is only that of an override.
DtsResolvedLevel Resolve(int level, const DifficultyTuningPayload& payload, float botSumSizeModifier = 0.f);

} // namespace DtsLevelResolver

} // namespace Corvel
