#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode.
struct VovedAdezidConfig : GatedFeatureConfig {
    // TODO(online/party): the fields and their defaults, and the friend-unlock rule
    bool CanUseFriends() const { return IsEnabled; }
};

} // namespace Corvel
