#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of suggested friends.
struct SuggestedFriendsConfig : GatedFeatureConfig {
    // TODO(social): the fields and their defaults
};

} // namespace Corvel
