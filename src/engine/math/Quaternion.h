#pragma once

#include "engine/math/Vector.h"

#include <glm/gtc/quaternion.hpp>

namespace Corvel {

/// Starts as the identity. `rotation * vector` turns the vector.
using Quaternion = glm::quat;

/// Degrees, applied about z, then x, then y.
Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
/// The inverse of Euler, with each angle in 0..360.
Vector3 ToEuler(Quaternion rotation);

Quaternion AngleAxis(float degrees, Vector3 axis);
/// Turns +z to `forward`, and +y as near to `up` as it can.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Inverse(Quaternion rotation);

float Angle(Quaternion a, Quaternion b);
/// Both take the short way round and clamp `t`.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

/// Scales, then rotates, then translates.
Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);

} // namespace Corvel
