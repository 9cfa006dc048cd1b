#include "app/installers/GameplayServicesInstaller.h"

#include "gameplay/arena/levelsize/DebugLevelSizeController.h"
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"
#include "gameplay/arena/levelsize/LevelSizeProvider.h"
#include "gameplay/arena/rules/SpawnSafelyController.h"
#include "gameplay/match/GameplayStatsTracker.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/territory/zones/registry/ZoneScanner.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> GameplayServicesInstaller::GetServices() const {
    return {
        Create<DefaultLevelSizeController>,
        Create<DebugLevelSizeController>,
        Create<LevelSizeProvider>,
        Create<GameplayZonesManager>,
        Create<GameplayZoneScanner>,
        // TODO(gameplay/bots): DifficultyTuningBotsController
        // TODO(gameplay/bots): DefaultBotsController
        // TODO(gameplay/bots): DebugBotsController
        // TODO(gameplay/bots): BotsProvider
        // TODO(gameplay/bots): AdaptiveBotsController
        Create<GameplayStatsTracker>,
        Create<SpawnSafelyController>,
    };
}

} // namespace Corvel
