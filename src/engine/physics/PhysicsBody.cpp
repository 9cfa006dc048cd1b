#include "engine/physics/PhysicsBody.h"

#include "engine/physics/world/PhysicsWorld.h"

namespace Corvel {

void PhysicsBody::SetSimulated(bool simulated) {
    _simulated = simulated;
    PhysicsWorld::Instance().Invalidate();
}

void PhysicsBody::OnEnable() {
    _smoother = {};
    PhysicsWorld::Instance().Add(*this);
}

void PhysicsBody::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

} // namespace Corvel
