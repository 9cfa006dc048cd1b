#pragma once

#include "engine/physics/Collider.h"

namespace Corvel {

/// A disc, which grows with the larger of its node's x and y scales.
class CircleCollider final : public Collider {
public:
    float Radius() const { return _radius; }

    void SetRadius(float radius) {
        _radius = radius;
        InvalidateShape();
    }

protected:
    void BuildShape(const PlaneTransform& transform, ColliderShape& shape) const override {
        shape.SetCircle(transform.Origin, std::max(_radius, 0.f) * transform.RoundScale);
    }

    // Turning it changes nothing but its centre, and at the same scale it keeps its radius, or stays empty.
    bool MoveShape(const PlaneTransform& last, const PlaneTransform& transform, ColliderShape& shape) const override {
        if (transform.RoundScale != last.RoundScale) {
            return false;
        }
        if (!shape.IsEmpty()) {
            shape.MoveCircle(transform.Origin);
        }
        return true;
    }

private:
    float _radius = 0.5f;
};

} // namespace Corvel
