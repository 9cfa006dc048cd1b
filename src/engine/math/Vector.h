#pragma once

#include "engine/math/Scalar.h"

#include <glm/glm.hpp>

namespace Corvel {

// All of them start at zero; a matrix starts as the identity.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Matrix4 = glm::mat4;

/// Space is left-handed. The arena lies in x-y and is seen from -z, so height above it is `Back`.
namespace Axis {
inline constexpr Vector3 Right{1.f, 0.f, 0.f};
inline constexpr Vector3 Left{-1.f, 0.f, 0.f};
inline constexpr Vector3 Up{0.f, 1.f, 0.f};
inline constexpr Vector3 Down{0.f, -1.f, 0.f};
inline constexpr Vector3 Forward{0.f, 0.f, 1.f};
inline constexpr Vector3 Back{0.f, 0.f, -1.f};
} // namespace Axis

inline Vector2 ToVector2(Vector3 v) {
    return {v.x, v.y};
}
inline Vector3 ToVector3(Vector2 v, float z = 0.f) {
    return {v.x, v.y, z};
}

inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Positive when `b` lies counter-clockwise of `a`.
inline float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
Vector3 Cross(Vector3 a, Vector3 b);

inline float SqrMagnitude(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}
inline float SqrMagnitude(Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
inline float Magnitude(Vector2 v) {
    return std::sqrt(SqrMagnitude(v));
}
inline float Magnitude(Vector3 v) {
    return std::sqrt(SqrMagnitude(v));
}

inline float SqrDistance(Vector2 a, Vector2 b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    return x * x + y * y;
}

inline float Distance(Vector2 a, Vector2 b) {
    return std::sqrt(SqrDistance(a, b));
}
float SqrDistance(Vector3 a, Vector3 b);
float Distance(Vector3 a, Vector3 b);

/// A quarter turn counter-clockwise.
inline Vector2 Perpendicular(Vector2 v) {
    return {-v.y, v.x};
}

/// Zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 v);
Vector3 Normalized(Vector3 v);

/// Within 0.00001 of each other.
bool Approximately(Vector2 a, Vector2 b);
bool Approximately(Vector3 a, Vector3 b);

Vector2 Lerp(Vector2 from, Vector2 to, float t);
Vector3 Lerp(Vector3 from, Vector3 to, float t);
Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t);
Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector2 ClampMagnitude(Vector2 v, float max);
Vector3 ClampMagnitude(Vector3 v, float max);

/// A critically damped spring that never overshoots its target.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Math::Infinity);

// Angles are in degrees, counter-clockwise from +x.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
float SignedAngle(Vector2 from, Vector2 to);
float Heading(Vector2 direction);
Vector2 FromHeading(float degrees);
Vector2 Rotated(Vector2 v, float degrees);

Vector3 MultiplyPoint(const Matrix4& affine, Vector3 point);
Vector3 MultiplyVector(const Matrix4& affine, Vector3 vector);

} // namespace Corvel
