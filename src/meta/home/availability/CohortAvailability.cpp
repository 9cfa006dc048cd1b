/*
 * Joins two optional gates, a feature switch and then a condition: an absent gate passes, and a
 * disabled feature answers false before the condition is asked.
 */
#include "meta/home/availability/CohortAvailability.h"

#include "features/FeatureManager.h"
#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

bool CohortAvailability::IsAvailable(std::optional<std::type_index> requiredFeatureConfigType,
                                     const Ref<AvailabilityCondition>& condition) {
    if (requiredFeatureConfigType && !FeatureManager::IsFeatureEnabled(*requiredFeatureConfigType)) {
        return false;
    }
    return !condition || condition->IsAvailable();
}

} // namespace Corvel
