/*
 * Tells whether a new player begins in a match: the feature must be enabled and the game count
 * still 0, and waiting for input needs both as well.
 */
#include "meta/missions/IngameStartController.h"

#include "features/FeatureManager.h"
#include "meta/missions/config/IngameStartConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"

namespace Corvel {

bool IngameStartController::FirstGameFinished() {
    return AnalyticsHelper::GetGameCount() > 0;
}
bool IngameStartController::IsEnabled() {
    return FeatureManager::Configuration().IngameStart.IsEnabled() && !FirstGameFinished();
}
bool IngameStartController::WaitForInput() {
    return IsEnabled() && FeatureManager::Configuration().IngameStart.Config().WaitForInput;
}

} // namespace Corvel
