/*
 * Reads a prop's placement straight from its node on each call, caching nothing.
 */
#include "meta/chapters/scene/PropMetadata.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

float Wrapped(float degrees) {
    // std::fmod keeps the sign of its input: -90 stays -90 and becomes 270, while 450 becomes 90.
    const float wrapped = std::fmod(degrees, 360.f);
    return wrapped < 0.f ? wrapped + 360.f : wrapped;
}

} // namespace

Vector3 PropMetadata::Position() const {
    return Owner().LocalPosition();
}

Vector3 PropMetadata::Rotation() const {
    const Vector3 angles = Owner().LocalEulerAngles();
    return {Wrapped(angles.x), Wrapped(angles.y), Wrapped(angles.z)};
}

Vector3 PropMetadata::Scale() const {
    return Owner().LocalScale();
}

} // namespace Corvel
