/*
 * Finds the opponents within a circle around a player, by body or by trail, and can kill them.
 * Both searches pass their finds through Add, which sorts out who counts and keeps each player
 * once. TouchesBody and TouchesTrail only ask whether anything is left, while KillTargets joins
 * both searches in one list before the first death.
 */
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsKillSensor.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <algorithm>
#include <array>

namespace Corvel::GameplayMechanicsKillSensor {

namespace {

// The most trail colliders that one physics query can hand back.
constexpr std::size_t OverlapCapacity = 32;

using Targets = std::vector<Handle<Player>>;

ZoneManager& Roster() {
    return *ServiceController::Get<ZoneManager>();
}

// Drops missing players, the owner itself, the dead and those in a jump. The search for duplicates
// matters because one player can be found by its body and by several pieces of its trail.
void Add(const Player& owner, const Handle<Player>& other, Targets& targets) {
    const bool isTarget = other && other.Get() != &owner && !other->IsDead() && !other->IsJumping();
    if (isTarget && std::ranges::count(targets, other) == 0) {
        targets.push_back(other);
    }
}

void CollectBodies(const Player& owner, float radius, Targets& targets) {
    // A player that died on the way down takes nobody with it.
    if (owner.IsDead() || radius <= 0.f) {
        return;
    }
    for (const Handle<Player>& other : Roster().Players()) {
        // Measures to the edge of the body, not its center. With a radius of 3 and a body radius
        // of 1, a player 3.9 away is reached, and one exactly 4 away is not.
        if (other && Distance(owner.Position2D(), other->Position2D()) < radius + other->BodyRadius()) {
            Add(owner, other, targets);
        }
    }
}

void CollectTrails(const Player& owner, float radius, Targets& targets) {
    if (owner.IsDead() || radius <= 0.f) {
        return;
    }
    std::array<Collider*, OverlapCapacity> buffer{};
    for (const Collider* hit : Physics::OverlapCircle(owner.Position2D(), radius, buffer, GameLayers::TrailsMask)) {
        // A collider without an active TrailCollider belongs to no trail that counts.
        if (const auto trail = hit->Owner().Get<TrailCollider>(); trail && trail->IsActive) {
            Add(owner, Roster().GetPlayerByID(trail->OwnerID), targets);
        }
    }
    // Trails are also looked up in the collision controller, if there is one. The filter lets the
    // owner's own trail through, and Add drops it.
    if (CustomCollisionController* collisions = CustomCollisionController::GetInstance()) {
        std::vector<CollisionHit> hits;
        collisions->TrailOverlapCircle(owner.Position2D(), radius, hits, TrailOwnerFilter::All);
        for (const CollisionHit& hit : hits) {
            Add(owner, Roster().GetPlayerByID(hit.OwnerId), targets);
        }
    }
}

} // namespace

bool TouchesBody(const Player& owner, float radius) {
    Targets targets;
    CollectBodies(owner, radius, targets);
    return !targets.empty();
}

bool TouchesTrail(const Player& owner, float radius) {
    Targets targets;
    CollectTrails(owner, radius, targets);
    return !targets.empty();
}

bool KillTargets(Player& owner, float radius, DeathReason reason) {
    // The list is complete before anybody dies, so a death that changes the roster or removes a
    // trail does not disturb the search.
    Targets targets;
    CollectBodies(owner, radius, targets);
    CollectTrails(owner, radius, targets);
    bool hasKilled = false;
    for (const Handle<Player>& target : targets) {
        // Checked again, since the death of an earlier target may have taken this one along.
        if (target && !target->IsDead()) {
            target->Die({.Reason = reason, .Killer = owner, .KillCircleRadius = radius});
            // A target that is gone after Die counts as killed. One that outlives the call does
            // not.
            hasKilled |= !target || target->IsDead();
        }
    }
    return hasKilled;
}

} // namespace Corvel::GameplayMechanicsKillSensor
