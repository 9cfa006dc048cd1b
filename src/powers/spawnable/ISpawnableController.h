#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Corvel {

/// Keeps a population of collectable power objects on the arena, shown only while the local player charges.
class ISpawnableController {
public:
    virtual void Cleanup() = 0;
    /// The first pass of a match skips the checks of the arena's boundary and zones.
    virtual Task<> UpdatePopulationAsync(bool skipBoundaryAndZoneChecks, CancellationToken token) = 0;
    virtual void UpdateVisibility(bool isVisible) = 0;

protected:
    ~ISpawnableController() = default;
};

} // namespace Corvel
