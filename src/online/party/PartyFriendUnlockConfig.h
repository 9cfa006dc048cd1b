#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of unlocking party mode through a friend.
struct PartyFriendUnlockConfig : SwitchedFeatureConfig {
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
