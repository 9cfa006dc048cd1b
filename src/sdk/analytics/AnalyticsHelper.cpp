#include "sdk/analytics/AnalyticsHelper.h"

#include "sdk/tracking/AnalyticsSessionManager.h"

namespace Corvel {

int AnalyticsHelper::GetSessionCount() {
    return Sdk::AnalyticsSessionManager::Instance().GetSessionInfo().count;
}

void AnalyticsHelper::IncreaseSessionCount() {
    Sdk::AnalyticsSessionManager::AddToStoredSessionCount(1);
}

void AnalyticsHelper::DecreaseSessionCount() {
    Sdk::AnalyticsSessionManager::AddToStoredSessionCount(-1);
}

} // namespace Corvel
