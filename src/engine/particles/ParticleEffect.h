#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/math/Vector.h"
#include "engine/particles/MinMaxValue.h"
#include "engine/particles/ParticleColor.h"
#include "engine/particles/ParticleShape.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// Whether particles travel with their emitter or stay where they were born (on a canvas: where on the canvas).
enum class ParticleSpace { Local, World };

/// What becomes of the emitter's node once the effect has ended and its last particle is gone.
enum class ParticleEnd { Stay, Deactivate, Destroy };

/// What a world effect does while no camera sees it. Automatic pauses only what loops.
enum class OffscreenMode { Automatic, PauseAndCatchUp, Pause, AlwaysSimulate };

enum class ParticleBlend { Alpha, Additive };

/// How a particle's quad is turned: to the camera, flat in x-y, or to the camera with its top trailing behind.
enum class ParticleFacing { Camera, Flat, Velocity };

/// How many octaves of turbulence are summed.
enum class NoiseDetail { Low, Medium, High };

struct ParticleBurst {
    MinMaxValue count = 1.f;
    float time = 0.f;
    /// How often it fires, `interval` apart; 0 repeats it for the whole duration.
    int cycles = 1;
    float interval = 0.1f;
    float probability = 1.f;
};

/// Turbulence that pushes particles about, in units a second.
struct ParticleNoise {
    float strength = 0.f;
    /// The distance over which the turbulence changes.
    float scale = 1.f;
    NoiseDetail detail = NoiseDetail::Medium;
    bool enabled = true;
};

/// A start size for each axis, in place of the single one.
struct ParticleAxes {
    MinMaxValue x = 1.f;
    MinMaxValue y = 1.f;
};

/// Ready-made courses over a particle's life.
namespace OverLife {
AnimationCurve Shrink();
AnimationCurve Grow();
/// Swells quickly from nothing, then dwindles away.
AnimationCurve Pop();
Gradient FadeOut();
Gradient FadeInOut();
} // namespace OverLife

/// The whole description of an effect, made to be written with designated initialisers. They must follow this order:
/// look, timing, emission, birth, motion, course of life.
///
///     {.sprite = "particles/star", .bursts = {{12}}, .shape = ParticleShape::Ring(0.5f), .lifetime = {0.4f, 0.7f},
///      .speed = {4, 7}, .size = 0.6f, .drag = 3, .sizeOverLife = OverLife::Pop()}
///
/// Lengths are in the emitter's units (pixels on a canvas) and angles in degrees.
struct ParticleEffect {
    /// The key of a baked sprite.
    std::string sprite = "particles/dot";
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleFacing facing = ParticleFacing::Camera;
    /// Facing its velocity, a particle is lengthened by the way it travels in this many seconds.
    float stretch = 0.f;

    float duration = 1.f;
    bool loop = false;
    /// Starts a loop as if it had been running for a while.
    bool prewarm = false;
    bool playOnEnable = true;
    MinMaxValue delay{};
    float simulationSpeed = 1.f;
    bool unscaledTime = false;
    ParticleSpace space = ParticleSpace::Local;
    ParticleEnd whenEnded = ParticleEnd::Stay;
    OffscreenMode offscreen = OffscreenMode::Automatic;

    int maxParticles = 128;
    bool emitting = true;
    MinMaxValue rateOverTime{};
    MinMaxValue rateOverDistance{};
    /// Exactly this many particles, spread evenly over the duration.
    float rateOverLifetime = 0.f;
    std::vector<ParticleBurst> bursts{};
    ParticleShape shape{};

    MinMaxValue lifetime = 1.f;
    MinMaxValue speed{};
    MinMaxValue size = 1.f;
    std::optional<ParticleAxes> sizeAxes{};
    MinMaxValue rotation{};
    ParticleColor color{};

    /// Added to every particle's start velocity, along the emitter's axes.
    Vector3 velocity{};
    /// Along the axes of `space`. The arena's down is +z and the canvas's is -y.
    Vector3 gravity{};
    /// The rate at which speed decays: after one second, e^-drag of it is left.
    float drag = 0.f;
    /// Degrees a second round the particle's own centre.
    MinMaxValue spin{};
    /// Degrees a second at which it flips over, as confetti does.
    MinMaxValue tumble{};
    /// Degrees a second round the emitter, in the x-y plane.
    float orbit = 0.f;
    ParticleNoise noise{};

    /// These multiply the particle's own speed, size and colour over its life (0..1). Empty, they change nothing.
    AnimationCurve speedOverLife{};
    AnimationCurve sizeOverLife{};
    Gradient colorOverLife{};
    /// The share of the way to the emitter's attractor over a particle's life. Empty: a slow start, a fast arrival.
    AnimationCurve attraction{};
};

} // namespace Corvel
