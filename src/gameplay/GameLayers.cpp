/*
 * Only ever switches layer collisions off, so a pair is left alone only if no call here excludes
 * it.
 */
#include "gameplay/GameLayers.h"

#include "engine/physics/Physics.h"

namespace Corvel::GameLayers {
namespace {

void MeetOnly(int layer, LayerMask others) {
    for (int other = 0; other < std::numeric_limits<LayerMask>::digits; ++other) {
        if ((others & LayerBit(other)) == 0) {
            Physics::IgnoreLayerCollision(layer, other);
        }
    }
}

} // namespace

void ApplyCollisionMatrix() {
    MeetOnly(PlayerWall, LayerBit(Playground));
    MeetOnly(PlayerKill, TrailsMask);
    // This mask keeps PlayerKill (13), yet that pair is already off: the call above ignored layer
    // 10.
    MeetOnly(PlayerHead, ~(TrailsMask | LayerBit(Zone) | LayerBit(Playground) | LayerBit(ShieldedAreaRim)));
    MeetOnly(ShieldedAreaPlayerCollider, LayerBit(ShieldedAreaRim));
}

} // namespace Corvel::GameLayers
