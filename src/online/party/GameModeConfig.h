#pragma once

#include "features/FeatureConfig.h"
#include "online/party/MultiplayerGameMode.h"

namespace Corvel {

/// What the configurations of the online modes share.
struct GameModeConfig : GatedFeatureConfig {
    // TODO(online/party): the other fields and their defaults
    /// Party trophies for the first and the last place of a match.
    int TrophiesFirst = 9;
    int TrophiesLast = 3;
    /// The lobby lists the enabled modes from the lowest priority up.
    int Priority = 0;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, TrophiesFirst, TrophiesLast, Priority)

    /// Which mode this configures; set by each mode's configuration.
    MultiplayerGameMode GameMode = MultiplayerGameMode::PaintBrawl;
};

} // namespace Corvel
