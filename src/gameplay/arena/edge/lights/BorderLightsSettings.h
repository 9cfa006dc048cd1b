#pragma once

#include <array>

namespace Corvel {

/// How the border's lights follow a player.
class BorderLightsSettings {
public:
    BorderLightsSettings();

    /// The strength at a share of the fade width.
    float Falloff(float share) const;

    float TubeSearchRadius = 3.f;
    /// The length of border over which a lit stretch dies away.
    float TubeActivationFadeWidth = 1.f;
    /// Both in strength a second.
    float TubeActivationSpeed = 2.f;
    float TubeDeactivationSpeed = 2.f;
    /// The seconds from the end of a contact to the start of the fade.
    float TubeReleaseHold = 0.25f;
    bool TubeAlwaysOn = false;

private:
    static constexpr int TubeFalloffSampleCount = 33;

    std::array<float, TubeFalloffSampleCount> _tubeFalloffSamples{};
};

} // namespace Corvel
