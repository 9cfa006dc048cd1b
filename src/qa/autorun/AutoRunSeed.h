#pragma once

#include "engine/math/SubtractiveRandom.h"
#include "engine/object/Object.h"

#include <optional>

namespace Corvel {

/// The chance of an automated run. Without a seed, it is the game's.
class AutoRunSeed final : public Object {
public:
    AutoRunSeed() = default;
    explicit AutoRunSeed(int seed) { SetSeed(seed); }

    void SetSeed(int seed);
    void Reset();
    bool HasSeed() const { return _generator.has_value(); }
    int Seed() const { return _seed; }

    /// When seeded, bounds in the wrong order throw `std::invalid_argument`.
    int NextInt(int min, int maxExclusive);
    float NextFloat(float min, float max);

private:
    std::optional<SubtractiveRandom> _generator;
    int _seed = 0;
};

} // namespace Corvel
