#include "app/installers/GameplayServicesInstaller.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> GameplayServicesInstaller::GetServices() const {
    return {
        // TODO(gameplay/arena): DefaultLevelSizeController
        // TODO(gameplay/arena): DebugLevelSizeController
        // TODO(gameplay/arena): LevelSizeProvider
        // TODO(gameplay/territory): GameplayZonesManager
        // TODO(gameplay/territory): GameplayZoneScanner
        // TODO(gameplay/bots): DifficultyTuningBotsController
        // TODO(gameplay/bots): DefaultBotsController
        // TODO(gameplay/bots): DebugBotsController
        // TODO(gameplay/bots): BotsProvider
        // TODO(gameplay/bots): AdaptiveBotsController
        // TODO(gameplay/match): GameplayStatsTracker
        // TODO(gameplay/arena): SpawnSafelyController
    };
}

} // namespace Corvel
