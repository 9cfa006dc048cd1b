#include "app/installers/SceneMainServicesInstaller.h"

#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/debug/PlayerSpeedDebugger.h"
#include "gameplay/match/gating/PathfindingDebugger.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/world/InstantWinController.h"
#include "meta/world/WorldFlowController.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> SceneMainServicesInstaller::GetServices() const {
    return {
        // TODO(gameplay/bots): DifficultyTuningLevelSizeController
        // TODO(gameplay/bots): DifficultyTuningDebugger
        // TODO(meta/events): EventsDebugController
        // TODO(meta/events): EventStartDataProvider
        // TODO(meta/events): EventsController
        Create<InstantWinController>, Create<LevelEndController>, Create<WorldFlowController>,
        // TODO(meta/missions): MissionsV2Manager
        // TODO(meta/missions): MissionProgressController
        Create<ChestsController>, Create<PowersChestController>, Create<PlayerDebugger>, Create<PlayerSpeedDebugger>,
        Create<PathfindingDebugger>, Create<TutorialBotsManager>, Create<GameplayDebugController>,
        // TODO(gameplay/bots): AdaptiveBotsManager
        // TODO(online/party): PartyModeDebugger
        // TODO(social): NakamaDebugger
        // TODO(gameplay/bots): BotsDebugger
    };
}

} // namespace Corvel
