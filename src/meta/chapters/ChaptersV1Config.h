#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

#include <string>

namespace Corvel {

/// The remote configuration of the chapter mode: its road of levels, what a match earns on it, and its tuning.
struct ChaptersV1Config : GatedFeatureConfig {
    /// Countries conquered before the season opens.
    int LevelsCompletedFTA = 5;
    /// Painted percentages that pay a unit of season currency, ascending.
    FixedArray<int> GamePaintRequirement{20, 45, 65, 80, 90};
    /// Kill counts that pay a unit of season currency, ascending; at least one.
    FixedArray<int> GameKillRequirement{3, 6, 9, 12, 15};
    /// Repeated along the road: economy tap ids, or "family_skin" for the next of `FamilySkinsOrder`.
    FixedArray<std::string> RewardsPattern{"family_skin", "co_13", "ge_07"};
    /// Paid at a "family_skin" level once the family is used up.
    std::string RewardFallback = "ge_10";
    /// The chapter's own characters, in the order that the road gives them.
    FixedArray<std::string> FamilySkinsOrder{"chewy", "puddy", "noodle", "derpit", "nibble", "chomp"};
    /// Missions of a day whose prize is season currency.
    int AmountMissions = 2;
    /// Road levels before the stadium.
    int LevelsAmount = 20;
    float SeasonCurrencyRequirementTotal = 250.f;
    float SeasonCurrencyRequirementExponent = 1.2f;
    /// The least that any level costs.
    float SeasonCurrencyRequirementBase = 3.f;
    /// Painted percentage before a match offers a revive.
    int SeasonGameReviveReq = 30;
    int LeaderboardsTopEntries = 250;
    /// Once unlocked, the intro opens by itself instead of the home switch being highlighted.
    bool AutoOpen = true;
    bool OldMenuBeforeFTA = false;
    bool HideOldHomeRv = false;
    bool HideNewHomeRv = false;
    bool DtsIsEnabled = true;
    bool DtsIsNewUserOnly = false;
    JsonText DtsConfigJson{DefaultDtsConfigJson};
    JsonText GameplayMechanicsJson;
    bool GameplayMechanicsOnlyNewUsers = false;
    bool RegenerateStadiumShapePerAttempt = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, LevelsCompletedFTA, GamePaintRequirement, GameKillRequirement,
                          RewardsPattern, RewardFallback, FamilySkinsOrder, AmountMissions, LevelsAmount,
                          SeasonCurrencyRequirementTotal, SeasonCurrencyRequirementExponent,
                          SeasonCurrencyRequirementBase, SeasonGameReviveReq, LeaderboardsTopEntries, AutoOpen,
                          OldMenuBeforeFTA, HideOldHomeRv, HideNewHomeRv, DtsIsEnabled, DtsIsNewUserOnly, DtsConfigJson,
                          GameplayMechanicsJson, GameplayMechanicsOnlyNewUsers, RegenerateStadiumShapePerAttempt)

    /// The road holds at most 64 levels, one claimed bit each.
    static constexpr int MostLevels = 64;
    static constexpr int MostLeaderboardEntries = 1000;
    /// Keeps the numbers that size the road and the boards inside what the game holds.
    void OnAfterRead();

    /// The twenty road levels' arena shapes; the stadium is shape 3.
    static constexpr const char* DefaultDtsConfigJson =
        R"({"ovr":{"lo":[{"l":1,"ls":[0]},{"l":2,"ls":[1]},{"l":3,"ls":[2]},{"l":4,"ls":[4]},{"l":5,"ls":[5]},)"
        R"({"l":6,"ls":[6]},{"l":7,"ls":[6]},{"l":8,"ls":[7]},{"l":9,"ls":[8]},{"l":10,"ls":[9]},{"l":11,"ls":[10]},)"
        R"({"l":12,"ls":[11]},{"l":13,"ls":[1]},{"l":14,"ls":[7]},{"l":15,"ls":[4]},{"l":16,"ls":[8]},)"
        R"({"l":17,"ls":[0]},{"l":18,"ls":[10]},{"l":19,"ls":[9]},{"l":20,"ls":[2]}]},)"
        R"("prg":{"bd":0.015,"bde":true,"lsz":0.45,"lze":true},"shp":{"ls":[3],"lse":true,"lsr":true}})";
};

} // namespace Corvel
