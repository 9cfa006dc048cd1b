#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode.
// TODO(online/party): the other fields and their defaults
struct VovedAdezidConfig : GatedFeatureConfig {
    /// An invitation link adds its sender as a friend; without it, links carry no token.
    bool AutoAddFriendFromLink = false;
    /// Analytics sessions and conquered countries before party mode unlocks.
    int SessionsToUnlock = 1;
    int CountriesToUnlock = 0;
    /// The lobby first asks for a rewarded video; with the skip, having a friend is enough.
    bool PartyRvLock = true;
    bool PartyRvLockFriendSkip = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, AutoAddFriendFromLink, SessionsToUnlock, CountriesToUnlock, PartyRvLock,
                          PartyRvLockFriendSkip)

    bool CanUseFriends() const { return IsEnabled || IsFriendUnlockEnabled(); }
    /// Party mode's own switch, or unlocked by a friend.
    bool GetIsEnabledValue() const override { return IsEnabled || IsUnlockedByFriend(); }
    bool IsFriendUnlockEnabled() const;
    /// Its own switch is off, the friend unlock is on, and the player has a friend.
    bool IsUnlockedByFriend() const;

    /// The only condition that the player is shown is the number of countries.
    bool IsCountryOnlyLock() const { return CountriesToUnlock >= 1 && SessionsToUnlock <= 1 && FirstTimeAppearance < 1; }
    int RemainingCountriesToUnlock() const;
    bool IsRvLockSkippedByFriend() const;
    bool IsPartyRvLocked() const { return PartyRvLock && !IsRvLockSkippedByFriend(); }
};

} // namespace Corvel
