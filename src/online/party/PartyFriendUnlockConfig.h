#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of unlocking party mode through a friend: having one is enough.
struct PartyFriendUnlockConfig : SwitchedFeatureConfig {};

} // namespace Corvel
