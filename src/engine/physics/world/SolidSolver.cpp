#include "engine/physics/world/SolidSolver.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Corvel {
namespace {

/// Box2D moves a body two metres a step at most, which a boosted player would exceed at a metre to the unit. A power
/// of two, so that the conversion loses nothing.
constexpr float MetresPerUnit = 0.25f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
constexpr float ShortestEdge = 1e-3f;

b2Vec2 ToMetres(Vector2 value) {
    return {value.x * MetresPerUnit, value.y * MetresPerUnit};
}

Vector2 ToUnits(b2Vec2 value) {
    return Vector2(value.x, value.y) / MetresPerUnit;
}

const ColliderEntry& EntryOf(b2Fixture& fixture) {
    return *reinterpret_cast<const ColliderEntry*>(fixture.GetUserData().pointer);
}

void MoveTo(b2Body& body, Vector2 position) {
    if (ToUnits(body.GetPosition()) != position) {
        body.SetTransform(ToMetres(position), 0.f);
    }
}

b2Fixture* Attach(b2Body& body, const b2Shape& shape, const ColliderEntry& entry) {
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.friction = 0.f;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&entry);
    return body.CreateFixture(&definition);
}

void FitCircle(b2CircleShape& circle, const ColliderShape& shape, const b2Body& body) {
    circle.m_p = ToMetres(shape.Links()[0].Start) - body.GetPosition();
    circle.m_radius = shape.Radius() * MetresPerUnit;
}

/// Two-sided edges, each with the far ends of its neighbours in the fields that only one-sided edges would use, in
/// place of what `edges` held.
void EdgesOf(const ColliderShape& shape, b2Vec2 origin, std::vector<b2EdgeShape>& edges) {
    edges.clear();
    std::size_t firstOfLine = 0;
    const auto join = [](b2EdgeShape& before, b2EdgeShape& after) {
        const bool meet = b2Distance(before.m_vertex2, after.m_vertex1) <= ShortestEdge;
        if (meet && &before != &after) {
            before.m_vertex3 = after.m_vertex2;
            after.m_vertex0 = before.m_vertex1;
        }
        return meet;
    };
    for (const OutlineIndex::Link& link : shape.Links()) {
        if (Distance(link.Start, link.End) < ShortestEdge) {
            continue;
        }
        b2EdgeShape& edge = edges.emplace_back();
        edge.SetTwoSided(ToMetres(link.Start) - origin, ToMetres(link.End) - origin);
        edge.m_vertex0 = edge.m_vertex1;
        edge.m_vertex3 = edge.m_vertex2;
        edge.m_radius = shape.Radius() * MetresPerUnit;
        if (edges.size() > 1 && !join(edges[edges.size() - 2], edge)) {
            firstOfLine = edges.size() - 1;
        }
        join(edge, edges[firstOfLine]);
    }
}

/// Whether a circle touches the end of an edge only because it is sliding along the next one. Such a contact would
/// trip it at every joint of a smooth wall.
bool IsInnerJoint(b2Contact& contact) {
    const b2Manifold& manifold = *contact.GetManifold();
    if (contact.GetFixtureA()->GetType() != b2Shape::e_edge || manifold.type != b2Manifold::e_circles) {
        return false;
    }
    const auto& edge = static_cast<const b2EdgeShape&>(*contact.GetFixtureA()->GetShape());
    const b2Vec2 joint = manifold.localPoint;
    const b2Vec2 neighbour = joint == edge.m_vertex1 ? edge.m_vertex0 : edge.m_vertex3;
    const b2Vec2 center = contact.GetFixtureA()->GetBody()->GetLocalPoint(
        contact.GetFixtureB()->GetBody()->GetWorldPoint(manifold.points[0].localPoint));
    return b2Dot(center - joint, neighbour - joint) > 0.f;
}

} // namespace

