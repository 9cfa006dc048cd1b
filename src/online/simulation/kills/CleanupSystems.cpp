/*
 * Clears away entities marked Destroyed. The grid systems find trails and zones by their
 * components, so they have to run before DestroyEntitySystem destroys the entities that hold them.
 */
#include "online/simulation/kills/CleanupSystems.h"

#include "online/simulation/Frame.h"

namespace Corvel::Simulation {

void TrailCleanupSystem::Update(Frame& frame) {
    for (const Entity trail : frame.Filter<Trail, Destroyed>()) {
        frame.TrailsGrid().TryRemovePath(trail);
    }
}

void ZoneCleanupSystem::Update(Frame& frame) {
    for (const Entity zone : frame.Filter<Zone, Destroyed>()) {
        frame.EditZonesGrid().TryRemovePath(zone);
    }
}

void DestroyEntitySystem::Update(Frame& frame) {
    for (const Entity entity : frame.Filter<Destroyed>()) {
        frame.Destroy(entity);
    }
}

} // namespace Corvel::Simulation
