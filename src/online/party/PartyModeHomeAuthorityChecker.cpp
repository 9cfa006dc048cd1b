/*
 * Decides whether the home screen should open the party lobby unasked, and returns true once it
 * has requested that. Opening the lobby also marks the party indicator as seen, which is what
 * keeps it from happening again.
 */
#include "online/party/PartyModeHomeAuthorityChecker.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/session/NakamaService.h"

namespace Corvel {

bool PartyModeHomeAuthorityChecker::CheckAndShow() {
    const auto nakama = ServiceController::TryGet<NakamaService>();
    const auto party = ServiceController::TryGet<PartyModeService>();
    if (!nakama || !nakama->IsReady() || !party || !FeatureManager::Exists()) {
        return false;
    }
    const auto& feature = FeatureManager::Configuration().VovedAdezid;
    const int autoOpenLevel = feature.Config().AutoOpenPartyScreenGameCount;
    // A threshold below 1 turns the automatic opening off. With a threshold of 5, level 4 is
    // refused and level 5 passes.
    if (!feature.IsEnabled() || autoOpenLevel < 1 || FeatureManager::CurrentLevel() < autoOpenLevel ||
        VandorStorage::HasKey(PartyModeService::PartyIndicatorSeenKey)) {
        return false;
    }
    MultiplayerTrackingHelper::TrackPartyScreenAutoOpened();
    party->OpenLobby(false);
    return true;
}

} // namespace Corvel
