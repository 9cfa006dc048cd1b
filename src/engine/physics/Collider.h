#pragma once

#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactSource.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class PhysicsBody;
struct ColliderEntry;

/// How a node lays its local x-y plane on the world's.
struct PlaneTransform {
    Vector2 X{1.f, 0.f};
    Vector2 Y{0.f, 1.f};
    Vector2 Origin{};
    /// The larger of the x and y scales, for what must stay round.
    float RoundScale = 1.f;

    Vector2 Apply(Vector2 point) const { return Origin + X * point.x + Y * point.y; }
    bool operator==(const PlaneTransform&) const = default;
};

/// A shape on the x-y plane that follows its node, and belongs to the nearest `PhysicsBody` at or above that node.
class Collider : public ContactSource {
public:
    /// A trigger reports contacts and is seen by queries, but stops nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    /// These follow the node at once, and also work while the collider is disabled.
    const ColliderShape& Shape();
    Bounds GetBounds();
    bool OverlapPoint(Vector2 point) { return Shape().OverlapsCircle(point, 0.f); }
    /// Raised whenever `Shape()` changes what it returns, by a move as by anything else.
    std::uint64_t ShapeRevision() const { return _shapeRevision; }
    /// The nearest point of the surface, or the point itself when it is inside.
    Vector2 ClosestPoint(Vector2 point) { return Shape().ClosestPoint(point); }

    /// Lets this pair pass through each other and report nothing, until it is undone.
    void IgnoreCollision(Collider& other, bool ignore = true);
    /// The same for as long as both exist: never undone, so the solver need not pair the two at all. Set it before the
    /// two are both enabled.
    void IgnoreCollisionForGood(Collider& other);
    bool Ignores(const Collider& other) const;
    bool IgnoresForGood(const Collider& other) const;

protected:
    virtual void BuildShape(const PlaneTransform& transform, ColliderShape& shape) const = 0;
    /// Brings the shape built for the last transform to the new one in place, as building it again would; false where
    /// it must be built again.
    virtual bool MoveShape(const PlaneTransform& /*last*/, const PlaneTransform& /*transform*/,
                           ColliderShape& /*shape*/) const {
        return false;
    }
    void InvalidateShape();
    /// Valid until the next call.
    static PointSpan ToWorld(const PlaneTransform& transform, PointSpan points);

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    friend class PhysicsWorld;
    friend struct ColliderEntry;

    /// `Shape()` once the node's transform may have changed, or the shape is stale.
    const ColliderShape& FollowNode(std::uint32_t nodeVersion);
    void NoteIgnores() { _ignoresAny = !_ignored.empty() || !_ignoredForGood.empty(); }
    /// Tells the world's entry, if it is enabled, that it has to be brought up to date.
    void MarkEntryStale();

    // What a move of the node brings up to date lies in one cache line, with the shape's own head in the next: a
    // collider that follows its node in every step is read no further.
    PlaneTransform _transform;
    Vector2 _offset{};
    bool _isTrigger = false;
    bool _shapeIsStale = true;
    /// Its node has been moved under another parent, so it may belong to another body.
    bool _bodyIsStale = false;
    /// Either list below holds anything: the tests of a pair, nearly always of colliders that ignore none, need not
    /// read them.
    bool _ignoresAny = false;
    /// Counts the changes other than plain moves.
    std::uint64_t _formRevision = 0;
    std::uint64_t _shapeRevision = 0;
    /// Its node's transform version when `_transform` was last read from the node: while the node keeps it, so does
    /// the shape, and a question about a collider that stands still reads neither the node's matrix nor the offset.
    std::uint32_t _nodeVersion = 0;

    ColliderShape _shape;
    /// The world's entry of it while it is enabled.
    ColliderEntry* _entry = nullptr;
    std::vector<Handle<Collider>> _ignored;
    std::vector<Handle<Collider>> _ignoredForGood;
};

} // namespace Corvel
