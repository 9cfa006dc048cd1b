#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode.
struct VovedAdezidConfig : GatedFeatureConfig {
    // TODO(online/party): the fields and their defaults
    bool CanUseFriends() const { return IsEnabled; }
    /// Party mode's own switch, or unlocked by a friend.
    bool GetIsEnabledValue() const override { return IsEnabled || IsUnlockedByFriend(); }
    bool IsFriendUnlockEnabled() const;
    // TODO(online/party): the friend-unlock rule, which needs the friends list; off until then
    bool IsUnlockedByFriend() const { return false; }
};

} // namespace Corvel
