#pragma once

#include "engine/math/Color.h"
#include "gameplay/vfx/colors/VfxColorPalette.h"

#include <optional>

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
    static SkinColors From(Color zone, Color body);

    SkinColorSet Standard;
    /// For the second player who wears the skin in a match.
    SkinColorSet Alternative;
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
