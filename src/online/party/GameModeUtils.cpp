/*
 * Finds the configuration of an online mode and decides which modes to offer. GetDefaultGameMode
 * builds on the list from FillEnabledModesByPriority, whose pointers refer to FeatureManager's
 * configurations and not to copies.
 */
#include "online/party/GameModeUtils.h"

#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "online/party/PaintBrawlModeConfig.h"
#include "online/party/TeamBattleModeConfig.h"
#include "online/party/VovedAdezidConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Corvel {

GameModeConfig& GameModeUtils::GetConfig(MultiplayerGameMode mode) {
    switch (mode) {
    case MultiplayerGameMode::PaintBrawl:
        return FeatureManager::Configuration().PaintBrawlMode.Config();
    case MultiplayerGameMode::TeamBattle:
        return FeatureManager::Configuration().MultiplayerTeamBattleMode.Config();
    }
    // Reached by a value outside the enumeration, such as one cast from an integer.
    throw std::invalid_argument(fmt::format("Unknown MultiplayerGameMode {}", static_cast<int>(mode)));
}

void GameModeUtils::FillEnabledModesByPriority(std::vector<const GameModeConfig*>& result) {
    result.clear();
    if (!FeatureManager::Exists()) {
        return;
    }
    const bool unlockedByFriend = FeatureManager::Configuration().VovedAdezid.Config().IsUnlockedByFriend();
    for (const MultiplayerGameMode mode : {MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle}) {
        const GameModeConfig& config = GetConfig(mode);
        // A friend's unlock replaces the enabled flag but not the level: a disabled mode that
        // appears at level 5 stays hidden at level 4.
        if ((config.GetIsEnabledValue() || unlockedByFriend) &&
            FeatureManager::CurrentLevel() >= config.GetFirstTimeAppearanceValue()) {
            result.push_back(&config);
        }
    }
    // Stable, so modes of equal priority keep the order of the loop above.
    std::ranges::stable_sort(result, {}, &GameModeConfig::Priority);
}

MultiplayerGameMode GameModeUtils::GetDefaultGameMode() {
    std::vector<const GameModeConfig*> enabled;
    FillEnabledModesByPriority(enabled);
    constexpr std::string_view LastModeKey = "mp_last_mode";
    if (VandorStorage::HasKey(LastModeKey)) {
        const auto last = static_cast<MultiplayerGameMode>(VandorStorage::GetInt(LastModeKey));
        // The stored number may be outdated or unknown; it counts only if it matches an enabled
        // mode.
        if (std::ranges::any_of(enabled, [last](const GameModeConfig* config) { return config->GameMode == last; })) {
            return last;
        }
    }
    return enabled.empty() ? MultiplayerGameMode::PaintBrawl : enabled.front()->GameMode;
}

} // namespace Corvel