class SolidSolver::ContactRules final : public b2ContactListener, public b2ContactFilter {
public:
    ContactRules(Filter canTouch, Filter mayEverTouch)
        : _canTouch(std::move(canTouch)), _mayEverTouch(std::move(mayEverTouch)) {}

    // Asked only when the two first come near: a pair that may ever touch is left to the step's own rules. One that
    // never may would only be looked at in each step, for its time of impact among others, and turned away.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        return _mayEverTouch(EntryOf(*fixtureA), EntryOf(*fixtureB)) &&
               b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
    }

    // Asked every step, unlike Box2D's own filter, so that changes of layer or of ignored pairs count at once.
    void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override {
        contact->SetEnabled(_canTouch(EntryOf(*contact->GetFixtureA()), EntryOf(*contact->GetFixtureB())) &&
                            !IsInnerJoint(*contact));
    }

private:
    Filter _canTouch;
    Filter _mayEverTouch;
};

SolidSolver::SolidSolver(Filter canTouch, Filter mayEverTouch)
    : _rules(std::make_unique<ContactRules>(std::move(canTouch), std::move(mayEverTouch))),
      _world(std::make_unique<b2World>(b2Vec2(0.f, 0.f))) {
    _world->SetAllowSleeping(false);
    _world->SetContactListener(_rules.get());
    _world->SetContactFilter(_rules.get());
}

// The bodies outlive their world only in tests, which start a new one.
SolidSolver::~SolidSolver() {
    for (PhysicsBody* body : _bodies) {
        body->_solved = nullptr;
    }
}

void SolidSolver::SetMotion(PhysicsBody& body, Motion motion) {
    if (!body._solved) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.fixedRotation = true;
        body._solved = _world->CreateBody(&definition);
        _bodies.push_back(&body);
    }
    MoveTo(*body._solved, motion.Position);
    body._solved->SetLinearVelocity(ToMetres(motion.Velocity));
}

SolidSolver::Motion SolidSolver::GetMotion(const PhysicsBody& body) const {
    const b2Body& simulated = *body._solved;
    return {ToUnits(simulated.GetPosition()), ToUnits(simulated.GetLinearVelocity())};
}

void SolidSolver::Remove(PhysicsBody& body) {
    b2Body* simulated = body._solved;
    if (!simulated) {
        return;
    }
    // Their fixtures go with the body.
    for (const Solid& solid : _solids) {
        if (solid.Entry && solid.Anchor == simulated) {
            Free(*solid.Entry);
        }
    }
    _world->DestroyBody(simulated);
    body._solved = nullptr;
    std::erase(_bodies, &body);
}

void SolidSolver::Place(ColliderEntry& entry) {
    b2Body* carrier = Find(entry.Body);
    if (entry.SolidSlot == ColliderEntry::NoSlot) {
        if (_freeSlots.empty()) {
            _freeSlots.push_back(static_cast<std::uint32_t>(_solids.size()));
            _solids.emplace_back();
        }
        entry.SolidSlot = _freeSlots.back();
        _freeSlots.pop_back();
        _solids[entry.SolidSlot].Entry = &entry;
    }
    Solid& solid = _solids[entry.SolidSlot];
    const int layer = entry.Owner->Layer();
    if (solid.Anchor && ((solid.IsWall ? nullptr : solid.Anchor) != carrier || solid.Layer != layer)) {
        // It has been put on another body, or taken off its own, or onto a layer that may meet others that its old one
        // never met: it starts again as a new solid.
        solid.Release(*_world);
        solid = {.Entry = &entry};
    }
    if (!solid.Anchor) {
        const b2BodyDef wall;
        solid.IsWall = !carrier;
        solid.Anchor = carrier ? carrier : _world->CreateBody(&wall);
        solid.Layer = layer;
    }
    if (solid.IsWall && solid.FormRevision != entry.FormRevision && Reshape(solid, entry)) {
        return;
    }
    if (solid.IsWall) {
        MoveTo(*solid.Anchor, entry.Origin);
    }

    if (carrier && solid.Circle && entry.Shape().IsCircle()) {
        // In place, so that a player who turns or grows keeps its contacts.
        FitCircle(*solid.Circle, entry.Shape(), *carrier);
    } else if (carrier || solid.FormRevision != entry.FormRevision) {
        Rebuild(solid, entry);
    }
}

