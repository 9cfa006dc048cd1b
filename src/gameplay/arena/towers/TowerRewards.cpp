/*
 * Credits the local player: CountUse announces the use and counts it toward missions on entry,
 * GrantXp pays on exit, and the caller checks that the user is local.
 */
#include "gameplay/arena/towers/TowerRewards.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/config/XPRoadConfig.h"

namespace Corvel::TowerRewards {

void CountUse() {
    EventBus::FireTowerUsed(GameplayController::CurrentCharacter());
    // Missions may be absent; the event above goes out regardless.
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(MissionMetrics::Towers, 1);
    }
}

void GrantXp() {
    XPEconomyHelper::AddGameplayXP(FeatureManager::Configuration().XPRoad.Config().TowerTap, 1);
}

} // namespace Corvel::TowerRewards
