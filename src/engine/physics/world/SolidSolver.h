#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <functional>
#include <memory>
#include <vector>

class b2Body;
class b2CircleShape;
class b2Fixture;
class b2EdgeShape;
class b2World;

namespace Corvel {

/// Moves the dynamic bodies against what is solid, with Box2D. Circles are given to it as circles and all other shapes
/// as their edges, so a dynamic body needs a circle to be stopped by anything but other circles.
///
/// A body keeps its Box2D body, and an entry the slot of its solid, so that a step looks nothing up.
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

    void SetMotion(PhysicsBody& body, Motion motion);
    /// Of a body that has one.
    Motion GetMotion(const PhysicsBody& body) const;
    /// Takes its colliders along.
    void Remove(PhysicsBody& body);

    /// Adds or updates a solid collider: as part of its body if that has a motion here, else as a wall.
    void Place(ColliderEntry& entry);
    void Remove(ColliderEntry& entry);
    /// Pairs that `mayEverTouch` turned away may meet now: every solid starts again at its next placing.
    void Refilter();

    void Step(float seconds);

private:
    class ContactRules;

    struct alignas(64) Solid {
        b2Body* Anchor = nullptr;
        /// The shape of its one fixture where that is a circle, which a body's own circle has fitted in each step.
        b2CircleShape* Circle = nullptr;
        /// Whose it is; none while the slot is free.
        ColliderEntry* Entry = nullptr;
        std::uint64_t FormRevision = 0;
        std::vector<b2Fixture*> Fixtures;
        /// The layer that its fixtures were made on; none before.
        int Layer = -1;
        bool IsWall = false;

        void ClearFixtures();
        /// Takes its fixtures, and its own body if it is a wall, out of the world.
        void Release(b2World& world);
    };

    static b2Body* Find(const PhysicsBody* body);
    /// Fits a wall's edges to its new form in place; false where it must be built again.
    bool Reshape(Solid& solid, const ColliderEntry& entry);
    void Rebuild(Solid& solid, const ColliderEntry& entry);
    void Free(ColliderEntry& entry);

    std::unique_ptr<ContactRules> _rules;
    std::unique_ptr<b2World> _world;
    /// Those that have a Box2D body, in no order.
    std::vector<PhysicsBody*> _bodies;
    /// Indexed by the entries' `SolidSlot`; the free ones wait in `_freeSlots`.
    std::vector<Solid> _solids;
    std::vector<std::uint32_t> _freeSlots;
    /// The edges being fitted, kept so that a wall that turns in every step allocates none.
    std::vector<b2EdgeShape> _edges;
};

} // namespace Corvel
