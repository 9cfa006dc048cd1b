/*
 * Runs the life of an effect's particles: `Step` retires the spent, moves the rest, then asks the
 * schedule how many are due and spawns them. All random values come from one stream seeded in
 * `Start`, so the order of draws is part of the result, and a draw added or moved changes what a
 * seed gives. The public calls that change particles or hand them out raise the revision.
 */
#include "engine/particles/ParticleSimulation.h"

#include "engine/particles/ParticleSurface.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

// Keeps the division in `Age` finite and gives each newborn a positive lifetime.
constexpr float ShortestLife = 0.0001f;

/// A swirling field of about unit strength. Each axis is driven by the other two, so particles never bunch up.
Vector3 Turbulence(Vector3 position, float time, NoiseDetail detail) {
    constexpr float OctaveStep = 2.13f;
    Vector3 sum{};
    Vector3 phase = position + Vector3{time, time * 1.31f, time * 0.73f};
    float weight = 0.5f;
    // There is one octave even at a detail of 0. Each further one is finer by the step and half as
    // strong.
    for (int octave = 0; octave <= static_cast<int>(detail); ++octave) {
        sum += weight * (glm::sin(Vector3{phase.y, phase.z, phase.x}) + glm::cos(Vector3{phase.z, phase.x, phase.y}));
        phase *= OctaveStep;
        weight /= 2.f;
    }
    return sum;
}

Vector3 PullOn(const Particle& particle, const ParticlePull& pull) {
    const Vector3 toCentre = pull.position - particle.position;
    const float distance = glm::length(toCentre);
    // The pull has the same strength at every distance within range. At the centre itself there is
    // no direction, and dividing by the distance would fail.
    return distance > 0.f && distance <= pull.range ? toCentre * (pull.strength / distance) : Vector3{};
}

Vector3 TurnedInPlane(Vector3 vector, float degrees) {
    return ToVector3(Rotated(ToVector2(vector), degrees), vector.z);
}

float FactorAt(const AnimationCurve& curve, const Particle& particle) {
    // An empty curve means no change, not zero.
    return curve.IsEmpty() ? 1.f : curve.Evaluate(particle.Age());
}

} // namespace

float Particle::Age() const {
    return std::clamp(1.f - remainingLifetime / std::max(startLifetime, ShortestLife), 0.f, 1.f);
}

void ParticleSimulation::Start(std::uint64_t seed) {
    ++_revision;
    _random = RandomStream(seed);
    // The delay is the first draw after seeding. Ids are not reset, because live particles stay
    // and must remain distinct from new ones.
    _schedule.Start(_effect.delay.Evaluate(0.f, _random.Value()));
    Room();
}

int ParticleSimulation::Step(float seconds, const ParticleFrame& frame) {
    ++_revision;
    // Retiring first frees room under the particle limit for those born in this step.
    const int retired = Retire(seconds);
    // The noise clock starts again once no particle is left to show the jump.
    _noiseTime = _particles.empty() ? 0.f : _noiseTime + seconds;
    for (Particle& particle : _particles) {
        Move(particle, seconds, frame);
    }
    const ParticlesDue due = _schedule.Advance(_effect, seconds, frame.distance, _random);
    // Bursts come after the move, so they stay at their birthplace until the next step. They also
    // take what room there is before the stream does.
    Emit(due.burst, frame);
    EmitStream(due.stream, seconds, frame);
    return retired;
}

void ParticleSimulation::Emit(int count, const ParticleFrame& frame) {
    ++_revision;
    const int born = std::min(count, Room());
    for (int i = 0; i < born; ++i) {
        // Four particles get 0.125, 0.375, 0.625 and 0.875. Spacing uses the number really born,
        // so a burst cut short by the limit still goes evenly round.
        const float evenly = (static_cast<float>(i) + 0.5f) / static_cast<float>(born);
        _particles.push_back(Spawn(frame, _effect.shape.even && born > 1 ? evenly : _random.Value()));
    }
}

Vector2 ParticleSimulation::CurrentSize(const Particle& particle) const {
    const Vector2 size = particle.size * FactorAt(_effect.sizeOverLife, particle);
    // Tumbling shows as a narrowing width: a flip of 60 degrees halves it. Without tumble the flip
    // must be ignored, since every particle is born with a random one.
    return particle.tumble == 0.f ? size : Vector2{size.x * std::abs(std::cos(glm::radians(particle.flip))), size.y};
}

Color ParticleSimulation::CurrentColor(const Particle& particle) const {
    return particle.color * _effect.colorOverLife.Evaluate(particle.Age());
}

Vector3 ParticleSimulation::AttractedPosition(const Particle& particle, Vector3 attractor) const {
    const float age = particle.Age();
    // Without a curve the pull starts gently: halfway through life the particle has covered an
    // eighth of the way.
    const float share = _effect.attraction.IsEmpty() ? age * age * age : _effect.attraction.Evaluate(age);
    return glm::mix(particle.position, attractor, share);
}

Bounds ParticleSimulation::ShownBounds(const std::optional<Vector3>& attractor) const {
    // Asked of every live effect in every frame: what is the same for all its particles is looked at once. An effect
    // without stretch leaves the speed alone, which would only be multiplied by nothing.
    const float stretchPerSpeed = _effect.stretch;
    const bool sizeChanges = !_effect.sizeOverLife.IsEmpty();
    // Starts inverted so that the first particle sets both corners. With no particles it is
    // returned like this, so callers must check the count first.
    Bounds bounds{Vector3(Math::MaxFloat), Vector3(-Math::MaxFloat)};
    for (const Particle& particle : _particles) {
        const Vector3 position = attractor ? AttractedPosition(particle, *attractor) : particle.position;
        const float stretch = stretchPerSpeed == 0.f ? 0.f : Magnitude(particle.velocity) * stretchPerSpeed;
        // Repeats the rule of `CurrentSize`; the two must stay in step or the box will not fit
        // what is drawn.
        Vector2 size = sizeChanges ? particle.size * _effect.sizeOverLife.Evaluate(particle.Age()) : particle.size;
        if (particle.tumble != 0.f) {
            size.x *= std::abs(std::cos(glm::radians(particle.flip)));
        }
        // Half the diagonal covers the quad at any rotation: a size of 3 by 4 reaches 2.5.
        const float reach = (Magnitude(size) + stretch) / 2.f;
        bounds = {glm::min(bounds.min, position - reach), glm::max(bounds.max, position + reach)};
    }
    return bounds;
}

