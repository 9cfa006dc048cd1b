#pragma once

#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CollisionTypes.h"

/// Between the layers that trail colliders lie on and the owners of trails in the collision world.
namespace Corvel::TrailLayerTranslation {

TrailOwnerFilter FromMask(LayerMask mask);

inline bool Matches(TrailOwnerFilter filter, int ownerId) {
    const auto needed = ownerId == LocalPlayerOwnerId ? TrailOwnerFilter::LocalPlayer : TrailOwnerFilter::Bots;
    return filter == needed || filter == TrailOwnerFilter::All;
}

} // namespace Corvel::TrailLayerTranslation
