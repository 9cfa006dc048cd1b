#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Corvel {

/// A small seeded generator (SplitMix64) whose draws are the same on every machine.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) : _state(seed) {}

    uint64_t NextBits();
    /// In 0..1, both included.
    float Value();
    /// In 0..1, 1 excluded.
    double NextDouble();
    /// `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    /// Both ends are included.
    float Range(float min, float max);
    Vector2 OnUnitCircle();
    Vector2 InsideUnitCircle();

private:
    uint64_t _state;
};

/// The game's chance. Seeding it replays a run.
namespace Random {

void Seed(uint64_t seed);
RandomStream& Stream();
/// For what only changes the picture or the sound, so that drawing more or less of it never changes a match.
RandomStream& Cosmetic();

float Value();
int Range(int min, int max);
float Range(float min, float max);
Vector2 InsideUnitCircle();

} // namespace Random

} // namespace Corvel
