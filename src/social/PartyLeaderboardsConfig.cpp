/*
 * Computes the effective switches of the leaderboard and its milestones, and reads the reward tap
 * ids out of their JSON text. A friend's unlock can turn either switch on but never off.
 */
#include "social/PartyLeaderboardsConfig.h"

#include "engine/data/Json.h"
#include "features/FeatureManager.h"
#include "online/party/VovedAdezidConfig.h"

namespace Corvel {
namespace {

bool UnlockedByFriend() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().IsUnlockedByFriend();
}

} // namespace

bool PartyLeaderboardsConfig::GetIsEnabledValue() const {
    return IsEnabled || UnlockedByFriend();
}

bool PartyLeaderboardsConfig::AreMilestonesEnabled() const {
    return MilestonesEnabled || UnlockedByFriend();
}

// Keeps order and duplicates, so the default text gives four ids with co_22 twice. Malformed or
// non-array text gives none.
std::vector<std::string> PartyLeaderboardsConfig::DebugTapIds() const {
    std::vector<std::string> ids;
    if (MilestoneRewardTapIds.empty()) {
        return ids;
    }
    const auto parsed = Json::TryParse(MilestoneRewardTapIds);
    if (!parsed || !parsed->IsArray()) {
        return ids;
    }
    for (const Json& item : parsed->Items()) {
        if (item.IsString()) {
            ids.push_back(item.AsString());
        }
    }
    return ids;
}

} // namespace Corvel
