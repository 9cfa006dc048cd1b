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

    // Turning it changes nothing but its centre, and scaling it nothing but its radius, unless it is scaled to nothing
    // or back: then it is emptied or built. Unscaled, it keeps the radius that it has, which its own lies far behind
    // what a move reads of it.
    bool MoveShape(const PlaneTransform& last, const PlaneTransform& transform, ColliderShape& shape) const override {
        if ((transform.RoundScale > 0.f) != (last.RoundScale > 0.f)) {
            return false;
        }
        if (!shape.IsEmpty()) {
            const bool isScaled = transform.RoundScale != last.RoundScale;
            shape.MoveCircle(transform.Origin,
                             isScaled ? std::max(_radius, 0.f) * transform.RoundScale : shape.Radius());
        }
        return true;
    }

private:
    float _radius = 0.5f;
};

} // namespace Corvel
