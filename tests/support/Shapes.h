#pragma once

#include "engine/math/Random.h"

#include <vector>

/// Counter-clockwise outlines for tests and benchmarks.
namespace Corvel::Shapes {

using Outline = std::vector<Vector2>;

inline Outline Box(float left, float bottom, float right, float top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

/// A circle with `lobes` waves in it, each `depth` times the radius deep.
inline Outline Blob(Vector2 center, float radius, int count, int lobes = 0, float depth = 0.f) {
    Outline points;
    for (int i = 0; i < count; ++i) {
        const float degrees = 360.f * static_cast<float>(i) / static_cast<float>(count);
        const float wave = FromHeading(degrees * static_cast<float>(lobes)).y;
        points.push_back(center + FromHeading(degrees) * radius * (1.f + depth * wave));
    }
    return points;
}

/// A blob whose every point is moved in or out, like a coast.
inline Outline Coast(RandomStream& random, float radius, int count, float roughness) {
    Outline points = Blob({}, radius, count, random.Range(2, 7), random.Range(0.1f, 0.4f));
    for (Vector2& point : points) {
        point *= random.Range(1.f - roughness, 1.f + roughness);
    }
    return points;
}

} // namespace Corvel::Shapes
