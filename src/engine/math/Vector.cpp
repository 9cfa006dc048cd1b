/*
 * Measures, limits, blends and turns vectors, with angles in degrees. Several 2D functions convert
 * to 3D and back, so a change to the 3D version changes both. Lengths too small to give a reliable
 * direction are treated as zero when normalizing, so callers must expect a zero vector there.
 */
#include "engine/math/Vector.h"

namespace Corvel {
namespace {

constexpr float Negligible = 1e-5f;

} // namespace

Vector3 Cross(Vector3 a, Vector3 b) {
    return glm::cross(a, b);
}
float SqrDistance(Vector3 a, Vector3 b) {
    return SqrMagnitude(a - b);
}
float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}

Vector2 Normalized(Vector2 v) {
    const float length = Magnitude(v);
    return length > Negligible ? v / length : Vector2{};
}

Vector3 Normalized(Vector3 v) {
    const float length = Magnitude(v);
    return length > Negligible ? v / length : Vector3{};
}

bool Approximately(Vector2 a, Vector2 b) {
    // Comparing squares avoids a root, so the tolerance is squared too.
    return SqrDistance(a, b) < Negligible * Negligible;
}
bool Approximately(Vector3 a, Vector3 b) {
    return SqrDistance(a, b) < Negligible * Negligible;
}

Vector2 Lerp(Vector2 from, Vector2 to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
}
Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
}
Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * t;
}
Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * t;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return ToVector2(MoveTowards(ToVector3(current), ToVector3(target), maxDistance));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The zero test matters when `maxDistance` is negative, which moves away from the target and
    // would otherwise divide by zero.
    if (distance == 0.f || distance <= maxDistance) {
        return target;
    }
    return current + (target - current) / distance * maxDistance;
}

Vector2 ClampMagnitude(Vector2 v, float max) {
    return ToVector2(ClampMagnitude(ToVector3(v), max));
}
Vector3 ClampMagnitude(Vector3 v, float max) {
    // A zero vector never exceeds the limit, so it is not divided by its length, and an infinite
    // limit leaves finite vectors as they are.
    return SqrMagnitude(v) > max * max ? v / Magnitude(v) * max : v;
}

// Follows a critically damped spring, solved with an exponential. The caller keeps `velocity`
// between calls. From 0 to 10 at rest, with a smooth time of 1 and a step of 0.5, the decay is
// about 0.37, the position becomes 2.64 and the velocity 7.36.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    constexpr float ShortestTime = 1e-4f;
    // A floor on the time keeps the stiffness finite when zero is passed.
    smoothTime = std::max(ShortestTime, smoothTime);
    const float stiffness = 2.f / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Shortening the offset limits the speed by aiming at a nearer goal, `current - offset`, in
    // place of a distant target.
    const Vector3 offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 travel = (velocity + stiffness * offset) * deltaTime;
    const Vector3 next = current - offset + (offset + travel) * decay;
    // A positive product means the step went past the target, so it stops there and drops its
    // speed to avoid swinging back.
    if (Dot(target - current, next - target) > 0.f) {
        velocity = {};
        return target;
    }
    velocity = (velocity - stiffness * travel) * decay;
    return next;
}

float Angle(Vector2 from, Vector2 to) {
    return std::abs(SignedAngle(from, to));
}

float Angle(Vector3 from, Vector3 to) {
    // Adding zero turns a negative zero positive, so that a zero vector gives 0 and not a half turn.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to) + 0.f) * Math::Rad2Deg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    // Clearing a negative zero from the cross product makes exactly opposite vectors give 180, not
    // -180.
    return std::atan2(Cross(from, to) + 0.f, Dot(from, to) + 0.f) * Math::Rad2Deg;
}

float Heading(Vector2 direction) {
    return std::atan2(direction.y, direction.x) * Math::Rad2Deg;
}
Vector2 FromHeading(float degrees) {
    return {std::cos(degrees * Math::Deg2Rad), std::sin(degrees * Math::Deg2Rad)};
}

Vector2 Rotated(Vector2 v, float degrees) {
    const Vector2 turn = FromHeading(degrees);
    // Weighting the vector and its perpendicular by cosine and sine keeps the length: (2, 0)
    // turned by 90 gives about (0, 2).
    return v * turn.x + Perpendicular(v) * turn.y;
}

Vector3 MultiplyPoint(const Matrix4& affine, Vector3 point) {
    // A fourth component of 1 applies the matrix's translation. The result's own is dropped
    // without dividing by it, so a projection would come out wrong.
    return Vector3(affine * Vector4(point, 1.f));
}
Vector3 MultiplyVector(const Matrix4& affine, Vector3 vector) {
    // A fourth component of 0 leaves the translation out, as suits directions and offsets.
    return Vector3(affine * Vector4(vector, 0.f));
}

} // namespace Corvel
