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
    using Lanes = float __attribute__((vector_size(16)));
    /// Four planes, one in each lane, with each normal's size on each axis: how far a box's extents reach along it.
    struct Planes {
        Lanes x{}, y{}, z{}, w{};
        Lanes spanX{}, spanY{}, spanZ{};
    };

    static Lanes Reach(const Planes& planes, Vector3 center, Vector3 extents);

    std::array<Vector4, 6> _planes{};
    /// The six planes side by side, and the first again in the two lanes left over, which answer as it does.
    std::array<Planes, 2> _lanes{};
};

} // namespace Corvel
