#pragma once

#include "engine/physics/ContactSource.h"
#include "engine/physics/world/PoseSmoother.h"

class b2Body;

namespace Corvel {

enum class BodyType {
    /// Moves by its velocity, and slides along what is solid.
    Dynamic,
    /// Moves by its velocity or by script, and nothing stops it.
    Kinematic
};

/// Moves its node over the x-y plane, with the colliders at and below it. There is no gravity, friction or bounce,
/// all bodies weigh the same, and physics never turns one. To teleport a body, move its node.
class PhysicsBody final : public ContactSource {
public:
    BodyType Type = BodyType::Dynamic;
    /// In units per second. A step takes away the part that runs into a wall.
    Vector2 Velocity{};
    /// Between fixed steps, shows the node part of the way from its last pose to its present one, however the step
    /// moved or turned it. Fixed-step code always sees the true pose.
    bool Interpolate = false;

    /// A body that is not simulated stands still, and its colliders are out of the world.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class SolidSolver;

    bool _simulated = true;
    /// The solver's body for it while it moves there, beside what a step reads of it.
    b2Body* _solved = nullptr;
    PoseSmoother _smoother;
};

} // namespace Corvel
