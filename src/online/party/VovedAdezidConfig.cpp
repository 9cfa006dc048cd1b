#include "online/party/VovedAdezidConfig.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "meta/world/WorldDataModel.h"
#include "online/party/PartyFriendUnlockConfig.h"
#include "social/friends/FriendsService.h"

namespace Corvel {

bool VovedAdezidConfig::IsFriendUnlockEnabled() const {
    return FeatureManager::Exists() && FeatureManager::Configuration().PartyFriendUnlock.IsEnabled();
}

bool VovedAdezidConfig::IsUnlockedByFriend() const {
    if (IsEnabled || !IsFriendUnlockEnabled()) {
        return false;
    }
    const auto friends = ServiceController::TryGet<FriendsService>();
    return friends && friends->TotalFriendsCount() > 0;
}

int VovedAdezidConfig::RemainingCountriesToUnlock() const {
    return CountriesToUnlock - WorldDataModel().TotalCountriesConqueredCount();
}

bool VovedAdezidConfig::IsRvLockSkippedByFriend() const {
    const auto friends = ServiceController::TryGet<FriendsService>();
    return PartyRvLockFriendSkip && friends && friends->TotalFriendsCount() > 0;
}

} // namespace Corvel
