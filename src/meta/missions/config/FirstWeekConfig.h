#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

#include <string>

namespace Corvel {

/// The remote configuration of the first week's onboarding.
struct FirstWeekConfig : SwitchedFeatureConfig {
    /// Which interface changes hold until which step: a list of {"ch": change, "exp": step}.
    JsonText Changes{
        R"([{"ch":1,"exp":1},{"ch":2,"exp":6},{"ch":3,"exp":7},{"ch":4,"exp":6},{"ch":5,"exp":8},{"ch":6,"exp":255},)"
        R"({"ch":7,"exp":8},{"ch":8,"exp":7},{"ch":9,"exp":4},{"ch":12,"exp":4},{"ch":13,"exp":3},{"ch":14,"exp":4}])"};
    /// The reward of each play-some-games mission, and the games it needs.
    FixedArray<std::string> MissionsTaps{"chest_classic", "co_70", "chest_classic"};
    FixedArray<int> MissionsGoals{2, 4, 5};
    /// The skin of the first, second... classic chest among the rewards.
    FixedArray<std::string> TapsSkins{"DONUT", "BURGER"};
    /// Seconds of break time while the first week overrides it.
    int BreaktimeOverride = 150;
    /// The panel shows the skin that a classic chest holds, rather than the chest.
    bool ShowSkinForChests = true;
    bool RuzuvReplacesCube = false;
    /// Rare-skin missions to put forward after the rewards, in order.
    FixedArray<std::string> MissionsHighlights;
    /// Above 0: the games after which the skin missions end.
    int MissionsTimeout = 0;
    int Version = 2;

    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, Changes, MissionsTaps, MissionsGoals, TapsSkins, BreaktimeOverride,
                          ShowSkinForChests, RuzuvReplacesCube, MissionsHighlights, MissionsTimeout, Version)
};

} // namespace Corvel
