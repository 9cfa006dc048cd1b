/*
 * Keeps a difficulty score in storage and moves it by the average of the player's recent outcomes.
 * Initialize has to come first, since it supplies the settings and the saved state that the other
 * methods work on. RecordResult then adds an outcome, trims the history, adjusts the score and
 * saves, and CurrentMapping turns the score into a mapping name.
 */
#include "gameplay/bots/tuning/DifficultyTuningAdaptiveHandler.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/JsonSerializer.h"
#include "engine/math/Scalar.h"
#include "utils/DeterministicHashUtils.h"

#include <fmt/format.h>

#include <numeric>

namespace Corvel {
namespace {

std::string ComputeConfigHash(const DifficultyTuningPayload& payload) {
    // The copy holds only the adaptive part of the payload, so the bot sum settings are added to
    // the text below. A change of other payload settings keeps the score.
    DtsAdaptiveModule hashed = payload;
    // The bands only name the score, so a change of them need not lose it.
    hashed.EasyMax = 0.f;
    hashed.MediumMax = 0.f;
    return DeterministicHashUtils::Fnv1a32Hex(fmt::format("{} {} {} {}", JsonSerializer::Serialize(hashed),
                                                          payload.BotSumSizeEnabled, payload.BotSumSize,
                                                          payload.BotSumSizeDistributionRatio));
}

} // namespace

bool DifficultyTuningAdaptiveHandler::Initialize(const DifficultyTuningPayload& payload) {
    _config = payload;
    _state = JsonSerializer::TryDeserialize<SaveData>(VandorStorage::GetString(_persistKey)).value_or(SaveData{});
    if (const std::string hash = ComputeConfigHash(payload); hash != _state.configHash) {
        // Stored before Reset, which carries the hash over into the new state. With the old hash
        // saved, the next start would reset again.
        _state.configHash = hash;
        Reset();
        return true;
    }
    if (_state.history.empty()) {
        _state.difficultyScore = _config.DiffScore;
    }
    return false;
}

void DifficultyTuningAdaptiveHandler::RecordResult(float fillPercent, bool won, float diffScoreAdd) {
    std::vector<int>& history = _state.history;
    history.push_back(OutcomeOf(fillPercent, won));
    // A negative lookback keeps nothing. With a lookback of 3 the history 1, 1, -1, 0 becomes 1,
    // -1, 0, and the trend is 0.
    const auto kept = std::clamp<std::ptrdiff_t>(_config.HistoryLookbackCount, 0, std::ssize(history));
    history.erase(history.begin(), history.end() - kept);
    _trend = kept > 0 ? std::accumulate(history.begin(), history.end(), 0.f) / static_cast<float>(kept) : 0.f;

    // With a grace period of 2 the third kept result is the first that can move the score.
    if (kept > std::max(0, _config.GracePeriodLevels)) {
        AdjustScore();
    }
    SetScore(_state.difficultyScore + diffScoreAdd);
    Save();
}

int DifficultyTuningAdaptiveHandler::OutcomeOf(float fillPercent, bool won) const {
    // With an average limit of 70 and a bad limit of 40, a loss at 75 gives 1, at 70 or 40 gives
    // 0, and at 39 gives -1.
    if (won || fillPercent > _config.AverageResultMax) {
        return 1;
    }
    return fillPercent < _config.BadResultMax ? -1 : 0;
}

void DifficultyTuningAdaptiveHandler::AdjustScore() {
    const bool rises = _trend >= _config.PositiveTrendThreshold;
    // Both thresholds belong to the moving side; only a trend strictly between them changes
    // nothing.
    if (!rises && _trend > _config.NegativeTrendThreshold) {
        return;
    }
    const float direction = rises ? 1.f : -1.f;
    SetScore(_state.difficultyScore + direction * _config.DiffScoreModifier);
    if (_config.AdaptiveBotSumSizeEnabled) {
        const float modifier = _state.botSumSizeModifier + direction * _config.AdaptiveBotSumSizeModifier;
        _state.botSumSizeModifier = _config.ClampBotSumSize(modifier) - _config.AdaptiveBotSumSize;
    }
}

void DifficultyTuningAdaptiveHandler::SetScore(float score) {
    _state.difficultyScore = Math::Clamp(score, _config.DiffScoreMin, _config.DiffScoreMax);
}

std::string DifficultyTuningAdaptiveHandler::CurrentMapping() const {
    const float score = _state.difficultyScore;
    for (const DifficultyMappingRange& range : _config.MappingRanges) {
        // With ranges 0 to 10 and 10 to 20, a score of 10 takes the second. A score of 20 is in
        // neither, and takes the last one below.
        if (range.ScoreMin <= score && score < range.ScoreMax) {
            return range.Name;
        }
    }
    if (!_config.MappingRanges.empty()) {
        return _config.MappingRanges.back().Name;
    }
    if (score < _config.EasyMax) {
        return "Easy";
    }
    return score < _config.MediumMax ? "Medium" : "Hard";
}

void DifficultyTuningAdaptiveHandler::DebugSetScore(float score) {
    SetScore(score);
    Save();
}

void DifficultyTuningAdaptiveHandler::Reset() {
    _state = {.difficultyScore = _config.DiffScore, .configHash = _state.configHash};
    _trend = 0.f;
    Save();
}

void DifficultyTuningAdaptiveHandler::Save() const {
    VandorStorage::SetString(_persistKey, JsonSerializer::Serialize(_state));
}

} // namespace Corvel
