#pragma once

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/world/BroadPhase.h"
#include "engine/physics/world/ContactTracker.h"
#include "engine/physics/world/SolidSolver.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvel {

/// The enabled colliders and bodies, behind `Physics`.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Instance();
    static void Reset();

    SimulationMode Mode = SimulationMode::FixedStep;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);
    PhysicsBody* BodyAbove(const Node& node) const;

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);

    /// Brings every collider on a sync's layers up to date, not only those that changed: the reference that tests hold
    /// the world to.
    static inline bool SyncsEveryCollider = false;

    /// Offers each query every collider in the world, not only those whose bounds meet its area: the reference that
    /// tests hold the broad phase to.
    static inline bool OffersEveryCollider = false;

    /// Makes the next query or step look at the nodes of the colliders on its layers again.
    void Invalidate() { _syncedLayers = 0; }
    /// The bodies that colliders belong to, or whether these are simulated, may have changed.
    void RegroupBodies();
    /// The colliders that may meet `area`, oldest first. Valid until the next call.
    std::span<ColliderEntry* const> Candidates(const Extent& area, LayerMask mask);
    /// Of a candidate: its shape's bounds, with the broad phase's margin.
    const Extent& BoundsOf(const ColliderEntry& entry) const { return _broadPhase.BoundsOf(entry); }
    void Step(float seconds);

    template <class Visit>
    void ForEachSmoothed(Visit visit) {
        for (PhysicsBody* body : _bodies) {
            if (body->Interpolate) {
                visit(body->_smoother, body->Owner());
            }
        }
    }

private:
    static constexpr int LayerCount = 32;

    /// Brings the colliders on `layers` up to date, once since the last `Invalidate`.
    void Sync(LayerMask layers = AllLayers);
    static bool HasChanged(const ColliderEntry& entry);
    void Refresh(ColliderEntry& entry, bool regroups);
    bool CanTouch(const ColliderEntry& a, const ColliderEntry& b) const;
    bool LayersMeet(const ColliderEntry& a, const ColliderEntry& b) const;
    bool MayEverTouch(const ColliderEntry& a, const ColliderEntry& b) const;
    void MoveKinematicBodies(float seconds);
    void EjectFromSolids(const ColliderEntry& entry);
    void MoveDynamicBodies(float seconds);
    void SyncMovedBodies();
    /// Whether the entry's contacts are looked for, as far as that is known without reading its events.
    bool MayBeHeard(ColliderEntry& entry) const;
    void FindContacts(ColliderEntry& listener);

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<PhysicsBody*> _bodies;
    std::unordered_map<const Node*, PhysicsBody*> _bodyOfNode;
    std::array<LayerMask, LayerCount> _ignoredLayers{};
    BroadPhase _broadPhase;
    SolidSolver _solver;
    ContactTracker _contacts;
    std::vector<ColliderEntry*> _candidates;
    bool _isEveryColliderChanged = false;
    std::uint64_t _lastId = 0;
    /// Those whose colliders have been brought up to date since the last `Invalidate`.
    LayerMask _syncedLayers = 0;
    bool _isStepping = false;
    /// The subscriptions made when the entries that are `Unheard` were last found so.
    std::uint64_t _subscriptionsHeard = 0;
};

} // namespace Corvel
