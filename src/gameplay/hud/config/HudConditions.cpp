/*
 * Decides which alternative looks of the match screen apply, reading the feature configuration
 * anew on each call and, for some looks, the current match or progression mode. The refined-screen
 * conditions share one helper, and the chapter condition narrows the plain counter one. No answer
 * is cached here.
 */
#include "gameplay/hud/config/HudConditions.h"

#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayUIImprovementsConfig.h"
#include "gameplay/hud/config/LightGameplayUIConfig.h"
#include "gameplay/hud/config/PlayerHighlightRankingConfig.h"
#include "gameplay/match/GameManager.h"
#include "meta/chapters/ChaptersController.h"

namespace Corvel {

namespace {

// The option counts only while its feature is enabled: one left at true in a disabled feature
// still gives false.
bool IsImproved(bool GameplayUIImprovementsConfig::* option) {
    const auto& feature = FeatureManager::Configuration().GameplayUIImprovements;
    return feature.IsEnabled() && feature.Config().*option;
}

} // namespace

bool HudFeatures::IsRankingActive() {
    return FeatureManager::Configuration().GameplayRanking.IsEnabled() && GameManager::IsInDefaultMode();
}

bool HudFeatures::UsesWideLightBar() {
    const auto& light = FeatureManager::Configuration().LightGameplayUI;
    return light.IsEnabled() && light.Config().UseWideLevelProgressBar;
}

bool GameplayUIImprovementsHudAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewKillAndCoinHud);
}

bool GameplayUIImprovementsChaptersHudAvailabilityCondition::IsAvailable() const {
    // The qualified call runs the base check; an unqualified one would call this override again
    // without end.
    return GameplayUIImprovementsHudAvailabilityCondition::IsAvailable() &&
           ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

bool GameplayUIImprovementsKillAnnouncementAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewKillAnnouncement);
}

bool GameplayUIImprovementsMilestoneBarAvailabilityCondition::IsAvailable() const {
    return IsImproved(&GameplayUIImprovementsConfig::UseNewMilestoneBar);
}

bool PlayerHighlightRankingCohortCondition::IsAvailable() const {
    const auto& feature = FeatureManager::Configuration().PlayerHighlightRanking;
    // Conditions built with true and with false never hold together, and with the feature off
    // neither holds.
    return feature.IsEnabled() && feature.Config().UseSportyStyle == _sporty && GameManager::IsInDefaultMode();
}

} // namespace Corvel