void SolidSolver::Remove(ColliderEntry& entry) {
    if (entry.SolidSlot == ColliderEntry::NoSlot) {
        return;
    }
    _solids[entry.SolidSlot].Release(*_world);
    Free(entry);
}

void SolidSolver::Free(ColliderEntry& entry) {
    _solids[entry.SolidSlot] = {};
    _freeSlots.push_back(entry.SolidSlot);
    entry.SolidSlot = ColliderEntry::NoSlot;
}

void SolidSolver::Refilter() {
    for (Solid& solid : _solids) {
        solid.Layer = -1;
    }
}

void SolidSolver::Step(float seconds) {
    // Box2D works the mass out again from the fixtures whenever one goes.
    const b2MassData unitMass{1.f, {0.f, 0.f}, 0.f};
    for (PhysicsBody* body : _bodies) {
        body->_solved->SetMassData(&unitMass);
    }
    _world->Step(seconds, VelocityIterations, PositionIterations);
}

b2Body* SolidSolver::Find(const PhysicsBody* body) {
    return body ? body->_solved : nullptr;
}

void SolidSolver::Solid::Release(b2World& world) {
    ClearFixtures();
    if (IsWall) {
        world.DestroyBody(Anchor);
    }
}

void SolidSolver::Solid::ClearFixtures() {
    // Newest first: Box2D searches its list from that end.
    Circle = nullptr;
    for (; !Fixtures.empty(); Fixtures.pop_back()) {
        Anchor->DestroyFixture(Fixtures.back());
    }
}

// A wall that turns, as a tail that follows its player does, keeps its edges and their contacts: built again, it would
// meet the same bodies afresh in each step. Only while no body presses on it, so that no contact carries what it
// pushed with from one step to the next, which a new one would not.
bool SolidSolver::Reshape(Solid& solid, const ColliderEntry& entry) {
    if (entry.Shape().IsCircle() || solid.Fixtures.empty()) {
        return false;
    }
    for (const b2ContactEdge* touch = solid.Anchor->GetContactList(); touch; touch = touch->next) {
        if (touch->contact->IsTouching() && touch->contact->IsEnabled()) {
            return false;
        }
    }
    const b2Vec2 origin = ToMetres(entry.Origin);
    EdgesOf(entry.Shape(), origin, _edges);
    if (_edges.size() != solid.Fixtures.size() || !std::ranges::all_of(solid.Fixtures, [](const b2Fixture* edge) {
            return edge->GetType() == b2Shape::e_edge;
        })) {
        return false;
    }
    for (std::size_t i = 0; i < _edges.size(); ++i) {
        static_cast<b2EdgeShape&>(*solid.Fixtures[i]->GetShape()) = _edges[i];
    }
    solid.FormRevision = entry.FormRevision;
    // Also where it has not moved, so that the broad phase has the new bounds.
    solid.Anchor->SetTransform(origin, 0.f);
    return true;
}

void SolidSolver::Rebuild(Solid& solid, const ColliderEntry& entry) {
    solid.ClearFixtures();
    solid.FormRevision = entry.FormRevision;
    if (entry.Shape().IsCircle()) {
        b2CircleShape circle;
        FitCircle(circle, entry.Shape(), *solid.Anchor);
        solid.Fixtures.push_back(Attach(*solid.Anchor, circle, entry));
        solid.Circle = static_cast<b2CircleShape*>(solid.Fixtures.back()->GetShape());
        return;
    }
    EdgesOf(entry.Shape(), solid.Anchor->GetPosition(), _edges);
    for (const b2EdgeShape& edge : _edges) {
        solid.Fixtures.push_back(Attach(*solid.Anchor, edge, entry));
    }
}

} // namespace Corvel
