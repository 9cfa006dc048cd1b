/*
 * Turns elapsed time and distance into whole numbers of particles to be born. A step is first
 * eaten by the delay, then cut at the ends of cycles, and each slice is asked for its bursts and
 * its stream. Fractions carry over from step to step, so the totals do not hang on the frame rate.
 */
#include "engine/particles/ParticleSchedule.h"

#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

// Keeps divisions finite and makes each pass of a looping effect use up time. With a duration of
// zero, `Advance` would otherwise never leave its loop.
constexpr float ShortestSpan = 0.01f;

float CycleLength(const ParticleEffect& effect) {
    return std::max(effect.duration, ShortestSpan);
}

/// How many times a burst has fired strictly before `time`.
int FiringsBefore(const ParticleBurst& burst, float time) {
    if (time <= burst.time) {
        return 0;
    }
    // With a first firing at 1 and an interval of 0.5, time 2 gives 2: the firing at 2 itself
    // belongs to the next slice. Cycles of 0 or less set no limit.
    const int firings = static_cast<int>(std::ceil((time - burst.time) / std::max(burst.interval, ShortestSpan)));
    return burst.cycles > 0 ? std::min(firings, burst.cycles) : firings;
}

} // namespace

void ParticleSchedule::Start(float delay) {
    *this = {};
    _running = true;
    _delay = std::max(delay, 0.f);
}

float ParticleSchedule::Progress(const ParticleEffect& effect) const {
    return std::min(_time / CycleLength(effect), 1.f);
}

ParticlesDue ParticleSchedule::Advance(const ParticleEffect& effect, float seconds, float distance,
                                       RandomStream& random) {
    const float waited = std::min(_delay, seconds);
    _delay -= waited;
    float left = seconds - waited;
    if (_running && left > 0.f && effect.emitting) {
        _owed += distance * effect.rateOverDistance.Evaluate(Progress(effect), random.Value());
    }

    ParticlesDue due;
    const float length = CycleLength(effect);
    while (_running && left > 0.f) {
        // The duration may have been shortened since the last step, and a time beyond the end
        // would make the remainder negative.
        _time = std::min(_time, length);
        // With a length of 1, a time of 0.9 and 0.3 left, the first pass covers 0.9 to 1 and the
        // second 0 to 0.2.
        const bool endsCycle = left >= length - _time;
        const float end = endsCycle ? length : _time + left;
        const int burst = BurstsUntil(effect, end, random);
        const int stream = StreamUntil(effect, end, random);
        // The counts are taken even while emission is off, so that they are dropped and do not
        // come out in one rush later.
        if (effect.emitting) {
            due.burst += burst;
            due.stream += stream;
        }
        left = endsCycle ? left - (length - _time) : 0.f;
        _time = end;
        if (endsCycle && effect.loop) {
            _time = 0.f;
            _spread = 0;
        }
        _running = !endsCycle || effect.loop;
    }
    return due;
}

int ParticleSchedule::BurstsUntil(const ParticleEffect& effect, float end, RandomStream& random) const {
    int count = 0;
    for (const ParticleBurst& burst : effect.bursts) {
        for (int firing = FiringsBefore(burst, _time); firing < FiringsBefore(burst, end); ++firing) {
            if (burst.probability >= 1.f || random.Value() < burst.probability) {
                count += static_cast<int>(std::lround(burst.count.Evaluate(Progress(effect), random.Value())));
            }
        }
    }
    return std::max(count, 0);
}

int ParticleSchedule::StreamUntil(const ParticleEffect& effect, float end, RandomStream& random) {
    _owed += (end - _time) * std::max(effect.rateOverTime.Evaluate(Progress(effect), random.Value()), 0.f);
    // At 10 a second and steps of 0.05, every second step yields one particle.
    const int fromRates = static_cast<int>(_owed);
    _owed -= static_cast<float>(fromRates);

    // Spreads a fixed number over the cycle, rounded up so that the first comes at once. With 4 a
    // cycle, a quarter of the way gives 1 and just beyond it 2.
    const int spread = static_cast<int>(std::ceil(effect.rateOverLifetime * (end / CycleLength(effect))));
    const int fromSpread = std::max(spread - _spread, 0);
    _spread += fromSpread;
    return fromRates + fromSpread;
}

} // namespace Corvel
