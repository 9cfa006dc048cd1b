/*
 * Lists one factory, which creates the tracker of bot statistics when it is called.
 */
#include "app/installers/DebugGameplayTrackersInstaller.h"

#include "gameplay/bots/debug/BotStatsTracker.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> DebugGameplayTrackersInstaller::GetServices() const {
    return {
        Create<BotStatsTracker>,
    };
}

} // namespace Corvel
