#include "engine/render/Frustum.h"

#include <algorithm>

namespace Corvel {

namespace {

/// How far a box reaches onto a plane's inner side, in lengths of the plane's normal.
float Reach(const Vector4& plane, Vector3 center, Vector3 extents) {
    const Vector3 normal(plane);
    return glm::dot(normal, center) + plane.w + glm::dot(glm::abs(normal), extents);
}

} // namespace

Frustum::Frustum(const Matrix4& worldToClip) {
    const Matrix4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = rows[3] + rows[axis];
        _planes[2 * axis + 1] = rows[3] - rows[axis];
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 center = box.Center();
    const Vector3 extents = box.Extents();
    return std::ranges::none_of(_planes, [&](const Vector4& plane) { return Reach(plane, center, extents) < 0.f; });
}

float Frustum::DistanceOutside(const Bounds& box) const {
    float farthest = 0.f;
    for (const Vector4& plane : _planes) {
        farthest = std::max(farthest, -Reach(plane, box.Center(), box.Extents()) / glm::length(Vector3(plane)));
    }
    return farthest;
}

} // namespace Corvel
