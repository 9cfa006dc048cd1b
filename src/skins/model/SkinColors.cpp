#include "skins/model/SkinColors.h"

namespace Corvel {

namespace {

// Turns of the hue for each twin look, far from the skin's own and from each other, the likeliest first.
constexpr std::array<float, SkinColors::TwinLooks> TwinHueShifts = {0.42f, 0.75f, 0.17f, 0.58f, 0.89f};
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

} // namespace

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

Color SkinColors::TwinZone(Color zone, int variant) {
    if (variant <= 0) {
        return zone;
    }
    const float shift = TwinHueShifts[static_cast<std::size_t>((variant - 1) % TwinLooks)];
    const Vector3 hsv = zone.ToHsv();
    return Color::FromHsv(Math::Repeat(hsv.x + shift, 1.f), std::max(hsv.y, LeastAlternativeSaturation),
                          std::max(hsv.z, LeastAlternativeValue));
}

const SkinColorSet& SkinColors::ForVariant(int variant) const {
    return variant <= 0 ? Standard : Twins[static_cast<std::size_t>((variant - 1) % TwinLooks)];
}

SkinColors SkinColors::From(Color zone, Color body) {
    SkinColors colors;
    colors.Standard = SkinColorSet::From(zone);
    for (int variant = 1; variant <= TwinLooks; ++variant) {
        colors.Twins[static_cast<std::size_t>(variant - 1)] = SkinColorSet::From(TwinZone(zone, variant));
    }
    colors.Body = body;
    colors.Additive = Corvel::Additive(zone);
    colors.AdditiveTrail = colors.Additive;
    colors.AdditiveBody = Corvel::Additive(body);
    return colors;
}

} // namespace Corvel
