#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of suggested friends.
struct SuggestedFriendsConfig : GatedFeatureConfig {
    // TODO(social/friends): the fields and their defaults
};

} // namespace Corvel
