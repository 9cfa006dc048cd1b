#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

enum class ParticleShapeKind {
    /// In the x-y plane; particles leave outward.
    Circle,
    Sphere,
    /// A disc across `direction`; particles leave within `angle` of it.
    Cone,
    /// Particles leave along `direction`.
    Box,
    /// The triangles of the emitter's surface mesh; particles leave within `angle` of `direction`.
    Surface,
};

/// Where a particle starts and which way it leaves, in the emitter's space.
struct ParticleLaunch {
    Vector3 position{};
    Vector3 direction{};
};

/// The region that particles are born in. The arena lies in x-y and its up is -z; the canvas's up is +y.
struct ParticleShape {
    static constexpr float FullTurn = 360.f;

    static ParticleShape Circle(float radius) { return {.radius = radius}; }
    /// The rim of a circle, with the particles of one burst spaced evenly round it.
    static ParticleShape Ring(float radius) { return {.radius = radius, .thickness = 0.f, .even = true}; }
    /// A slice of a circle, `degrees` wide and centred on +y.
    static ParticleShape Fan(float degrees, float radius = 0.f) { return {.radius = radius, .arc = degrees}; }
    static ParticleShape Sphere(float radius) { return {.kind = ParticleShapeKind::Sphere, .radius = radius}; }
    static ParticleShape Cone(float degrees, float radius = 0.f, Vector3 direction = Axis::Back) {
        return {.kind = ParticleShapeKind::Cone, .radius = radius, .angle = degrees, .direction = direction};
    }
    static ParticleShape Box(Vector3 size, Vector3 direction = Axis::Up) {
        return {.kind = ParticleShapeKind::Box, .size = size, .direction = direction};
    }
    static ParticleShape Surface(float degrees = 0.f) { return {.kind = ParticleShapeKind::Surface, .angle = degrees}; }

    /// The launch for three lots in 0..1, of which `x` runs round the shape.
    ParticleLaunch Launch(Vector3 chance) const;

    ParticleShapeKind kind = ParticleShapeKind::Circle;
    float radius = 0.f;
    /// The share of the radius that is filled, from the rim inward.
    float thickness = 1.f;
    float arc = FullTurn;
    float angle = 0.f;
    Vector3 size{};
    Vector3 direction = Axis::Back;
    Vector3 offset{};
    bool even = false;
    /// Off, particles start at the emitter itself and leave along `direction`.
    bool enabled = true;
};

} // namespace Corvel
