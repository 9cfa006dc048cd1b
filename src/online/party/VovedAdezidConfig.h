#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode: when it unlocks, its rewarded-video gate, the friends' shortcuts and its
/// own-trail rule.
struct VovedAdezidConfig : GatedFeatureConfig {
    static constexpr const char* UnlockedByFriendBeforeFtaKey = "PartyModeUnlockedByFriendBeforeFta";
    static constexpr int Never = 2147483647;

    int SessionsToUnlock = 1;
    int CountriesToUnlock = 0;
    /// The party lobby first asks for a rewarded video.
    bool PartyRvLock = true;
    /// Having a friend skips that video.
    bool PartyRvLockFriendSkip = false;
    bool DirectFriendJoin = false;
    /// An invitation link adds its sender as a friend; without it, links carry no token.
    bool AutoAddFriendFromLink = false;
    /// Crossing one's own trail does not kill in party matches.
    bool AllowOwnTrailHit = true;
    /// The level at which the lobby opens by itself, once; below 1 never.
    int AutoOpenPartyScreenGameCount = -1;
    int OfflineInviteCooldownSeconds = 3600;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, SessionsToUnlock, CountriesToUnlock, PartyRvLock, PartyRvLockFriendSkip,
                          DirectFriendJoin, AutoAddFriendFromLink, AllowOwnTrailHit, AutoOpenPartyScreenGameCount,
                          OfflineInviteCooldownSeconds)

    bool CanUseFriends() const { return IsEnabled || IsFriendUnlockEnabled(); }
    /// Party mode's own switch, or unlocked by a friend.
    bool GetIsEnabledValue() const override { return IsEnabled || IsUnlockedByFriend(); }
    /// 0 once a friend unlocked it; else the configured level when the sessions and countries are enough; else never.
    int GetFirstTimeAppearanceValue() const override;
    bool IsFriendUnlockEnabled() const;
    /// Its own switch is off, the friend unlock is on, and the player has a friend.
    bool IsUnlockedByFriend() const;
    /// Countries are the only condition that the player is shown.
    bool IsCountryOnlyLock() const;
    int RemainingCountriesToUnlock() const;
    bool IsRvLockSkippedByFriend() const;
    bool IsPartyRvLocked() const;

private:
    static bool HasFriend();
};

} // namespace Corvel
