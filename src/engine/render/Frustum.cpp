#include "engine/render/Frustum.h"

#include <algorithm>

namespace Corvel {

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
    return std::ranges::none_of(_planes, [&](const Vector4& plane) {
        const Vector3 normal(plane);
        return glm::dot(normal, center) + plane.w + glm::dot(glm::abs(normal), extents) < 0.f;
    });
}

bool Frustum::Contains(Vector3 point) const {
    return Intersects({point, point});
}

} // namespace Corvel
