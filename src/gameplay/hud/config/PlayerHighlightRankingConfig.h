#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the highlight of the player's rank.
struct PlayerHighlightRankingConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
