/*
 * Computes the two switches for suggested and matched friends: each is its own stored flag or a
 * friend's unlock, so the unlock overrides a flag that is off.
 */
#include "social/SuggestedFriendsConfig.h"

#include "features/FeatureManager.h"
#include "online/party/VovedAdezidConfig.h"

namespace Corvel {
namespace {

bool IsPartyUnlockedByFriend() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().IsUnlockedByFriend();
}

} // namespace

bool SuggestedFriendsConfig::GetIsEnabledValue() const {
    return IsEnabled || IsPartyUnlockedByFriend();
}

bool SuggestedFriendsConfig::IsMatchedFriendEnabled() const {
    return MatchedFriendEnabled || IsPartyUnlockedByFriend();
}

} // namespace Corvel
