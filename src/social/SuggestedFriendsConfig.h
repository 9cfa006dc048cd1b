#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of suggested friends, and of the matched friend offered after games.
struct SuggestedFriendsConfig : GatedFeatureConfig {
    /// With fewer cached suggestions, the cache's lifetime is not waited for.
    int CountToSuggest = 3;
    /// Declined suggestions in a row after which the player is opted out for good.
    int DeclinesInARowToOptOut = 3;
    bool MatchedFriendEnabled = false;
    /// Offers stop once the player has this many friends.
    int MatchedFriendTargetCount = 3;
    /// Games between two offers.
    int MatchedFriendCadence = 5;
    /// Seconds since the friend list last changed.
    int MatchedFriendActivityCooldownSeconds = 7200;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, CountToSuggest, DeclinesInARowToOptOut, MatchedFriendEnabled,
                          MatchedFriendTargetCount, MatchedFriendCadence, MatchedFriendActivityCooldownSeconds)

    /// Also on while party mode is unlocked through a friend.
    bool GetIsEnabledValue() const override;
    bool IsMatchedFriendEnabled() const;
};

} // namespace Corvel
