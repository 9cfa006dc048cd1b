#include "app/installers/DebugGameplayTrackersInstaller.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> DebugGameplayTrackersInstaller::GetServices() const {
    return {
        // TODO(gameplay/bots): BotStatsTracker
    };
}

} // namespace Corvel
