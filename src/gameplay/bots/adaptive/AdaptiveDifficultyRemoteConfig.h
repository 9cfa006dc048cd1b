#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

namespace Corvel {

/// The remote configuration of bots that adapt to the player's results. A document replaces the shipped settings.
struct AdaptiveDifficultyRemoteConfig : GatedFeatureConfig {
    JsonText DefaultModeJson;
    bool IsTeamBattleEnabled = false;
    JsonText TeamBattleModeJson;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, DefaultModeJson, IsTeamBattleEnabled, TeamBattleModeJson)
};

} // namespace Corvel
