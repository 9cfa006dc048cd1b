/*
 * Offers the world map once the world is unlocked and, if chapters are enabled, while their mode
 * is World.
 */
#include "meta/home/availability/WorldScreenAvailabilityCondition.h"

#include "core/services/ServiceController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/WorldController.h"

namespace Corvel {

bool WorldScreenAvailabilityCondition::IsAvailable() const {
    const auto world = ServiceController::TryGet<WorldController>();
    if (!world || !world->IsUnlocked()) {
        return false;
    }
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    // Chapters enabled without a controller to ask give false, since the mode is then unknown.
    return !ChaptersController::Enabled() || (chapters && chapters->GetProgressionMode() == ProgressionMode::World);
}

} // namespace Corvel
