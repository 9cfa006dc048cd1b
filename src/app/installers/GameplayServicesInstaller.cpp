/*
 * Lists the factories for the match's level size, zones, bots, statistics, safe spawning and bot
 * trains. Level size and bots each have several controllers and one provider, and in both groups
 * the default and debug controllers are listed before the provider.
 */
#include "app/installers/GameplayServicesInstaller.h"

#include "gameplay/arena/levelsize/DebugLevelSizeController.h"
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"
#include "gameplay/arena/levelsize/LevelSizeProvider.h"
#include "gameplay/arena/rules/SpawnSafelyController.h"
#include "gameplay/arena/train/ImprovedBotTrainController.h"
#include "gameplay/arena/train/StealBotTrainController.h"
#include "gameplay/bots/adaptive/AdaptiveBotsController.h"
#include "gameplay/bots/controllers/BotsProvider.h"
#include "gameplay/bots/controllers/DebugBotsController.h"
#include "gameplay/bots/controllers/DefaultBotsController.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/match/GameplayStatsTracker.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/territory/zones/registry/ZoneScanner.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> GameplayServicesInstaller::GetServices() const {
    // Default and debug controllers are both listed without a condition, so the choice between
    // them is not made here. Leaving one out to switch it off would remove its service from the
    // list for every match that uses this installer.
    return {
        Create<DefaultLevelSizeController>, Create<DebugLevelSizeController>, Create<LevelSizeProvider>,
        Create<GameplayZonesManager>,       Create<GameplayZoneScanner>,      Create<DifficultyTuningBotsController>,
        Create<DefaultBotsController>,      Create<DebugBotsController>,      Create<BotsProvider>,
        Create<AdaptiveBotsController>,     Create<GameplayStatsTracker>,     Create<SpawnSafelyController>,
        Create<ImprovedBotTrainController>, Create<StealBotTrainController>,
    };
}

} // namespace Corvel
