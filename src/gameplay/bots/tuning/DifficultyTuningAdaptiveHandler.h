#pragma once

#include "gameplay/bots/tuning/document/DifficultyTuningPayload.h"

namespace Corvel {

/// A saved score that follows the trend of the player's last results, and picks the bots' mapping.
class DifficultyTuningAdaptiveHandler {
public:
    explicit DifficultyTuningAdaptiveHandler(std::string persistKey) : _persistKey(std::move(persistKey)) {}

    /// Loads the state. One that was saved under other settings starts over, and then the answer is true.
    bool Initialize(const DifficultyTuningPayload& payload);
    void RecordResult(float fillPercent, bool won, float diffScoreAdd);

    float DifficultyScore() const { return _state.difficultyScore; }
    /// In points of percent.
    float BotSumSizeModifier() const { return _state.botSumSizeModifier; }
    /// From -1 to 1. It is 0 until the session's first result.
    float Trend() const { return _trend; }
    std::string CurrentMapping() const;

    void DebugSetScore(float score);
    void Reset();

private:
    struct SaveData {
        /// 1 for a good result and -1 for a bad one, the oldest first.
        std::vector<int> history;
        float difficultyScore = 0.f;
        float botSumSizeModifier = 0.f;
        std::string configHash;
        CORVEL_FIELDS(history, difficultyScore, botSumSizeModifier, configHash)
    };

    int OutcomeOf(float fillPercent, bool won) const;
    void AdjustScore();
    void SetScore(float score);
    void Save() const;

    std::string _persistKey;
    DtsAdaptiveModule _config;
    SaveData _state;
    float _trend = 0.f;
};

} // namespace Corvel
