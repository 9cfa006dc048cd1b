#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

/// Where each benchmark trail lies and how its head moves, the same on every run and for both kinds of trail.
class DeterministicTrailMotion {
public:
    static constexpr float TicksPerSecond = 60.f;
    static constexpr float RadiansPerSecond = 5.f;
    static constexpr float OrbitRadius = 2.f;
    static constexpr float SpawnRadius = 10.f;

    /// Inside a circle of `SpawnRadius`; `totalTrails` makes no difference.
    static Vector2 GetSpawnCenter(int trailIndex, int totalTrails);
    /// In radians.
    static float GetPhaseOffset(int trailIndex);
    static Vector2 GetPosition(int tickIndex, int trailIndex, Vector2 spawnCenter, float phaseOffset);
};

} // namespace Corvel
