/*
 * Builds, measures, tests and grows axis-aligned boxes held as two opposite corners. For a single
 * point, Contains and Encapsulate pass a box of no size to the code for boxes, so a point on a
 * face counts as inside, just as boxes that only touch intersect.
 */
#include "engine/math/Bounds.h"

namespace Corvel {

Bounds Bounds::FromCenter(Vector3 center, Vector3 size) {
    return {center - size / 2.f, center + size / 2.f};
}

Bounds Bounds::Around(std::span<const Vector3> points) {
    if (points.empty()) {
        return {};
    }
    // Starts from one of the points: starting from a box at the origin would draw the origin in.
    Bounds bounds{points.front(), points.front()};
    for (const Vector3 point : points) {
        bounds.Encapsulate(point);
    }
    return bounds;
}

Vector3 Bounds::Center() const {
    return (min + max) / 2.f;
}
Vector3 Bounds::Size() const {
    return max - min;
}
Vector3 Bounds::Extents() const {
    return Size() / 2.f;
}
Rect Bounds::ToRect() const {
    return Rect::FromMinMax(ToVector2(min), ToVector2(max));
}
bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, point});
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::greaterThanEqual(max, other.min));
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::clamp(point, min, max);
}
void Bounds::Encapsulate(Vector3 point) {
    Encapsulate({point, point});
}

void Bounds::Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

Bounds Bounds::Transformed(const Matrix4& affine) const {
    const Vector3 size = Size();
    Vector3 reach;
    for (int axis = 0; axis < 3; ++axis) {
        // A column of the matrix is where that axis goes. Its absolute value, times the box's
        // size, is what that edge adds to the width along x, y and z, so the eight corners need no
        // transforming. With a turn of 45 degrees about z, a unit cube's x and y edges each add
        // about 0.71 along x.
        reach += glm::abs(Vector3(affine[axis])) * size[axis];
    }
    return FromCenter(MultiplyPoint(affine, Center()), reach);
}

} // namespace Corvel
