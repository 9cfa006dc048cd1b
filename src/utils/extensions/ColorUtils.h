#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>

namespace Corvel {

/// The channels to replace in a colour.
struct ColorChanges {
    std::optional<float> r{};
    std::optional<float> g{};
    std::optional<float> b{};
    std::optional<float> a{};
};

namespace Colors {

/// `Colors::With(color, {.a = 0.5f})`
constexpr Color With(Color color, const ColorChanges& changes) {
    return {changes.r.value_or(color.r), changes.g.value_or(color.g), changes.b.value_or(color.b),
            changes.a.value_or(color.a)};
}

} // namespace Colors

namespace ColorUtils {

constexpr Color SetAlpha(Color color, float alpha = 1.f) {
    return color.WithAlpha(alpha);
}

/// `alpha` runs to 255.
constexpr Color SetAlpha(Color color, int alpha) {
    return color.WithAlpha(static_cast<float>(alpha) / 255.f);
}

constexpr Color HexToColor(std::uint32_t hexVal, float alpha = 1.f) {
    return Color::Hex(hexVal, alpha);
}

/// "RRGGBB". A channel outside 0..1 wraps round.
std::string ColorToHex(Color color);

/// The shade that goes with a colour; always opaque.
constexpr Color Darken(Color color) {
    constexpr float Shade = 0.83f;
    return (color * Shade).WithAlpha(1.f);
}

} // namespace ColorUtils

} // namespace Corvel
