#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

#include <array>

namespace Corvel {

/// The six planes around what a camera sees.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4& worldToClip);

    /// False only when the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& box) const;
    /// How far the box lies beyond the plane that it is farthest outside of; zero for one in view.
    float DistanceOutside(const Bounds& box) const;

private:
    std::array<Vector4, 6> _planes{};
    /// Each plane's normal with its signs dropped: how far a box's extents reach along it.
    std::array<Vector3, 6> _spans{};
};

} // namespace Corvel
