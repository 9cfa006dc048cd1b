/*
 * Answers the availability conditions of the chapter by asking ChaptersController afresh on each
 * call, with no state kept here.
 */
#include "meta/chapters/ChaptersAvailabilityConditions.h"

#include "features/Feature.h"
#include "meta/chapters/ChaptersController.h"

namespace Corvel {

bool ChaptersActiveAvailabilityCondition::IsAvailable() const {
    return ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

bool ChaptersAvailabilityCondition::IsAvailable() const {
    return ChaptersController::GetFeature().IsEnabled() && ChaptersController::Unlocked();
}

bool ChaptersPreStadiumAvailabilityCondition::IsAvailable() const {
    // Enabled comes first, so the service is looked up only when the chapters are switched on.
    return ChaptersController::Enabled() && !ServiceController::Get<ChaptersController>()->StadiumReached();
}

bool ChaptersStadiumAvailabilityCondition::IsAvailable() const {
    return ChaptersController::Enabled() && ServiceController::Get<ChaptersController>()->StadiumReached();
}

} // namespace Corvel
