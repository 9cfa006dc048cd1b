#include "online/party/VovedAdezidConfig.h"

#include "features/FeatureManager.h"
#include "online/party/PartyFriendUnlockConfig.h"

namespace Corvel {

bool VovedAdezidConfig::IsFriendUnlockEnabled() const {
    return FeatureManager::Configuration().PartyFriendUnlock.IsEnabled();
}

} // namespace Corvel
