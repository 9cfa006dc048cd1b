#pragma once

#include "engine/math/Color.h"
#include "engine/math/Scalar.h"

namespace Corvel {

/// A player's colour for a text on ink: a dark one is paled until it can be read.
constexpr Color LegibleOnInk(const Color& color) {
    constexpr float leastLuminance = 0.62f;
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    return Lerp(color, Colors::White.WithAlpha(color.a), Math::InverseLerp(luminance, 1.f, leastLuminance));
}

} // namespace Corvel
