/*
 * Declares the older bonus round tuning as plain fields with defaults, so a config that leaves a
 * value out still has one. The constructor adds the default lists, and OnAfterRead then bounds the
 * times and the spacing.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The older tuning of the bonus round: fixed prize slots with flat values, which `CustomizationByMatchCountJson` may
/// precede, match by match, with lists of their own.
struct BonusGameConfig : GatedFeatureConfig, IEconomyFeature {
    BonusGameConfig();

    float BonusGameDuration = 6.f;
    float BonusGamePickupsMinDistance = 4.f;
    int SpawnMethod = 1;
    // The defaults of Tap01 to Tap07 and the clock add up to 102 (79 + 7 + 15 + 1), so they are
    // not percentages of one whole.
    float Tap01SpawnChance = 79.f;
    float Tap02SpawnChance = 7.f;
    float Tap03SpawnChance = 0.f;
    float Tap04SpawnChance = 0.f;
    float Tap05SpawnChance = 0.f;
    float Tap06SpawnChance = 0.f;
    float Tap07SpawnChance = 15.f;
    float ClockSpawnChance = 1.f;
    std::string Tap01 = "co_52";
    std::string Tap02 = "ge_31";
    std::string Tap03 = "sk_01";
    std::string Tap04 = "chest_common";
    std::string Tap05 = "chest_rare";
    std::string Tap06 = "chest_epic";
    std::string Tap07 = "xp_09";
    // Bounded by OnAfterRead from 0 up to `MostAddedSeconds`, apart from the round's other times,
    // which go through BoundRound.
    float BonusGameAddedTime = 2.f;
    int MaxTap01 = -1;
    int MaxTap02 = -1;
    int MaxTap03 = -1;
    int MaxTap04 = 1;
    int MaxTap05 = 1;
    int MaxTap06 = 1;
    int MaxClockInBonusGame = -1;
    /// Negative is no limit.
    int RvCountPerBonusGame = -1;
    float AdditionalTimeForRV = 6.f;
    // From here on a slot's id, chance and maximum stand together, one group for each of the five.
    std::string TapCP01 = "chest_common";
    float TapCP01SpawnChance = 2.f;
    int MaxTapCP01 = 1;
    std::string TapCP02 = "chest_rare";
    float TapCP02SpawnChance = 1.f;
    int MaxTapCP02 = 1;
    std::string TapCP03 = "chest_epic";
    float TapCP03SpawnChance = 0.f;
    int MaxTapCP03 = -1;
    std::string TapCP04 = "chest_legendary";
    float TapCP04SpawnChance = 0.f;
    int MaxTapCP04 = -1;
    std::string TapCP05 = "chest_classic";
    float TapCP05SpawnChance = 1.f;
    int MaxTapCP05 = 2;
    // Filled by the constructor. The keys of the default text repeat the names of the chance
    // fields, such as "TapCP05SpawnChance", so renaming such a field calls for the same change
    // there.
    std::string CustomizationByMatchCountJson;

    // Each tuning field above is listed here by name; a new one needs its own entry to be handled
    // like the rest.
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BonusGameDuration, BonusGamePickupsMinDistance, SpawnMethod,
                          Tap01SpawnChance, Tap02SpawnChance, Tap03SpawnChance, Tap04SpawnChance, Tap05SpawnChance,
                          Tap06SpawnChance, Tap07SpawnChance, ClockSpawnChance, Tap01, Tap02, Tap03, Tap04, Tap05,
                          Tap06, Tap07, BonusGameAddedTime, MaxTap01, MaxTap02, MaxTap03, MaxTap04, MaxTap05, MaxTap06,
                          MaxClockInBonusGame, RvCountPerBonusGame, AdditionalTimeForRV, TapCP01, TapCP01SpawnChance,
                          MaxTapCP01, TapCP02, TapCP02SpawnChance, MaxTapCP02, TapCP03, TapCP03SpawnChance, MaxTapCP03,
                          TapCP04, TapCP04SpawnChance, MaxTapCP04, TapCP05, TapCP05SpawnChance, MaxTapCP05,
                          CustomizationByMatchCountJson)

    std::vector<std::string> DebugTapIds() const override { return {Tap01, Tap02, Tap04, Tap05, Tap06, Tap07}; }

    /// Keeps the spacing of the prizes and the length of the round inside what the arena holds.
    void OnAfterRead();
};

} // namespace Corvel
