/*
 * Defines a float colour for arithmetic and a four-byte colour for storage, with the conversions
 * between them. Color's operators work on all four channels and do not clamp, so sums and
 * extrapolated blends may leave 0..1 until Color32 brings them back into range. Turning a Color
 * into a Color32 is implicit, while the way back is a call to ToColor.
 */
#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// A colour with straight alpha, each channel nominally 0..1.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.f) {
        // The mask drops the bits above the lowest 24, so alpha comes from the second argument
        // alone.
        const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xFF) / 255.f; };
        return {channel(16), channel(8), channel(0), alpha};
    }

    /// Hue, saturation and value, each 0..1.
    static Color FromHsv(float hue, float saturation, float value);
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common English name.
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector3 ToHsv() const;
    Vector4 ToVector4() const { return {r, g, b, a}; }
    /// "RRGGBB" or "RRGGBBAA", with no '#'.
    std::string ToHex(bool withAlpha = false) const;

    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Alpha is scaled as well, so halving an opaque colour also makes it half transparent unless
    // WithAlpha restores it.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color White{1.f, 1.f, 1.f};
inline constexpr Color Black{0.f, 0.f, 0.f};
// With straight alpha this is transparent black, so a blend halfway to White is a half-transparent
// grey.
inline constexpr Color Clear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Red{1.f, 0.f, 0.f};
inline constexpr Color Green{0.f, 1.f, 0.f};
inline constexpr Color Blue{0.f, 0.f, 1.f};
inline constexpr Color Yellow{1.f, 1.f, 0.f};
inline constexpr Color Cyan{0.f, 1.f, 1.f};
inline constexpr Color Magenta{1.f, 0.f, 1.f};
} // namespace Colors

constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}
constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
}

/// A colour in four bytes, as vertices and textures hold it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color32(Color color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    constexpr bool operator==(const Color32&) const = default;

    static constexpr uint8_t ToByte(float channel) {
        // Clamps before the cast, as a float outside a byte's range has no defined conversion.
        // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. A NaN fails the comparison
        // and becomes 0.
        return channel > 0.f ? static_cast<uint8_t>(std::min(channel, 1.f) * 255.f + 0.5f) : 0;
    }
};

} // namespace Corvel
