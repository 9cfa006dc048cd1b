#include "gameplay/hud/config/HudConditions.h"

#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayUIImprovementsConfig.h"
#include "gameplay/hud/config/LightGameplayUIConfig.h"
#include "gameplay/hud/config/PlayerHighlightRankingConfig.h"
#include "gameplay/match/GameManager.h"
#include "meta/chapters/ChaptersController.h"

namespace Corvel {

namespace {

bool IsImproved(bool GameplayUIImprovementsConfig::* option) {
    const auto& feature = FeatureManager::Configuration().GameplayUIImprovements;
    return feature.IsEnabled() && feature.Config().*option;
}

} // namespace

bool HudFeatures::IsDefaultGameMode() {
    const auto game = ServiceController::TryGet<GameManager>();
    return game && game->CurrentGameMode() == GameMode::Default;
}

bool HudFeatures::IsChapterMode() {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    return chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter;
}

bool HudFeatures::IsRankingActive() {
    return FeatureManager::Configuration().GameplayRanking.IsEnabled() && IsDefaultGameMode();
}

bool HudFeatures::UsesWideLightBar() {
    const auto& light = FeatureManager::Configuration().LightGameplayUI;
    return light.IsEnabled() && light.Config().UseWideLevelProgressBar;
}

bool GameplayUIImprovementsHudAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewKillAndCoinHud);
}

bool GameplayUIImprovementsChaptersHudAvailabilityCondition::IsAvailable() const {
    return GameplayUIImprovementsHudAvailabilityCondition::IsAvailable() && HudFeatures::IsChapterMode();
}

bool GameplayUIImprovementsKillAnnouncementAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewKillAnnouncement);
}

bool GameplayUIImprovementsMilestoneBarAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewMilestoneBar);
}

bool PlayerHighlightRankingCohortCondition::IsAvailable() const {
    const auto& feature = FeatureManager::Configuration().PlayerHighlightRanking;
    return feature.IsEnabled() && feature.Config().UseSportyStyle == _sporty && HudFeatures::IsDefaultGameMode();
}

} // namespace Corvel
