#include "online/party/GameModeUtils.h"

#include "features/FeatureManager.h"
#include "online/party/PaintBrawlModeConfig.h"
#include "online/party/TeamBattleModeConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel {

const GameModeConfig& GameModeUtils::GetConfig(MultiplayerGameMode mode) {
    switch (mode) {
    case MultiplayerGameMode::PaintBrawl:
        return FeatureManager::Configuration().PaintBrawlMode.Config();
    case MultiplayerGameMode::TeamBattle:
        return FeatureManager::Configuration().MultiplayerTeamBattleMode.Config();
    }
    throw std::invalid_argument(fmt::format("Unknown MultiplayerGameMode {}", static_cast<int>(mode)));
}

} // namespace Corvel
