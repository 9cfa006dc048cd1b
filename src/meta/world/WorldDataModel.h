#pragma once

#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The player's saved progress on the world map. Which countries are owned is in `WorldSimulationController`.
class WorldDataModel final : public AbstractDataModel<WorldDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "WorldV3";
    static constexpr int FullProgress = 100;

    std::string CurrentCountryCode() const { return GetString("CurrentCountryCode"); }
    void SetCurrentCountryCode(std::string_view code) { SetString("CurrentCountryCode", code); }

    std::string LastFillingCountryCode() const { return GetString("LastFillingCountryCode"); }
    void SetLastFillingCountryCode(std::string_view code) { SetString("LastFillingCountryCode", code); }

    int CurrentCountryProgressInt() const { return std::clamp(GetInt("CurrentCountryProgressInt"), 0, FullProgress); }
    void SetCurrentCountryProgressInt(int percent) {
        SetInt("CurrentCountryProgressInt", std::clamp(percent, 0, FullProgress));
    }

    int CurrentCountryGamesStarted() const { return GetInt("CurrentCountryGamesStarted"); }
    void SetCurrentCountryGamesStarted(int count) { SetInt("CurrentCountryGamesStarted", count); }

    int TotalCountriesConqueredCount() const { return GetInt("TotalCountriesConqueredCount"); }
    void SetTotalCountriesConqueredCount(int count) { SetInt("TotalCountriesConqueredCount", count); }

    int WorldCompletedCount() const { return GetInt("WorldCompletedCount"); }
    void SetWorldCompletedCount(int count) { SetInt("WorldCompletedCount", count); }

    bool IsInWorldCompletedMode() const { return GetBool("HasUserCompletedWorld"); }
    void SetIsInWorldCompletedMode(bool isCompleted) { SetBool("HasUserCompletedWorld", isCompleted); }

    /// The share of all countries that is owned, 0..1.
    float WorldDominationProgress() const { return GetFloat("WorldDominationProgress"); }
    void SetWorldDominationProgress(float share) { SetFloat("WorldDominationProgress", share); }

    /// The country that is played in place of the one being filled; empty for none.
    std::string OverrideFillingCountry() const {
        return GetBool("OverrideFillingCountryActive") ? GetString("OverrideFillingCountryTarget") : "";
    }

    /// Earned beyond 100 % and not yet paid. It is saved with the progress, so that quitting cannot lose it.
    int PendingOverfillCoins() const { return GetInt("PendingOverfillCoins"); }
    void SetPendingOverfillCoins(int coins) { SetInt("PendingOverfillCoins", coins); }
};

} // namespace Corvel
