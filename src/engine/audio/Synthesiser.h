#pragma once

#include "engine/audio/Score.h"

#include <cstdint>
#include <vector>

namespace Corvel {

/// Plays a score into memory. The same score always gives the same samples, on any thread.
class Synthesiser {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    /// No sample is louder than this share of full scale, whatever level the recipe asks for.
    static constexpr float PeakLimit = 0.7f;

    /// Left and right samples in turn.
    static std::vector<std::int16_t> Render(const Score& score);
};

} // namespace Corvel
