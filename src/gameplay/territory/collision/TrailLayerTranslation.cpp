/*
 * Reads two layer bits, one for the local player's trail and one for bots' trails, into a filter;
 * with neither set, no owner matches.
 */
#include "gameplay/territory/collision/TrailLayerTranslation.h"

#include "gameplay/GameLayers.h"

namespace Corvel::TrailLayerTranslation {

TrailOwnerFilter FromMask(LayerMask mask) {
    const bool hasBots = mask & LayerBit(GameLayers::AstarObstacle);
    if (mask & LayerBit(GameLayers::PlayerTrail)) {
        return hasBots ? TrailOwnerFilter::All : TrailOwnerFilter::LocalPlayer;
    }
    return hasBots ? TrailOwnerFilter::Bots : TrailOwnerFilter::None;
}

} // namespace Corvel::TrailLayerTranslation
