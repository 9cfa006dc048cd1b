/*
 * Picks a bar design from the feature switches and hands out the matching view. View makes the
 * choice afresh on each call, builds a bar when its design first comes up and keeps it in the map.
 * The bar handed out before is remembered, so that it can be hidden when the design changes.
 */
#include "ui/progress/LevelProgressController.h"

#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayRankingConfig.h"
#include "gameplay/hud/config/GameplayUIImprovementsConfig.h"
#include "gameplay/hud/config/LightGameplayUIConfig.h"

namespace Corvel {

LevelProgressDesign LevelProgressController::ChooseDesign() {
    using enum LevelProgressDesign;
    const FeatureConfiguration& features = FeatureManager::Configuration();
    // With milestones off, no other switch is looked at. After this the first match wins, so
    // Improved beats Light when both are on.
    if (!features.GameplayMilestones.Record().GetIsEnabledValue()) {
        return Plain;
    }
    if (features.GameplayUIImprovements.IsEnabled() && features.GameplayUIImprovements.Config().UseNewMilestoneBar) {
        return Improved;
    }
    if (features.LightGameplayUI.IsEnabled()) {
        return features.LightGameplayUI.Config().UseWideLevelProgressBar ? LightWide : Light;
    }
    if (features.GameplayReskin.IsEnabled()) {
        return Reskin;
    }
    return features.GameplayRanking.IsEnabled() && features.GameplayRanking.Config().TransparentUI ? Ranking
                                                                                                   : Milestones;
}

ILevelProgressView& LevelProgressController::View() {
    const LevelProgressDesign design = ChooseDesign();
    Handle<ILevelProgressView>& chosen = _bars[design];
    if (!chosen) {
        chosen = BuildBar(design, Owner());
    }
    // On the first call there is no earlier bar, and with an unchanged design the handles are
    // equal, so nothing is hidden.
    if (_cachedView && _cachedView != chosen) {
        _cachedView->Hide(/*instantly=*/true);
    }
    _cachedView = chosen;
    return *chosen;
}

} // namespace Corvel