int ParticleSimulation::Retire(float seconds) {
    for (Particle& particle : _particles) {
        particle.remainingLifetime -= seconds;
    }
    // Keeps the order, so that overlapping particles do not flicker when a neighbour dies.
    const auto isSpent = [](const Particle& particle) { return particle.remainingLifetime <= 0.f; };
    return static_cast<int>(std::erase_if(_particles, isSpent));
}

void ParticleSimulation::Move(Particle& particle, float seconds, const ParticleFrame& frame) const {
    particle.velocity += (frame.pull ? _effect.gravity + PullOn(particle, *frame.pull) : _effect.gravity) * seconds;
    if (_effect.drag > 0.f) {
        // The exponential makes two half steps slow a particle exactly as much as one whole step.
        particle.velocity *= std::exp(-_effect.drag * seconds);
    }
    // The curve scales the movement only. The stored velocity keeps its value, so the factor does
    // not pile up over the steps.
    particle.position += particle.velocity * (FactorAt(_effect.speedOverLife, particle) * seconds);
    if (const ParticleNoise& noise = _effect.noise; noise.enabled && noise.strength != 0.f) {
        const Vector3 push = Turbulence(particle.position / noise.scale, _noiseTime, noise.detail);
        // Noise shifts the position and leaves the velocity alone, so its pushes do not build up
        // speed.
        particle.position += push * (noise.strength * seconds);
    }
    if (_effect.orbit != 0.f) {
        const Vector3 centre(frame.emitter[3]);
        particle.position = centre + TurnedInPlane(particle.position - centre, _effect.orbit * seconds);
        // The velocity turns by the same angle as the position, or the particle would drift off
        // its orbit.
        particle.velocity = TurnedInPlane(particle.velocity, _effect.orbit * seconds);
    }
    particle.rotation += particle.spin * seconds;
    particle.flip += particle.tumble * seconds;
}

void ParticleSimulation::EmitStream(int count, float seconds, const ParticleFrame& frame) {
    const int born = std::min(count, Room());
    for (int i = 1; i <= born; ++i) {
        // Each is born at its own moment of the step, so that a fast emitter leaves a line and not a row of clumps.
        const float earlier = 1.f - static_cast<float>(i) / static_cast<float>(born);
        Particle particle = Spawn(frame, _random.Value());
        particle.position -= frame.travel * earlier;
        // Age is set before the move, because the speed curve reads it there.
        particle.remainingLifetime -= seconds * earlier;
        Move(particle, seconds * earlier, frame);
        _particles.push_back(particle);
    }
}

Particle ParticleSimulation::Spawn(const ParticleFrame& frame, float around) {
    const ParticleShape& shape = _effect.shape;
    const ParticleLaunch launch = shape.Launch({around, _random.Value(), _random.Value()});
    const bool onSurface = shape.enabled && shape.kind == ParticleShapeKind::Surface && frame.surface;

    Particle particle;
    particle.id = _nextId++;
    particle.position = MultiplyPoint(frame.emitter, launch.position);
    // The surface is fetched only for shapes that need it. If it is missing or empty, the position
    // from the cone's disc stands.
    if (onSurface && !frame.surface().IsEmpty()) {
        // The sample is already in the effect's space, so it skips the emitter's matrix, and the
        // offset that `Launch` added has to be added again.
        particle.position = frame.surface().Sample({_random.Value(), _random.Value(), _random.Value()}) + shape.offset;
    }
    // The effect's own velocity turns and scales with the emitter too, as it is added before the
    // transform.
    particle.velocity = MultiplyVector(frame.emitter, launch.direction * Draw(_effect.speed) + _effect.velocity);
    const auto& axes = _effect.sizeAxes;
    particle.size = axes ? Vector2{Draw(axes->x), Draw(axes->y)} : Vector2(Draw(_effect.size));
    particle.size *= glm::length(Vector3(frame.emitter[0]));
    particle.color = _effect.color.Pick(_random.Value());
    particle.rotation = Draw(_effect.rotation);
    particle.spin = Draw(_effect.spin);
    particle.tumble = Draw(_effect.tumble);
    particle.flip = ParticleShape::FullTurn * _random.Value();
    particle.startLifetime = std::max(Draw(_effect.lifetime), ShortestLife);
    particle.remainingLifetime = particle.startLifetime;
    return particle;
}

int ParticleSimulation::Room() {
    const int limit = std::max(_effect.maxParticles, 0);
    // Reserving the whole limit keeps later births from reallocating; it does nothing once the
    // capacity is there.
    _particles.reserve(static_cast<std::size_t>(limit));
    // Negative when the limit was lowered below the live count. The birth loops then run zero
    // times.
    return limit - static_cast<int>(_particles.size());
}

float ParticleSimulation::Draw(const MinMaxValue& value) {
    // Within `Step` the schedule has already advanced, so values are read at the progress reached
    // at the step's end.
    return value.Evaluate(_schedule.Progress(_effect), _random.Value());
}

} // namespace Corvel
