#pragma once

#include "engine/math/Color.h"
#include "gameplay/vfx/colors/VfxColorPalette.h"

#include <array>
#include <optional>
#include <span>

namespace Corvel {

/// The colours that tell one player from another.
struct SkinColorSet {
    /// Shades and tints that go with `zone`.
    static SkinColorSet From(Color zone);

    Color Zone;
    Color ZoneTexture;
    Color ZoneShadow;
    Color Trail;
    Color Text = Colors::White;
    VfxColorPalette Vfx;
};

/// What stands in for a skin's colours under the reworked look of zones.
struct ZoneReworkColors {
    Color Zone;
    Color ZoneTexture;
    Color ZoneShadow;
    Color VfxDefault;
    Color VfxDefaultTrail;
};

/// Every colour of a skin.
struct SkinColors {
    /// A party has six seats, so up to five others may share a player's skin.
    static constexpr int TwinLooks = 5;

    static SkinColors From(Color zone, Color body, const std::array<Color, TwinLooks>& twinZones);
    /// The zone colours of a skin's twin looks, in turn: each as far as can be from `zone`, from the `others` that
    /// players may wear beside it, and from the looks before it.
    static std::array<Color, TwinLooks> TwinZones(Color zone, std::span<const Color> others);

    /// 0 is `Standard`; past the last twin look the looks come round again.
    const SkinColorSet& ForVariant(int variant) const;

    SkinColorSet Standard;
    /// For the other players who wear the skin in a match, in turn.
    std::array<SkinColorSet, TwinLooks> Twins;
    std::optional<ZoneReworkColors> Rework;
    Color Body;
    Color Additive;
    Color AdditiveTrail;
    Color AdditiveBody;
    std::optional<Color> HudShadow;
    std::optional<Color> HudSpecular;
};

/// Darker and richer, where multiplying would give a muddy colour.
Color PaintShade(Color color, float amount);
Color PaintTint(Color color, float amount);

} // namespace Corvel
