#pragma once

#include "engine/physics/Collider.h"

namespace Corvel {

/// An open line with a thickness. Repeat the first point to make a ring, which stays hollow.
class EdgeCollider final : public Collider {
public:
    PointSpan Points() const { return _points; }

    void SetPoints(PointSpan points) {
        _points.assign(points.begin(), points.end());
        InvalidateShape();
    }

    /// Half the thickness, in world units whatever the node's scale.
    float EdgeRadius() const { return _edgeRadius; }

    void SetEdgeRadius(float radius) {
        _edgeRadius = radius;
        InvalidateShape();
    }

protected:
    void BuildShape(const PlaneTransform& transform, ColliderShape& shape) const override {
        shape.SetLine(ToWorld(transform, _points), std::max(_edgeRadius, 0.f));
    }

private:
    std::vector<Vector2> _points;
    float _edgeRadius = 0.f;
};

} // namespace Corvel
