#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the weekly team battle.
struct TeamBattleConfig : GatedFeatureConfig {
    // TODO(meta/events/teambattle): the fields and their defaults
};

} // namespace Corvel
