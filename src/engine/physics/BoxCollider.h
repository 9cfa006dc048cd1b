/*
 * Gives the base class four corners around the node's origin, which it turns into world space.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Corvel {

/// A filled rectangle around its node.
class BoxCollider final : public Collider {
public:
    Vector2 Size() const { return _size; }

    void SetSize(Vector2 size) {
        _size = size;
        InvalidateShape();
    }

protected:
    void BuildShape(const PlaneTransform& transform, ColliderShape& shape) const override {
        const Vector2 half = _size * 0.5f;
        // In order around the box, so that the closed outline does not cross itself.
        const Vector2 corners[] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
        shape.AddOutline(ToWorld(transform, corners));
    }

private:
    Vector2 _size{1.f};
};

} // namespace Corvel
