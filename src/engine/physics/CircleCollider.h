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

    // Its radius is the same at the same scale; one that is scaled to nothing stays empty.
    bool MoveShape(const PlaneTransform& transform, ColliderShape& shape) const override {
        if (!shape.IsEmpty()) {
            shape.MoveCircle(transform.Origin);
        }
        return true;
    }

private:
    float _radius = 0.5f;
};

} // namespace Corvel
