/*
 * Maps three random lots to a start position and a direction for each kind of shape. The caller
 * supplies the lots, so the result depends on nothing else, and the first lot can be spaced evenly
 * instead of drawn.
 */
#include "engine/particles/ParticleShape.h"

#include <glm/glm.hpp>

#include <cmath>

namespace Corvel {
namespace {

/// A distance from the centre, as a share of the radius, that covers the filled part evenly.
float Reach(float thickness, float chance, float dimensions) {
    // Area grows with the square of the distance and volume with the cube, hence the power and its
    // root. A thickness of 0.5 in two dimensions leaves a hollow share of 0.25, and a chance of
    // 0.5 then reaches about 0.79.
    const float hollow = std::pow(1.f - thickness, dimensions);
    return std::pow(std::lerp(hollow, 1.f, chance), 1.f / dimensions);
}

ParticleLaunch LaunchFromCone(const ParticleShape& shape, float turn, Vector3 chance) {
    const Vector3 axis = glm::normalize(shape.direction);
    // The helper must not be parallel to the axis, or the cross product would have no length to
    // normalize.
    const Vector3 helper = std::abs(axis.z) < 0.9f ? Axis::Forward : Axis::Up;
    const Vector3 across = glm::normalize(glm::cross(helper, axis));
    const Vector3 outward = across * std::sin(turn) + glm::cross(axis, across) * std::cos(turn);
    const float reach = Reach(shape.thickness, chance.y, 2.f);
    // Tilt grows with the distance from the axis: the middle leaves straight, the rim at the full
    // angle.
    const float tilt = glm::radians(shape.angle) * reach;
    return {outward * (shape.radius * reach), axis * std::cos(tilt) + outward * std::sin(tilt)};
}

ParticleLaunch LaunchAroundOrigin(const ParticleShape& shape, Vector3 chance) {
    const float turn = glm::radians(shape.arc) * (chance.x - 0.5f);
    const Vector3 outward{std::sin(turn), std::cos(turn), 0.f};
    switch (shape.kind) {
    case ParticleShapeKind::Circle:
        return {outward * (shape.radius * Reach(shape.thickness, chance.y, 2.f)), outward};
    case ParticleShapeKind::Sphere: {
        // Equal slices of height hold equal areas of a sphere, so an even lot gives even
        // directions.
        const float height = 2.f * chance.z - 1.f;
        const Vector3 direction = outward * std::sqrt(1.f - height * height) + Vector3{0.f, 0.f, height};
        return {direction * (shape.radius * Reach(shape.thickness, chance.y, 3.f)), direction};
    }
    case ParticleShapeKind::Box:
        // The direction is not normalized here, so its length scales the launch speed.
        return {(chance - 0.5f) * shape.size, shape.direction};
    case ParticleShapeKind::Cone:
    case ParticleShapeKind::Surface:
        return LaunchFromCone(shape, turn, chance);
    }
    return {};
}

} // namespace

ParticleLaunch ParticleShape::Launch(Vector3 chance) const {
    if (!enabled) {
        return {Vector3{}, direction};
    }
    ParticleLaunch launch = LaunchAroundOrigin(*this, chance);
    launch.position += offset;
    return launch;
}

} // namespace Corvel
