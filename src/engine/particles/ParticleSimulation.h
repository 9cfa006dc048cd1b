#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSchedule.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class ParticleSurface;

/// One live particle, in its effect's space. Every field may be rewritten between steps.
struct Particle {
    /// How much of its life has passed, 0..1.
    float Age() const;

    Vector3 position{};
    Vector3 velocity{};
    Vector2 size{};
    Color color{};
    float rotation = 0.f;
    float spin = 0.f;
    float flip = 0.f;
    float tumble = 0.f;
    float startLifetime = 0.f;
    float remainingLifetime = 0.f;
    /// Tells it from the other particles of its emitter.
    std::uint32_t id = 0;
};

/// A point that draws particles within `range` towards itself, at `strength` units a second squared.
struct ParticlePull {
    Vector3 position{};
    float strength = 0.f;
    float range = 0.f;
};

/// What one step needs to know of the scene. Everything is given in the effect's space.
struct ParticleFrame {
    /// From the emitter's space.
    Matrix4 emitter{1.f};
    /// How far the emitter has moved since the step before, and how far that is for the rate over distance.
    Vector3 travel{};
    float distance = 0.f;
    std::function<const ParticleSurface&()> surface{};
    std::optional<ParticlePull> pull{};
};

/// Gives birth to, moves and retires the particles of one effect. It knows nothing of scenes or drawing, and once it
/// has been started it allocates nothing.
class ParticleSimulation {
public:
    ParticleEffect& Effect() {
        ++_revision;
        return _effect;
    }
    const ParticleEffect& Effect() const { return _effect; }

    /// Starts the effect's emission from its beginning. Live particles stay.
    void Start(std::uint64_t seed);
    void StopEmitting() { _schedule.Stop(); }
    void Clear() {
        ++_revision;
        _particles.clear();
    }
    bool IsEmitting() const { return _schedule.IsRunning(); }

    /// Returns how many particles reached the end of their life.
    int Step(float seconds, const ParticleFrame& frame);
    void Emit(int count, const ParticleFrame& frame);

    std::span<Particle> Particles() {
        ++_revision;
        return _particles;
    }
    std::span<const Particle> Particles() const { return _particles; }

    Vector2 CurrentSize(const Particle& particle) const;
    Color CurrentColor(const Particle& particle) const;
    /// Where the particle shows while `attractor` draws it in.
    Vector3 AttractedPosition(const Particle& particle, Vector3 attractor) const;
    /// The box round the live particles where they show, each grown by half its current size and its stretch.
    Bounds ShownBounds(const std::optional<Vector3>& attractor) const;
    /// Changes whenever the particles or the effect may have: with each step, birth and clearing, and each time either
    /// is handed out to be changed.
    std::uint64_t Revision() const { return _revision; }

private:
    int Retire(float seconds);
    void Move(Particle& particle, float seconds, const ParticleFrame& frame) const;
    void EmitStream(int count, float seconds, const ParticleFrame& frame);
    Particle Spawn(const ParticleFrame& frame, float around);
    int Room();
    float Draw(const MinMaxValue& value);

    ParticleEffect _effect;
    ParticleSchedule _schedule;
    RandomStream _random;
    std::vector<Particle> _particles;
    std::uint32_t _nextId = 0;
    std::uint64_t _revision = 0;
    float _noiseTime = 0.f;
};

} // namespace Corvel
