#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2CircleShape;
class b2Fixture;
class b2EdgeShape;
class b2World;

namespace Corvel {

/// Moves the dynamic bodies against what is solid, with Box2D. Circles are given to it as circles and all other shapes
/// as their edges, so a dynamic body needs a circle to be stopped by anything but other circles.
class SolidSolver {
public:
    using Filter = std::function<bool(const ColliderEntry&, const ColliderEntry&)>;

    struct Motion {
        Vector2 Position;
        Vector2 Velocity;
    };

    /// `canTouch` is asked in each step of the pairs that touch; `mayEverTouch` when two first come near, and must stay
    /// false for as long as both keep their layers.
    SolidSolver(Filter canTouch, Filter mayEverTouch);
    ~SolidSolver();

    void SetMotion(const PhysicsBody& body, Motion motion);
    Motion GetMotion(const PhysicsBody& body) const;
    /// Takes its colliders along.
    void Remove(const PhysicsBody& body);

    /// Adds or updates a solid collider: as part of its body if that has a motion here, else as a wall.
    void Place(const ColliderEntry& entry);
    void Remove(const ColliderEntry& entry);
    /// Pairs that `mayEverTouch` turned away may meet now: every solid starts again at its next placing.
    void Refilter();

    void Step(float seconds);

private:
    class ContactRules;

    struct Solid {
        b2Body* Anchor = nullptr;
        bool IsWall = false;
        std::uint64_t FormRevision = 0;
        /// The layer that its fixtures were made on; none before.
        int Layer = -1;
        std::vector<b2Fixture*> Fixtures;
        /// The shape of its one fixture where that is a circle, which a body's own circle has fitted in each step.
        b2CircleShape* Circle = nullptr;

        void ClearFixtures();
        /// Takes its fixtures, and its own body if it is a wall, out of the world.
        void Release(b2World& world);
    };

    b2Body* Find(const PhysicsBody* body) const;
    /// Fits a wall's edges to its new form in place; false where it must be built again.
    bool Reshape(Solid& solid, const ColliderEntry& entry);
    void Rebuild(Solid& solid, const ColliderEntry& entry);

    std::unique_ptr<ContactRules> _rules;
    std::unique_ptr<b2World> _world;
    std::unordered_map<const PhysicsBody*, b2Body*> _bodies;
    std::unordered_map<std::uint64_t, Solid> _solids;
    /// The edges being fitted, kept so that a wall that turns in every step allocates none.
    std::vector<b2EdgeShape> _edges;
};

} // namespace Corvel
