/*
 * Supplies the owned count that ClaimState multiplies into the hourly yield.
 */
#include "meta/world/WorldEconomyController.h"

#include "meta/world/WorldSimulationController.h"

namespace Corvel {

int WorldEconomyController::OwnedCountryCount() const {
    return _simulation->OwnedCountryCount();
}

} // namespace Corvel
