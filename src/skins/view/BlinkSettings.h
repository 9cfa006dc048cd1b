#pragma once

namespace Corvel {

/// How a character flashes.
struct BlinkSettings {
    /// The flash of an upgrade, or of a hit by a power.
    static constexpr BlinkSettings Power(float cycleDuration, float intensity = 1.f, int cycles = 1) {
        return {cycleDuration, intensity, cycles, true, 0.f, 3.91f, false};
    }

    /// The seconds of one flash, up and down.
    float CycleDuration = 0.f;
    float Intensity = 0.f;
    /// Endless when negative.
    int Cycles = 0;
    /// Weakens the flash from one height above the feet to the other.
    bool UseFade = false;
    float FadeStart = 0.f;
    float FadeEnd = 0.f;
    /// Holds `Intensity` until it is changed.
    bool Forced = false;
};

} // namespace Corvel
