#include "qa/benchmarks/trails/DeterministicTrailMotion.h"

#include "engine/math/Random.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float TwoPi = 6.2831855f;

// A stream of its own for each trail, so that the game's chance is left as it was.
RandomStream StreamFor(int trailIndex, int multiplier) {
    return RandomStream(static_cast<std::uint64_t>(static_cast<std::int64_t>(trailIndex) * multiplier));
}

} // namespace

Vector2 DeterministicTrailMotion::GetSpawnCenter(int trailIndex, int /*totalTrails*/) {
    RandomStream stream = StreamFor(trailIndex, 1337);
    return stream.InsideUnitCircle() * SpawnRadius;
}

float DeterministicTrailMotion::GetPhaseOffset(int trailIndex) {
    RandomStream stream = StreamFor(trailIndex, 777);
    return stream.Value() * TwoPi;
}

Vector2 DeterministicTrailMotion::GetPosition(int tickIndex, int /*trailIndex*/, Vector2 spawnCenter,
                                              float phaseOffset) {
    const float theta = static_cast<float>(tickIndex) / TicksPerSecond * RadiansPerSecond + phaseOffset;
    return spawnCenter + OrbitRadius * Vector2(std::cos(theta), std::sin(theta));
}

} // namespace Corvel
