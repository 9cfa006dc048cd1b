#pragma once

#include "engine/math/Random.h"

namespace Corvel {

struct ParticleEffect;

/// The particles that are due in one step.
struct ParticlesDue {
    /// Born together, at the end of the step.
    int burst = 0;
    /// Born one after another, along the step.
    int stream = 0;
};

/// The clock of an effect: counts the particles that its delay, rates and bursts call for as time passes.
class ParticleSchedule {
public:
    void Start(float delay);
    void Stop() { _running = false; }
    bool IsRunning() const { return _running; }
    /// The position in the current cycle, 0..1.
    float Progress(const ParticleEffect& effect) const;

    /// Moves on by `seconds`, during which the emitter travelled `distance`.
    ParticlesDue Advance(const ParticleEffect& effect, float seconds, float distance, RandomStream& random);

private:
    int BurstsUntil(const ParticleEffect& effect, float end, RandomStream& random) const;
    int StreamUntil(const ParticleEffect& effect, float end, RandomStream& random);

    bool _running = false;
    float _delay = 0.f;
    float _time = 0.f;
    /// The fraction of a particle that the rates have called for but not yet produced.
    float _owed = 0.f;
    int _spread = 0;
};

} // namespace Corvel
