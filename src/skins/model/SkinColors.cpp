#include "skins/model/SkinColors.h"

namespace Corvel {

namespace {

constexpr float AlternativeHueShift = 0.42f;
constexpr float LeastAlternativeSaturation = 0.55f;
constexpr float LeastAlternativeValue = 0.85f;
constexpr float AdditiveStrength = 0.6f;
constexpr int NumberedSlots = VfxColorPalette::NumberedSlots;

Color Additive(Color color) {
    return (color * AdditiveStrength).WithAlpha(1.f);
}

Color AlternativeOf(Color zone) {
    const Vector3 hsv = zone.ToHsv();
    return Color::FromHsv(Math::Repeat(hsv.x + AlternativeHueShift, 1.f), std::max(hsv.y, LeastAlternativeSaturation),
                          std::max(hsv.z, LeastAlternativeValue));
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

SkinColors SkinColors::From(Color zone, Color body) {
    SkinColors colors;
    colors.Standard = SkinColorSet::From(zone);
    colors.Alternative = SkinColorSet::From(AlternativeOf(zone));
    colors.Body = body;
    colors.Additive = Corvel::Additive(zone);
    colors.AdditiveTrail = colors.Additive;
    colors.AdditiveBody = Corvel::Additive(body);
    return colors;
}

} // namespace Corvel
