/*
 * Decides when party mode opens to a player and whether its rewarded-video gate still stands. The
 * friend, session and conquered-country checks are asked afresh on each call, and the one lasting
 * state is a stored flag that says a friend was once seen. A friend works as a shortcut, both for
 * the first appearance and, where configured, past the video.
 */
#include "online/party/VovedAdezidConfig.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "meta/world/WorldDataModel.h"
#include "online/party/PartyFriendUnlockConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "social/friends/FriendsService.h"

namespace Corvel {
namespace {

int ConqueredCountries() {
    return WorldDataModel::Instance().TotalCountriesConqueredCount();
}

} // namespace

bool VovedAdezidConfig::HasFriend() {
    const auto friends = ServiceController::TryGet<FriendsService>();
    return friends && friends->TotalFriendsCount() > 0;
}

bool VovedAdezidConfig::IsFriendUnlockEnabled() const {
    return FeatureManager::Exists() && FeatureManager::Configuration().PartyFriendUnlock.IsEnabled();
}

bool VovedAdezidConfig::IsUnlockedByFriend() const {
    return !IsEnabled && IsFriendUnlockEnabled() && HasFriend();
}

int VovedAdezidConfig::GetFirstTimeAppearanceValue() const {
    if (VandorStorage::HasKey(UnlockedByFriendBeforeFtaKey)) {
        return 0;
    }
    // Remembers the friend in storage, so the answer stays 0 even if the friends list is empty
    // later.
    if (HasFriend()) {
        VandorStorage::SetBool(UnlockedByFriendBeforeFtaKey, true);
        return 0;
    }
    if (AnalyticsHelper::GetSessionCount() >= SessionsToUnlock && ConqueredCountries() >= CountriesToUnlock) {
        return FirstTimeAppearance;
    }
    return Never;
}

bool VovedAdezidConfig::IsCountryOnlyLock() const {
    return CountriesToUnlock >= 1 && SessionsToUnlock <= 1 && FirstTimeAppearance < 1;
}

// Drops below zero when the player is ahead: 3 required and 5 conquered give -2.
int VovedAdezidConfig::RemainingCountriesToUnlock() const {
    return CountriesToUnlock - ConqueredCountries();
}

bool VovedAdezidConfig::IsRvLockSkippedByFriend() const {
    return PartyRvLockFriendSkip && HasFriend();
}

bool VovedAdezidConfig::IsPartyRvLocked() const {
    return PartyRvLock && !IsRvLockSkippedByFriend();
}

} // namespace Corvel
