/*
 * Small pure helpers that copy a vector with one component changed, or treat a 2D vector as the
 * ends of a range.
 */
#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector.h"

/// Vectors with one component replaced, and 2D vectors read as a range from x to y.
namespace Corvel::Vectors {

inline float RandomBetween(Vector2 range) {
    return Random::Range(range.x, range.y);
}
inline int RandomBetweenInclusive(Vector2Int range) {
    // The integer range leaves out its upper end, hence the 1 added: {1, 3} can give 1, 2 or 3.
    return Random::Range(range.x, range.y + 1);
}
inline float Lerp(Vector2 range, float t) {
    return Math::Lerp(range.x, range.y, t);
}
// The reverse of Lerp: in the range {2, 6}, the value 3 gives 0.25, and Lerp turns 0.25 back into
// 3.
inline float InverseLerp(Vector2 range, float value) {
    return Math::InverseLerp(range.x, range.y, value);
}

inline Vector2 WithX(Vector2 vector, float x) {
    return {x, vector.y};
}
inline Vector2 WithY(Vector2 vector, float y) {
    return {vector.x, y};
}
inline Vector3 WithX(Vector3 vector, float x) {
    return {x, vector.y, vector.z};
}
inline Vector3 WithY(Vector3 vector, float y) {
    return {vector.x, y, vector.z};
}
inline Vector3 WithZ(Vector3 vector, float z) {
    return {vector.x, vector.y, z};
}

} // namespace Corvel::Vectors
