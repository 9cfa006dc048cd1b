/*
 * Draws numbers from a seeded generator of its own, or from the game's shared one while no seed is
 * set.
 */
#include "qa/autorun/AutoRunSeed.h"

#include "engine/math/Random.h"

#include <stdexcept>

namespace Corvel {

void AutoRunSeed::SetSeed(int seed) {
    _seed = seed;
    // Setting the same seed again restarts its sequence from the beginning.
    _generator.emplace(seed);
}

void AutoRunSeed::Reset() {
    // Zero is also a valid seed, so only `HasSeed` tells the two apart.
    _seed = 0;
    _generator.reset();
}

int AutoRunSeed::NextInt(int min, int maxExclusive) {
    if (!_generator) {
        return Random::Range(min, maxExclusive);
    }
    if (min > maxExclusive) {
        throw std::invalid_argument("The lower bound is above the upper one");
    }
    return _generator->Next(min, maxExclusive);
}

float AutoRunSeed::NextFloat(float min, float max) {
    return _generator ? static_cast<float>(_generator->NextDouble() * (max - min) + min) : Random::Range(min, max);
}

} // namespace Corvel
