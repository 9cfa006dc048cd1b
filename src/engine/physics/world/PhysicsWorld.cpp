#include "engine/physics/world/PhysicsWorld.h"

#include "engine/object/Prefetch.h"
#include "engine/object/Subscriptions.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Corvel {
namespace {

/// Solids this close count as touching, so that a contact does not flicker while a body slides along a wall.
constexpr float ContactSkin = 0.05f;

std::unique_ptr<PhysicsWorld>& Storage() {
    static auto world = std::make_unique<PhysicsWorld>();
    return world;
}

bool IsDynamic(const PhysicsBody* body) {
    return body && body->IsSimulated() && body->Type == BodyType::Dynamic;
}

bool IsSolid(const ColliderEntry& entry) {
    return entry.IsInWorld() && !entry.IsTrigger;
}

bool IsFinite(Vector2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

// Of an entry in the world, which has been brought up to date: a collider keeps its node for life, so the entry's note
// of it spares a look at the collider.
int LayerOf(const ColliderEntry& entry) {
    return entry.Owner->Layer();
}

LayerMask LayerBitOf(const ColliderEntry& entry) {
    return LayerBit(LayerOf(entry));
}

/// Contacts that nobody listens to are not looked for.
bool IsHeard(const ColliderEntry& entry) {
    return entry.Source->HasListeners() || (entry.Body && entry.Body->HasListeners());
}

Vector2 PositionOf(const PhysicsBody& body) {
    return body.Owner().Position2D();
}

void MoveTo(PhysicsBody& body, Vector2 position) {
    if (position != PositionOf(body)) {
        body.Owner().SetPosition2D(position);
    }
}

/// Each entry lies on a line of its own, and a step finds most of them evicted since the last. A walk over them asks
/// for the entry twice the distance ahead, and for the first line of the node that the entry one distance ahead names,
/// which a sync reads: that entry was asked for a distance before, and is at hand to be read.
void PrefetchEntries(const std::vector<std::unique_ptr<ColliderEntry>>& colliders, std::size_t index) {
    if (index + 2 * PrefetchDistance < colliders.size()) {
        Prefetch(colliders[index + 2 * PrefetchDistance].get());
    }
    if (index + PrefetchDistance < colliders.size()) {
        Prefetch(colliders[index + PrefetchDistance]->Owner);
    }
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : _solver([this](const auto& a, const auto& b) { return CanTouch(a, b); },
              [this](const auto& a, const auto& b) { return MayEverTouch(a, b); }) {}

PhysicsWorld& PhysicsWorld::Instance() {
    return *Storage();
}

void PhysicsWorld::Reset() {
    Storage() = std::make_unique<PhysicsWorld>();
}

PhysicsWorld::~PhysicsWorld() {
    for (const auto& entry : _colliders) {
        entry->Source->_entry = nullptr;
    }
}

void PhysicsWorld::Add(Collider& collider) {
    _colliders.push_back(std::make_unique<ColliderEntry>(
        ColliderEntry{.Source = &collider, .Id = ++_lastId, .IsTrigger = collider.IsTrigger()}));
    collider._entry = _colliders.back().get();
    Invalidate();
}

void PhysicsWorld::Remove(Collider& collider) {
    const auto entry = std::ranges::find(_colliders, &collider, &ColliderEntry::Source);
    if (entry != _colliders.end()) {
        _solver.Remove(**entry);
        _broadPhase.Remove(**entry);
        collider._entry = nullptr;
        _colliders.erase(entry);
    }
}

void PhysicsWorld::RegroupBodies() {
    _isEveryColliderChanged = true;
    Invalidate();
}

void PhysicsWorld::Add(PhysicsBody& body) {
    _bodies.push_back(&body);
    _bodyOfNode[&body.Owner()] = &body;
    RegroupBodies();
}

void PhysicsWorld::Remove(PhysicsBody& body) {
    _solver.Remove(body);
    std::erase(_bodies, &body);
    _bodyOfNode.erase(&body.Owner());
    RegroupBodies();
}

PhysicsBody* PhysicsWorld::BodyAbove(const Node& node) const {
    for (const Node* ancestor = &node; ancestor; ancestor = ancestor->Parent()) {
        if (const auto body = _bodyOfNode.find(ancestor); body != _bodyOfNode.end()) {
            return body->second;
        }
    }
    return nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    bool lifted = false;
    for (const auto& [from, to] : {std::pair(layerA, layerB), std::pair(layerB, layerA)}) {
        LayerMask& ignored = _ignoredLayers.at(static_cast<std::size_t>(from));
        lifted |= !ignore && (ignored & LayerBit(to)) != 0;
        ignored = ignore ? ignored | LayerBit(to) : ignored & ~LayerBit(to);
    }
    if (lifted) {
        _solver.Refilter();
    }
}

std::span<ColliderEntry* const> PhysicsWorld::Candidates(const Extent& area, LayerMask mask) {
    Sync(mask);
    _candidates.clear();
    if (OffersEveryCollider) {
        std::ranges::copy(_broadPhase.Entries(), std::back_inserter(_candidates));
    } else {
        _broadPhase.Query(area, _candidates);
    }
    // The broad phase answers oldest first already. Every layer has its bit in the mask of them all.
    if (mask != AllLayers) {
        std::erase_if(_candidates, [mask](const ColliderEntry* entry) { return (LayerBitOf(*entry) & mask) == 0; });
    }
    return _candidates;
}

void PhysicsWorld::Step(float seconds) {
    if (_isStepping || seconds <= 0.f) {
        return;
    }
    _isStepping = true;
    MoveKinematicBodies(seconds);
    MoveDynamicBodies(seconds);
    Sync();
    // A subscription anywhere may have given an unheard collider a listener.
    const std::uint64_t subscriptions = Subscriptions::Made();
    const bool isSilenceKnown = std::exchange(_subscriptionsHeard, subscriptions) == subscriptions;
    for (const auto& entry : _colliders) {
        if (!isSilenceKnown && entry->Heard == ColliderEntry::Hearing::Unheard) {
            entry->Heard = ColliderEntry::Hearing::Unknown;
        }
        if (entry->IsInWorld() && MayBeHeard(*entry)) {
            FindContacts(*entry);
        }
    }
    _contacts.Report();
    _isStepping = false;
}

// A query looks only at its own layers, so a sync for it brings only those up to date: what Interpolate moved on other
// layers waits for a query or step that asks for them. A regroup reaches every collider's body, on every layer.
void PhysicsWorld::Sync(LayerMask layers) {
    if (_isEveryColliderChanged) {
        layers = AllLayers;
    }
    const LayerMask missing = layers & ~_syncedLayers;
    if (missing == 0) {
        return;
    }
    _syncedLayers |= missing;
    const bool refreshesAll = std::exchange(_isEveryColliderChanged, false) || SyncsEveryCollider;
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        PrefetchEntries(_colliders, i);
        const auto& entry = _colliders[i];
        const bool isAsked = missing == AllLayers || !entry->Owner || (LayerBitOf(*entry) & missing) != 0;
        if (isAsked && (refreshesAll || HasChanged(*entry))) {
            Refresh(*entry, refreshesAll);
        }
    }
}

// Otherwise the collider has the node transform, parent, shape and body of the last refresh, which would change
// nothing: not even the broad phase, which keeps a box that it is given again. Its form changes only with its node's
// transform or where the collider marks its entry stale, so the collider itself is not read.
bool PhysicsWorld::HasChanged(const ColliderEntry& entry) {
    return !entry.Owner || entry.IsStale || entry.Owner->TransformVersion() != entry.TransformVersion;
}

// The body above a collider changes only with a new parent somewhere above it, or when bodies come or go, which
// regroups them all.
void PhysicsWorld::Refresh(ColliderEntry& entry, bool regroups) {
    Collider& collider = *entry.Source;
    // Brings the shape to the node, which a refresh is for: the collider need not ask the node whether it moved.
    const std::uint32_t nodeVersion = collider.Owner().TransformVersion();
    collider.FollowNode(nodeVersion);
    entry.Origin = collider._transform.Origin;
    entry.FormRevision = collider._formRevision;
    entry.IsStale = false;
    if (std::exchange(collider._bodyIsStale, false) || regroups || !entry.Owner) {
        PhysicsBody* body = BodyAbove(collider.Owner());
        if (std::exchange(entry.Body, body) != body) {
            entry.Heard = ColliderEntry::Hearing::Unknown;
        }
    }
    entry.Owner = &collider.Owner();
    entry.TransformVersion = nodeVersion;
    const bool hasShape = !entry.Shape().IsEmpty() && IsFinite(entry.Origin);
    if (hasShape && (!entry.Body || entry.Body->IsSimulated())) {
        _broadPhase.Place(entry);
    } else {
        _broadPhase.Remove(entry);
    }
}

bool PhysicsWorld::CanTouch(const ColliderEntry& a, const ColliderEntry& b) const {
    return a.Body != b.Body && LayersMeet(a, b) && !a.Source->Ignores(*b.Source);
}

bool PhysicsWorld::LayersMeet(const ColliderEntry& a, const ColliderEntry& b) const {
    return (_ignoredLayers[LayerOf(a)] & LayerBitOf(b)) == 0;
}

// While both keep their layers and the layers' rules are not lifted: the solver starts a solid again when either
// happens.
bool PhysicsWorld::MayEverTouch(const ColliderEntry& a, const ColliderEntry& b) const {
    return LayersMeet(a, b) && !a.Source->IgnoresForGood(*b.Source);
}

// One at rest, as a trail is, would be put where it stands: its node is not read.
void PhysicsWorld::MoveKinematicBodies(float seconds) {
    for (PhysicsBody* body : _bodies) {
        if (!IsFinite(body->Velocity)) {
            body->Velocity = {};
        }
        if (body->IsSimulated() && body->Type == BodyType::Kinematic && body->Velocity != Vector2{}) {
            MoveTo(*body, PositionOf(*body) + body->Velocity * seconds);
        }
    }
    Invalidate();
}

// The solver knows filled shapes only by their edges, and would leave a body that was put inside one in there.
void PhysicsWorld::EjectFromSolids(const ColliderEntry& entry) {
    const Vector2 center = entry.Origin;
    for (const ColliderEntry* wall : Candidates({center, center}, AllLayers)) {
        // Many are the body's own colliders, which the entries tell without a look at the colliders.
        if (wall->Body == entry.Body || !IsSolid(*wall) || !CanTouch(entry, *wall) || !wall->Shape().Encloses(center)) {
            continue;
        }
        const auto [exit, distanceSq] = wall->Shape().NearestOnOutlines(center);
        if (distanceSq > 0.f) {
            const Vector2 push = exit - center + glm::normalize(exit - center) * entry.Shape().Radius();
            MoveTo(*entry.Body, PositionOf(*entry.Body) + push);
            Invalidate();
            return;
        }
    }
}

void PhysicsWorld::MoveDynamicBodies(float seconds) {
    Sync();
    for (const auto& entry : _colliders) {
        if (IsSolid(*entry) && IsDynamic(entry->Body)) {
            EjectFromSolids(*entry);
        }
    }
    Sync();
    const auto isMovable = [](const PhysicsBody* body) { return IsDynamic(body) && IsFinite(PositionOf(*body)); };
    for (PhysicsBody* body : _bodies) {
        if (isMovable(body)) {
            _solver.SetMotion(*body, {PositionOf(*body), body->Velocity});
        } else {
            _solver.Remove(*body);
        }
    }
    for (const auto& entry : _colliders) {
        if (IsSolid(*entry)) {
            _solver.Place(*entry);
        } else {
            _solver.Remove(*entry);
        }
    }
    _solver.Step(seconds);
    for (PhysicsBody* body : _bodies) {
        if (isMovable(body)) {
            const SolidSolver::Motion motion = _solver.GetMotion(*body);
            MoveTo(*body, motion.Position);
            body->Velocity = motion.Velocity;
        }
    }
    SyncMovedBodies();
}

// Since the sync before the solver, only bodies have moved, and with each the colliders at or below its node: those
// that no body is above are as that sync left them, and are not looked at again.
void PhysicsWorld::SyncMovedBodies() {
    if (_syncedLayers != AllLayers || _isEveryColliderChanged || SyncsEveryCollider) {
        Invalidate();
        return;
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        PrefetchEntries(_colliders, i);
        const auto& entry = _colliders[i];
        if (entry->Body && HasChanged(*entry)) {
            Refresh(*entry, false);
        }
    }
}

// An entry that was heard is asked again only where it meets another, so that one that meets nothing, as most do in
// most steps, is not read beyond its entry. Contacts are found before any is raised, so it answers the same then.
bool PhysicsWorld::MayBeHeard(ColliderEntry& entry) const {
    if (entry.Heard == ColliderEntry::Hearing::Unknown) {
        entry.Heard = IsHeard(entry) ? ColliderEntry::Hearing::MayBeHeard : ColliderEntry::Hearing::Unheard;
    }
    return entry.Heard == ColliderEntry::Hearing::MayBeHeard;
}

void PhysicsWorld::FindContacts(ColliderEntry& listener) {
    bool isHeard = false;
    for (const ColliderEntry* other : Candidates(listener.Shape().GetExtent().Grown(ContactSkin), AllLayers)) {
        // Most are the body's own colliders, or on layers that it ignores: they are left before their colliders and
        // bodies are looked at.
        if (!CanTouch(listener, *other)) {
            continue;
        }
        const bool isTrigger = listener.IsTrigger || other->IsTrigger;
        const bool canReport = isTrigger || IsDynamic(listener.Body) || IsDynamic(other->Body);
        if (canReport && listener.Shape().Overlaps(other->Shape(), isTrigger ? 0.f : ContactSkin)) {
            if (!std::exchange(isHeard, true) && !IsHeard(listener)) {
                listener.Heard = ColliderEntry::Hearing::Unheard;
                return;
            }
            _contacts.Add(listener, *other, isTrigger);
        }
    }
}

} // namespace Corvel
