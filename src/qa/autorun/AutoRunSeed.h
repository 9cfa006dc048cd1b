#pragma once

#include "engine/math/Random.h"
#include "engine/object/Object.h"

#include <optional>

namespace Corvel {

/// The chance of an automated run. Without a seed, it is the game's.
class AutoRunSeed final : public Object {
public:
    void SetSeed(int seed) { _stream.emplace(static_cast<uint64_t>(seed)); }
    void Reset() { _stream.reset(); }
    bool HasSeed() const { return _stream.has_value(); }

    int NextInt(int min, int maxExclusive) { return Stream().Range(min, maxExclusive); }
    float NextFloat(float min, float max) { return Stream().Range(min, max); }

private:
    RandomStream& Stream() { return _stream ? *_stream : Random::Stream(); }

    std::optional<RandomStream> _stream;
};

} // namespace Corvel
