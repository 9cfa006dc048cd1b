#pragma once

#include "utils/saveddata/AbstractDataModel.h"

#include <string>
#include <string_view>

namespace Corvel {

/// The player's lifetime records, as they are stored.
class StatisticsDataModel final : public AbstractDataModel<StatisticsDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "Statistics";
    static constexpr std::string_view BestScoreKey = "BestScore";
    static constexpr std::string_view HighscoreBestScoreKey = "HighscoreBestScore";
    static constexpr std::string_view KillsKey = "TotalKills";
    static constexpr std::string_view DeathsKey = "TotalDeaths";
    static constexpr std::string_view InstantWinsKey = "InstantWins";

    // The whole keys, by which the cloud save knows the counters.
    static std::string TOTAL_KILLS_KEY() { return GetKey(KillsKey); }
    static std::string TOTAL_DEATHS_KEY() { return GetKey(DeathsKey); }
    static std::string INSTANT_WINS_KEY() { return GetKey(InstantWinsKey); }

    /// Of a finished match.
    float BestScore() const { return GetFloat(BestScoreKey); }
    void SetBestScore(float percent) { SetFloat(BestScoreKey, percent); }

    /// At any moment of any match. A save that has none starts from the best score.
    float HighscoreBestScore() {
        if (!HasKey(HighscoreBestScoreKey)) {
            SetHighscoreBestScore(BestScore());
        }
        return GetFloat(HighscoreBestScoreKey);
    }
    void SetHighscoreBestScore(float percent) { SetFloat(HighscoreBestScoreKey, percent); }

    int TotalKills() const { return GetInt(KillsKey); }
    void SetTotalKills(int count) { SetInt(KillsKey, count); }

    int TotalDeaths() const { return GetInt(DeathsKey); }
    void SetTotalDeaths(int count) { SetInt(DeathsKey, count); }

    int InstantWins() const { return GetInt(InstantWinsKey); }
    void SetInstantWins(int count) { SetInt(InstantWinsKey, count); }
};

} // namespace Corvel
