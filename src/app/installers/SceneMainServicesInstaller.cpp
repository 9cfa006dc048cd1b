/*
 * Supplies the list of factories that BuildMain installs into its ServiceHost. GetServices only
 * names the factories, and whoever receives the list calls them. BuildMain installs the list right
 * after it has assigned BotProfileProvider and DifficultyTuningSystemController, and before it
 * adds GameManager, HomeController and the rest of the scene, so a service made here can count on
 * those two alone as already handed to the host.
 */
#include "app/installers/SceneMainServicesInstaller.h"

#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"
#include "gameplay/bots/debug/BotsDebugger.h"
#include "gameplay/bots/debug/DifficultyTuningDebugger.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelSizeController.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/debug/PlayerSpeedDebugger.h"
#include "gameplay/match/gating/PathfindingDebugger.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/events/EventStartDataProvider.h"
#include "meta/events/EventsController.h"
#include "meta/events/EventsDebugController.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "meta/world/InstantWinController.h"
#include "meta/world/WorldFlowController.h"
#include "online/party/PartyModeDebugger.h"
#include "online/party/replays/LockstepReplayService.h"
#include "online/party/replays/LockstepSnapshotService.h"
#include "qa/capture/UserAcquisitionController.h"
#include "social/session/NakamaDebugger.h"

namespace Corvel {

// The vector is returned by value, so each call builds a new list and a caller may change its copy
// without touching the next one. A new service needs its header above and one entry here.
std::vector<ServicesInstaller::Factory> SceneMainServicesInstaller::GetServices() const {
    // Create is named without parentheses, so building this list makes no service. The entries
    // keep the order written here, with the debuggers among the other services and not grouped at
    // the end.
    return {
        Create<DifficultyTuningLevelSizeController>,
        Create<DifficultyTuningDebugger>,
        Create<EventsDebugController>,
        Create<EventStartDataProvider>,
        Create<EventsController>,
        Create<InstantWinController>,
        Create<LevelEndController>,
        Create<WorldFlowController>,
        Create<MissionsV2IconsHolder>,
        Create<MissionsV2Manager>,
        Create<MissionProgressController>,
        Create<WeeklyMissionsController>,
        Create<ChestsController>,
        Create<ChaptersController>,
        Create<XPRoadController>,
        Create<PowersChestController>,
        Create<PlayerDebugger>,
        Create<PlayerSpeedDebugger>,
        Create<UserAcquisitionController>,
        Create<PathfindingDebugger>,
        Create<TutorialBotsManager>,
        Create<GameplayDebugController>,
        Create<AdaptiveBotsManager>,
        Create<PartyModeDebugger>,
        Create<LockstepReplayService>,
        Create<LockstepSnapshotService>,
        Create<NakamaDebugger>,
        Create<BotsDebugger>,
    };
}

} // namespace Corvel
