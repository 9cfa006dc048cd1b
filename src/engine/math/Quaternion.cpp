/*
 * Builds, blends and measures rotations on top of glm, taking and returning angles in degrees.
 * Lerp and Slerp normalise their results, as Inverse and the functions that use it need unit
 * quaternions. AngleAxis and FromToRotation give the identity when a vector normalises to zero,
 * and LookRotation relies on that for a zero `forward`.
 */
#include "engine/math/Quaternion.h"

namespace Corvel {

Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Quaternion Euler(float x, float y, float z) {
    return Euler({x, y, z});
}

Vector3 ToEuler(Quaternion rotation) {
    constexpr float GimbalLock = 0.999999f;
    const glm::mat3 m = glm::mat3_cast(rotation);
    const float sinPitch = Math::Clamp(-m[2][1], -1.f, 1.f);
    Vector3 radians{std::asin(sinPitch), std::atan2(-m[0][2], m[0][0]), 0.f};
    // Near a pitch of 90 degrees, y and z turn about the same line and only their combination can
    // be read. Roll then stays 0 and yaw takes it all, so Euler(90, 30, 10) reads back as about
    // (90, 20, 0).
    if (std::abs(sinPitch) < GimbalLock) {
        radians.y = std::atan2(m[2][0], m[2][2]);
        radians.z = std::atan2(m[0][1], m[1][1]);
    }
    const auto wrap = [](float angle) {
        // Rounding noise just below zero must not read as a whole turn.
        constexpr float Noise = 1e-4f;
        const float degrees = angle * Math::Rad2Deg;
        return degrees < -Noise ? degrees + 360.f : std::max(0.f, degrees);
    };
    return {wrap(radians.x), wrap(radians.y), wrap(radians.z)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    return degrees == 0.f || unit == Vector3{} ? Quaternion{} : glm::angleAxis(degrees * Math::Deg2Rad, unit);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    const Vector3 x = Normalized(Cross(up, z));
    // With `up` parallel to `forward`, or either of them zero, there is no sideways axis to build
    // from.
    if (x == Vector3{}) {
        return FromToRotation(Axis::Forward, z);
    }
    return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    from = Normalized(from);
    to = Normalized(to);
    return from == Vector3{} || to == Vector3{} ? Quaternion{} : Quaternion(from, to);
}

Quaternion Inverse(Quaternion rotation) {
    // The conjugate equals the inverse only at unit length.
    return glm::conjugate(rotation);
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = Inverse(a) * b;
    // A quaternion and its negative are the same rotation, so the sign of w is dropped and the
    // angle stays within 0..180.
    return 2.f * std::atan2(Magnitude(Vector3{turn.x, turn.y, turn.z}), std::abs(turn.w)) * Math::Rad2Deg;
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    t = Math::Clamp01(t);
    return glm::normalize(from * (1.f - t) + to * (t * Math::Sign(glm::dot(from, to))));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return glm::normalize(glm::slerp(from, to, Math::Clamp01(t)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // For a limit of zero or more, the first case also keeps a zero angle out of the division. At
    // 90 degrees apart with a limit of 30, `t` is 1/3.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Scaling the columns, not the rows, makes the scale act before the rotation.
    return {Vector4(axes[0] * scale.x, 0.f), Vector4(axes[1] * scale.y, 0.f), Vector4(axes[2] * scale.z, 0.f),
            Vector4(position, 1.f)};
}

} // namespace Corvel
