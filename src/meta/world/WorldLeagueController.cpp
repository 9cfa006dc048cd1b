#include "meta/world/WorldLeagueController.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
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
    DifficultyTuningBotsController::PrepareForContextSwap();
    ServiceController::Get<WorldEventBus>()->ArenaChanged.Raise();
    DifficultyTuningBotsController::OnCountryLevelResolved();
}

int WorldLeagueController::CrownCount() const {
    return WorldLeagueDataModel::Instance().Crowns();
}

void WorldLeagueController::AddCrowns(int crowns) {
    WorldLeagueDataModel::Instance().SetCrowns(CrownCount() + crowns);
    if (const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>()) {
        tuning->NotifyLevelCompleted(DtsProgressionTrack::WorldLeague);
    }
    OnLeaderboardsUpdated.Raise(CrownCount(), WorldRank());
}

void WorldLeagueController::TryActivateForWorldMode() const {
    using enum DtsProgressionTrack;
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    if (!tuning) {
        return;
    }
    if (UserEnrolled() && !tuning->FindTrack(WorldLeague)) {
        const auto& feature = FeatureManager::Configuration().WorldLeague;
        tuning->RegisterTrack({.Track = WorldLeague,
                               .IsFeatureFlagEnabled = feature.IsEnabled(),
                               .LevelSource = [] { return WorldLeagueDataModel::Instance().Crowns() + 1; },
                               .ConfigJson = feature.Config().ConfigJson.Text,
                               .GameplayMechanicsJson = feature.Config().GameplayMechanicsJson.Text,
                               .RegenerateShapePerAttempt = false});
    }
    const DtsProgressionTrack track = UserEnrolled() && tuning->IsTrackContextActive(WorldLeague) ? WorldLeague : World;
    if (tuning->IsTrackContextActive(track)) {
        tuning->SetActiveTrack(track);
    }
}

} // namespace Corvel
