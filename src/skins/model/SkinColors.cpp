#include "skins/model/SkinColors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace Corvel {

namespace {

// The hues that a twin look may take, all round the wheel.
constexpr int TwinHueSteps = 36;
// How far round the wheel a twin look stands from the skin's own hue, and from the skin's other twin looks.
constexpr float LeastTwinTurn = 0.15f;
constexpr float LeastTwinTurnApart = 0.08f;
constexpr float LeastAlternativeSaturation = 0.55f;
constexpr float LeastAlternativeValue = 0.85f;
constexpr float AdditiveStrength = 0.6f;
constexpr int NumberedSlots = VfxColorPalette::NumberedSlots;

Color Additive(Color color) {
    return (color * AdditiveStrength).WithAlpha(1.f);
}

/// Each family of numbered slots runs from a shade of the colour to a pale tint of it.
VfxColorPalette PaletteOf(Color zone) {
    const Color ramp[NumberedSlots] = {zone, PaintTint(zone, 0.3f), PaintShade(zone, 0.22f), PaintTint(zone, 0.6f),
                                       PaintTint(zone, 0.85f)};
    VfxColorPalette palette;
    palette.Default = zone;
    palette.DefaultTrail = zone;
    palette.DefaultAdditive = Additive(zone);
    for (int slot = 0; slot < NumberedSlots; ++slot) {
        palette.Additive[slot] = Additive(ramp[slot]);
        palette.AlphaBlended[slot] = ramp[slot];
        palette.Premultiply[slot] = ramp[slot];
    }
    return palette;
}

/// Where the eye places a colour's hue and strength, its lightness aside: distances here are about as far as two
/// colours look apart.
Vector2 Tint(Color color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(color.r);
    const float g = linear(color.g);
    const float b = linear(color.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

/// Too near the skin's own hue, or to the hue of a look placed before, to be told apart from it.
bool IsTurnTaken(float turn, std::span<const float> turns) {
    const auto near = [turn](float other) {
        const float apart = std::abs(turn - other);
        return std::min(apart, 1.f - apart) < LeastTwinTurnApart;
    };
    return std::min(turn, 1.f - turn) < LeastTwinTurn || std::ranges::any_of(turns, near);
}

/// How far the tint stands from the nearest of those taken.
float Clearance(Vector2 seen, std::span<const Vector2> taken) {
    float clearance = std::numeric_limits<float>::max();
    for (const Vector2 other : taken) {
        clearance = std::min(clearance, Distance(seen, other));
    }
    return clearance;
}

} // namespace

std::array<Color, SkinColors::TwinLooks> SkinColors::TwinZones(Color zone, std::span<const Color> others) {
    const Vector3 hsv = zone.ToHsv();
    const float saturation = std::max(hsv.y, LeastAlternativeSaturation);
    const float value = std::max(hsv.z, LeastAlternativeValue);
    std::vector<Vector2> taken{Tint(zone)};
    for (const Color other : others) {
        taken.push_back(Tint(other));
    }
    std::vector<float> turns;
    // Each look in turn goes where it stands furthest from every skin and from the looks before it, and is never
    // mistaken for the skin itself or for one of those looks.
    std::array<Color, TwinLooks> twins;
    for (Color& twin : twins) {
        float clearest = -1.f;
        float chosenTurn = 0.5f;
        for (int step = 1; step < TwinHueSteps; ++step) {
            const float turn = static_cast<float>(step) / TwinHueSteps;
            if (IsTurnTaken(turn, turns)) {
                continue;
            }
            const Color candidate = Color::FromHsv(Math::Repeat(hsv.x + turn, 1.f), saturation, value);
            if (const float clearance = Clearance(Tint(candidate), taken); clearance > clearest) {
                clearest = clearance;
                twin = candidate;
                chosenTurn = turn;
            }
        }
        turns.push_back(chosenTurn);
        taken.push_back(Tint(twin));
    }
    return twins;
}

Color PaintShade(Color color, float amount) {
    constexpr float Richness = 0.55f;
    constexpr Color CoolCast{0.96f, 0.97f, 1.06f};
    const Vector3 hsv = color.ToHsv();
    const float saturation = Math::Clamp01(hsv.y * (1.f + amount * Richness));
    return Color::FromHsv(hsv.x, saturation, hsv.z * (1.f - amount)) * CoolCast;
}

Color PaintTint(Color color, float amount) {
    return Lerp(color, Colors::White, amount);
}

SkinColorSet SkinColorSet::From(Color zone) {
    return {.Zone = zone,
            .ZoneTexture = zone,
            .ZoneShadow = PaintShade(zone, 0.24f),
            .Trail = zone,
            .Text = zone,
            .Vfx = PaletteOf(zone)};
}

const SkinColorSet& SkinColors::ForVariant(int variant) const {
    return variant <= 0 ? Standard : Twins[static_cast<std::size_t>((variant - 1) % TwinLooks)];
}

SkinColors SkinColors::From(Color zone, Color body, const std::array<Color, TwinLooks>& twinZones) {
    SkinColors colors;
    colors.Standard = SkinColorSet::From(zone);
    for (std::size_t twin = 0; twin < twinZones.size(); ++twin) {
        colors.Twins[twin] = SkinColorSet::From(twinZones[twin]);
    }
    colors.Body = body;
    colors.Additive = Corvel::Additive(zone);
    colors.AdditiveTrail = colors.Additive;
    colors.AdditiveBody = Corvel::Additive(body);
    return colors;
}

} // namespace Corvel
