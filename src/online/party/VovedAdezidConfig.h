#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode.
// TODO(online/party): the other fields and their defaults
struct VovedAdezidConfig : GatedFeatureConfig {
    /// An invitation link adds its sender as a friend; without it, links carry no token.
    bool AutoAddFriendFromLink = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, AutoAddFriendFromLink)

    bool CanUseFriends() const { return IsEnabled || IsFriendUnlockEnabled(); }
    /// Party mode's own switch, or unlocked by a friend.
    bool GetIsEnabledValue() const override { return IsEnabled || IsUnlockedByFriend(); }
    bool IsFriendUnlockEnabled() const;
    /// Its own switch is off, the friend unlock is on, and the player has a friend.
    bool IsUnlockedByFriend() const;
};

} // namespace Corvel
