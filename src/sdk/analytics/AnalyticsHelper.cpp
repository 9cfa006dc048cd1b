/*
 * Reads and adjusts the session count and reads the length of the current match, for callers that
 * should not depend on the services behind them.
 */
#include "sdk/analytics/AnalyticsHelper.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/GameplayController.h"
#include "sdk/tracking/AnalyticsSessionManager.h"

namespace Corvel {

// Reads the session manager's current info, whereas the two methods below change the stored count.
int AnalyticsHelper::GetSessionCount() {
    return Sdk::AnalyticsSessionManager::Instance().GetSessionInfo().count;
}

void AnalyticsHelper::IncreaseSessionCount() {
    Sdk::AnalyticsSessionManager::AddToStoredSessionCount(1);
}

void AnalyticsHelper::DecreaseSessionCount() {
    Sdk::AnalyticsSessionManager::AddToStoredSessionCount(-1);
}

float AnalyticsHelper::GetMatchDurationInSeconds() {
    const auto match = ServiceController::TryGet<GameplayController>();
    return match ? match->MatchDurationInSeconds() : 0.f;
}

} // namespace Corvel
