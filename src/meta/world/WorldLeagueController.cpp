#include "meta/world/WorldLeagueController.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueConfig.h"
#include "meta/world/WorldLeagueDataModel.h"

namespace Corvel {

bool WorldLeagueController::UserEnrolled() {
    return WorldLeagueDataModel::Instance().IsRevealed() && WorldDataModel::Instance().IsInWorldCompletedMode();
}

bool WorldLeagueController::IsIntroductionDue() {
    return WorldDataModel::Instance().IsInWorldCompletedMode() && !UserEnrolled() &&
           FeatureManager::Configuration().WorldLeague.IsEnabled();
}

void WorldLeagueController::Enroll() {
    WorldLeagueDataModel::Instance().SetRevealed();
    TryActivateForWorldMode();
    ServiceController::Get<WorldEventBus>()->ArenaChanged.Raise();
}

int WorldLeagueController::CrownCount() const {
    return WorldLeagueDataModel::Instance().Crowns();
}

void WorldLeagueController::AddCrowns(int crowns) {
    WorldLeagueDataModel::Instance().SetCrowns(CrownCount() + crowns);
    OnLeaderboardsUpdated.Raise(CrownCount(), WorldRank());
}

void WorldLeagueController::TryActivateForWorldMode() const {
    // TODO(gameplay/bots): activate the WorldLeague track when enrolled and it is active, else the World track
}

} // namespace Corvel
