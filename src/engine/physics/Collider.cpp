/*
 * Keeps a collider's world-space shape in step with its node, lazily: setters only mark it stale,
 * and `Shape()` compares the node's transform version before it reads a matrix. `FollowNode` then
 * keeps the shape, moves it in place or builds it anew, raising the revisions that tell others of
 * the change. The ignore lists are kept on both colliders of a pair, so that either can be asked.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

PlaneTransform PlaneOf(const Node& node, Vector2 offset) {
    const auto& matrix = node.WorldMatrix();
    // The round scale is taken in three dimensions, so a node tilted out of the plane shortens its
    // axes here but not its radius.
    PlaneTransform plane{Vector2(matrix[0]), Vector2(matrix[1]), Vector2(matrix[3]),
                         std::max(Magnitude(Vector3(matrix[0])), Magnitude(Vector3(matrix[1])))};
    // The offset is in local units: with the node at (10, 0) and scaled by 2, an offset of (1, 0)
    // puts the origin at (12, 0).
    plane.Origin = plane.Apply(offset);
    return plane;
}

} // namespace

void Collider::SetTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    // The entry has its own copy of the flag. The shape is unaffected, so nothing is marked stale.
    if (_entry) {
        _entry->IsTrigger = isTrigger;
    }
}

void Collider::SetOffset(Vector2 offset) {
    _offset = offset;
    InvalidateShape();
}

const ColliderShape& Collider::Shape() {
    const std::uint32_t nodeVersion = Owner().TransformVersion();
    return !_shapeIsStale && nodeVersion == _nodeVersion ? _shape : FollowNode(nodeVersion);
}

const ColliderShape& Collider::FollowNode(std::uint32_t nodeVersion) {
    _nodeVersion = nodeVersion;
    const PlaneTransform transform = PlaneOf(Owner(), _offset);
    // A new version may still give the same transform, and then no revision is raised.
    if (!_shapeIsStale && transform == _transform) {
        return _shape;
    }
    // A change of origin alone is a plain move, and leaves the form revision as it was.
    if (_shapeIsStale || transform.X != _transform.X || transform.Y != _transform.Y) {
        ++_formRevision;
    }
    ++_shapeRevision;
    const bool wasStale = std::exchange(_shapeIsStale, false);
    const PlaneTransform last = std::exchange(_transform, transform);
    // Moving in place needs a shape that was built for `last`, which a stale one was not.
    if (!wasStale && MoveShape(last, transform, _shape)) {
        return _shape;
    }
    _shape.Clear();
    // At a scale of zero the shape stays empty, and `BuildShape` is not called.
    if (transform.RoundScale > 0.f) {
        BuildShape(transform, _shape);
    }
    return _shape;
}

Bounds Collider::GetBounds() {
    // `Shape()` comes first because it also refreshes `_transform`. An empty shape gets a box of
    // no size at its origin.
    const Extent extent = Shape().IsEmpty() ? Extent{_transform.Origin, _transform.Origin} : _shape.GetExtent();
    return Bounds::FromCenter(Vector3(extent.Center(), Owner().Position().z), Vector3(extent.Size(), 0.f));
}

void Collider::IgnoreCollision(Collider& other, bool ignore) {
    for (const auto& [from, to] : {std::pair(this, &other), std::pair(&other, this)}) {
        // Removing the pair before adding it keeps repeated calls from storing it twice, and is
        // all that undoing takes. Pairs ignored for good are in the other list and stay ignored.
        std::erase_if(from->_ignored, [to](const Handle<Collider>& known) { return !known || known.Get() == to; });
        if (ignore) {
            from->_ignored.emplace_back(to);
        }
        from->NoteIgnores();
    }
}

void Collider::IgnoreCollisionForGood(Collider& other) {
    if (IgnoresForGood(other)) {
        return;
    }
    // A player keeps its colliders while its tails come and go: the pairs of those that are gone go too.
    for (const auto& [from, to] : {std::pair(this, &other), std::pair(&other, this)}) {
        std::erase_if(from->_ignoredForGood, [](const Handle<Collider>& known) { return !known; });
        from->_ignoredForGood.emplace_back(to);
        from->NoteIgnores();
    }
}

bool Collider::Ignores(const Collider& other) const {
    return _ignoresAny &&
           (std::ranges::any_of(_ignored, [&other](const Handle<Collider>& known) { return known.Get() == &other; }) ||
            IgnoresForGood(other));
}

bool Collider::IgnoresForGood(const Collider& other) const {
    return _ignoresAny && std::ranges::any_of(_ignoredForGood, [&other](const Handle<Collider>& known) {
               return known.Get() == &other;
           });
}

void Collider::InvalidateShape() {
    _shapeIsStale = true;
    MarkEntryStale();
    PhysicsWorld::Instance().Invalidate();
}

void Collider::MarkEntryStale() {
    if (_entry) {
        _entry->IsStale = true;
    }
}

PointSpan Collider::ToWorld(const PlaneTransform& transform, PointSpan points) {
    static std::vector<Vector2> world;
    // `points` must not come from an earlier call, as this would empty it before it is read.
    world.clear();
    for (const Vector2 point : points) {
        world.push_back(transform.Apply(point));
    }
    return world;
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

// Seen at the next sync, as a move is.
void Collider::OnParentChanged() {
    _bodyIsStale = true;
    MarkEntryStale();
}

} // namespace Corvel
