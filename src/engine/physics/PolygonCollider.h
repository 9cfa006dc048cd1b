#pragma once

#include "engine/physics/Collider.h"

namespace Corvel {

/// Filled outlines of any form, cheap to replace. A path inside another is a hole in it.
class PolygonCollider final : public Collider {
public:
    int PathCount() const { return static_cast<int>(_paths.size()); }

    void SetPathCount(int count) {
        _paths.resize(static_cast<std::size_t>(count));
        InvalidateShape();
    }

    /// Adds paths up to `index` as needed.
    void SetPath(int index, PointSpan points) {
        SetPathCount(std::max(PathCount(), index + 1));
        _paths[index].assign(points.begin(), points.end());
    }

protected:
    void BuildShape(const PlaneTransform& transform, ColliderShape& shape) const override {
        for (const PointSpan path : _paths) {
            shape.AddOutline(ToWorld(transform, path));
        }
    }

private:
    std::vector<std::vector<Vector2>> _paths;
};

} // namespace Corvel
