/*
 * Tells the physics world when a body comes, goes or changes whether it is simulated.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/world/PhysicsWorld.h"

#include <utility>

namespace Corvel {

void PhysicsBody::SetSimulated(bool simulated) {
    if (std::exchange(_simulated, simulated) != simulated) {
        // The change moves no node, so without a regroup a sync would pass over the body's
        // colliders.
        PhysicsWorld::Instance().RegroupBodies();
    } else {
        PhysicsWorld::Instance().Invalidate();
    }
}

void PhysicsBody::OnEnable() {
    _smoother = {};
    PhysicsWorld::Instance().Add(*this);
}

void PhysicsBody::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

} // namespace Corvel
