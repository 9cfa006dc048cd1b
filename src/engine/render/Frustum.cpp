#include "engine/render/Frustum.h"

#include <algorithm>

namespace Corvel {

namespace {

/// How far a box reaches onto a plane's inner side, in lengths of the plane's normal. `span` is the normal's size on
/// each axis.
float Reach(const Vector4& plane, Vector3 span, Vector3 center, Vector3 extents) {
    return glm::dot(Vector3(plane), center) + plane.w + glm::dot(span, extents);
}

} // namespace

Frustum::Frustum(const Matrix4& worldToClip) {
    const Matrix4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = rows[3] + rows[axis];
        _planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (size_t plane = 0; plane < _planes.size(); ++plane) {
        _spans[plane] = glm::abs(Vector3(_planes[plane]));
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 center = box.Center();
    const Vector3 extents = box.Extents();
    for (size_t plane = 0; plane < _planes.size(); ++plane) {
        if (Reach(_planes[plane], _spans[plane], center, extents) < 0.f) {
            return false;
        }
    }
    return true;
}

float Frustum::DistanceOutside(const Bounds& box) const {
    float farthest = 0.f;
    for (size_t plane = 0; plane < _planes.size(); ++plane) {
        const float reach = Reach(_planes[plane], _spans[plane], box.Center(), box.Extents());
        farthest = std::max(farthest, -reach / glm::length(Vector3(_planes[plane])));
    }
    return farthest;
}

} // namespace Corvel
