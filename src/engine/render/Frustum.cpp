#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

Frustum::Frustum(const Matrix4& worldToClip) {
    const Matrix4 rows = glm::transpose(worldToClip);
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = rows[3] + rows[axis];
        _planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    constexpr size_t Width = sizeof(Lanes) / sizeof(float);
    for (size_t lane = 0; lane < _lanes.size() * Width; ++lane) {
        const Vector4& plane = _planes[lane < _planes.size() ? lane : 0];
        Planes& planes = _lanes[lane / Width];
        const size_t at = lane % Width;
        planes.x[at] = plane.x;
        planes.y[at] = plane.y;
        planes.z[at] = plane.z;
        planes.w[at] = plane.w;
        planes.spanX[at] = std::abs(plane.x);
        planes.spanY[at] = std::abs(plane.y);
        planes.spanZ[at] = std::abs(plane.z);
    }
}

// How far a box reaches onto each plane's inner side, in lengths of the plane's normal: each lane sums as the dot
// products of its plane's normal with the centre and of its span with the extents would, in the same order.
Frustum::Lanes Frustum::Reach(const Planes& planes, Vector3 center, Vector3 extents) {
    return ((planes.x * center.x + planes.y * center.y) + planes.z * center.z) + planes.w +
           ((planes.spanX * extents.x + planes.spanY * extents.y) + planes.spanZ * extents.z);
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 center = box.Center();
    const Vector3 extents = box.Extents();
    for (const Planes& planes : _lanes) {
        const auto outside = Reach(planes, center, extents) < 0.f;
        if ((outside[0] | outside[1] | outside[2] | outside[3]) != 0) {
            return false;
        }
    }
    return true;
}

float Frustum::DistanceOutside(const Bounds& box) const {
    constexpr size_t Width = sizeof(Lanes) / sizeof(float);
    const std::array reaches{Reach(_lanes[0], box.Center(), box.Extents()),
                             Reach(_lanes[1], box.Center(), box.Extents())};
    float farthest = 0.f;
    for (size_t plane = 0; plane < _planes.size(); ++plane) {
        const float reach = reaches[plane / Width][plane % Width];
        farthest = std::max(farthest, -reach / glm::length(Vector3(_planes[plane])));
    }
    return farthest;
}

} // namespace Corvel
